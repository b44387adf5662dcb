// The format of date-range fields ("DatumBereich", type code 3): a start and
// an end date along one pattern, joined by a separator, such as
// 01.01.2018-31.12.2018 or, for a pattern without year, 01.12.-31.01. A
// range has no partly known dates. For patterns without year the
// year-change rule decides the years when the end would lie before the start:
//   0  none: both dates lie in the default year (and 01.12.-31.01. fails)
//   1  the end lies in the year after the default year
//   2  the start lies in the year before the default year
//
// check reads the value along the supplier's display pattern and range
// separator (KonvertierungsInformation) and stops at the first failure:
//   no separator in the value                    "datumBereichTrennerFehlt" (error 63)
//   an empty half, or a half that is no date     "datumBereichFormatFalsch" (error 63)
//   the end before the start                     "datumBereichNichtGueltig" (error 64)
//   the start before 1900 while the record refuses it  "datumBereichDatumFalsch" (error 65)
// Messages show pattern, separator and pattern in German letters
// (TT.MM.JJJJ-TT.MM.JJJJ) in place of "<timeIntervalFormat>".
//
// Immutable after construction; every operation may run on any thread. check
// needs the context's conversion information (std::invalid_argument without
// one). konvertiere and vergleiche throw UngueltigesDatumException for a
// value outside the calendar, and konvertiere passes on the parser's
// std::runtime_error for a half that does not parse under a year-change rule.
#pragma once

#include <string>

#include "tamrinrules/base/GenerierteEintraege.h"
#include "tamrinrules/formats/FormatDefinitionDatum.h"

namespace tamrinrules_37_0 {

class FormatDefinitionDatumBereich : public FormatDefinitionDatum {
public:
    explicit FormatDefinitionDatumBereich(const MetaFormatDatumBereichEintrag& eintrag);
    ~FormatDefinitionDatumBereich() override;

    int check(FormatPruefKontext& kontext, const IMetaDataValidierung* meta) const override;
    // As the date format, for pattern + separator + pattern (apostrophes
    // counted in the lengths); "TeilBekanntArt" gives the empty value.
    const boost::any& getWert(const std::string& key) const override;
    int getFormatTyp() const override { return 3; }
    std::string konvertiere(const std::string& wert, const KonvertierungsInformation& info, bool inDarstellung,
                            const IDefdatenSteuernummer* defdaten) const override;
    // By the start dates of the two ranges (internal form).
    int vergleiche(const std::string& a, const std::string& b) const override;
    std::string getFormatPlatzhalter() const override;

    // The year-change rule (0, 1 or 2), by address as the conversions take it.
    const int* getJahreswechselArt() const { return &jahreswechselArt_; }
    // The internal separator between the two dates.
    const std::string& getTrenner() const { return trenner_; }

private:
    std::string trenner_;
    int jahreswechselArt_;
};

}  // namespace tamrinrules_37_0
