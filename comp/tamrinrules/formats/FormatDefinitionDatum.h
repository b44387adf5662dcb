// The format of date fields ("Datum", type code 2). The record names the
// internal pattern (such as "dd.MM.yyyy" or "dd.MM."), whether years before
// 1900 are errors, and the kind of partial knowledge: whether day, month or
// year may be written as unknown ("00", "0000").
//
//   kind  text             may be unknown
//   0     "Bekannt"        nothing
//   1     "TagOptional"    the day
//   2     "MonatOptional"  day and month (an unknown month needs an unknown day)
//   3     "JahrOptional"   day, month and year (an unknown year needs both)
//
// check reads the value along the display pattern of the supplier
// (KonvertierungsInformation) and stops at the first failure:
//   does not match the pattern or a part is out of range  "datumFormatFalsch" (error 51)
//   an unknown part the kind does not allow              "datumFalsch" (errors 53 to 62)
//   a year before 1900 while the record refuses it       "datumFalsch" (error 52)
// A pattern without year is read in the default year: the year for completing
// dates of the run's metadata, or without metadata the conversion
// information's. Messages show the display pattern in German letters
// ("dd.MM.yyyy" as TT.MM.JJJJ) in place of getFormatPlatzhalter.
//
// Immutable after construction; every operation may run on any thread.
// check needs the context's conversion information (std::invalid_argument
// without one). konvertiere and vergleiche throw UngueltigesDatumException
// for a value outside the calendar, and konvertiere passes on the parser's
// std::runtime_error; neither meets values that passed the check.
#pragma once

#include <string>

#include "tamrinrules/base/GenerierteEintraege.h"
#include "tamrinrules/formats/IFormatDefinition.h"

namespace tamrinrules_37_0 {

class FormatDefinitionDatum : public IFormatDefinition {
public:
    explicit FormatDefinitionDatum(const MetaFormatDatumEintrag& eintrag);
    ~FormatDefinitionDatum() override;

    int check(FormatPruefKontext& kontext, const IMetaDataValidierung* meta) const override;
    // "Feldtyp" (std::string), "MinLaenge" and "MaxLaenge" (int, the length
    // of the pattern without apostrophes), "Format" (std::string, the pattern
    // with 'T' for 'd' and 'J' for 'y'), "TeilBekanntArt" (std::string, the
    // kind's text; empty for a kind outside 0 to 3).
    const boost::any& getWert(const std::string& key) const override;
    int getFormatTyp() const override { return 2; }
    // Between the internal and the display pattern; the empty value stays.
    std::string konvertiere(const std::string& wert, const KonvertierungsInformation& info, bool inDarstellung,
                            const IDefdatenSteuernummer* defdaten) const override;
    // By point in time; a partly known date lies after every known day it
    // may stand for.
    int vergleiche(const std::string& a, const std::string& b) const override;

    // The internal pattern of one date.
    virtual const std::string& getMuster() const;
    // The placeholder of the messages that the pattern replaces.
    virtual std::string getFormatPlatzhalter() const;

    bool isTeilBekannt() const { return teilBekanntArt_ != 0; }
    int getTeilBekanntArt() const { return teilBekanntArt_; }
    bool isAb1900() const { return ab1900_; }

protected:
    // The range format's base: its own field type, format text and length.
    FormatDefinitionDatum(const std::string& muster, bool ab1900, const std::string& feldtyp, const std::string& format,
                          int laenge);

    // The year in which patterns without a year are read.
    static int getStandardJahr(const IMetaDataValidierung* meta, const KonvertierungsInformation& info);

    // Reports the format error with the id under the key; the placeholder
    // becomes the message form of the pattern.
    int meldeDatumsfehler(const FormatPruefKontext& kontext, const std::string& schluessel, int fehlerId,
                          const std::string& muster) const;

private:
    boost::any feldtyp_;
    boost::any format_;
    boost::any laenge_;
    std::string muster_;
    bool ab1900_;
    int teilBekanntArt_;
    boost::any teilBekanntArtText_;
};

// The form in which messages show a date pattern: the German letters T, M
// and J with two digits for day and month and four for the year, 'a' as
// AM/PM. "dd.MM.yyyy" gives TT.MM.JJJJ, yyyy-M-d gives JJJJ-MM-TT.
std::string getMeldungsmuster(const std::string& muster);

// The error id of a partly known date: the kind of partial knowledge and the
// texts of day, month and year; 0 when the kind allows what the texts leave
// unknown. A single "0" for day or month is an error under kinds 1 to 3.
int getTeilBekanntFehlerId(int teilBekanntArt, const std::string& tag, const std::string& monat,
                           const std::string& jahr);

}  // namespace tamrinrules_37_0
