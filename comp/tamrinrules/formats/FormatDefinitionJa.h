// The formats of check-box fields:
//   FormatDefinitionJa (type code 4): empty, or exactly the record's yes text
//     ("X", "1"); any other value fails under "feldJaFalsch" (error 50).
//   FormatDefinitionJaNein (type code 5): the yes or the no text ("1", "2");
//     any other value fails under "feldJaNeinFalsch" (error 49).
// The supplier may use texts of its own ("WertWahr", "WertFalsch" of the
// conversion information); a text that is "null" means the record's own.
//
// Immutable after construction; every operation may run on any thread. check
// needs the context's conversion information (std::invalid_argument without
// one).
#pragma once

#include <string>

#include "tamrinrules/base/GenerierteEintraege.h"
#include "tamrinrules/formats/IFormatDefinition.h"

namespace tamrinrules_37_0 {

class FormatDefinitionJa : public IFormatDefinition {
public:
    explicit FormatDefinitionJa(const MetaFormatJaEintrag& eintrag);
    ~FormatDefinitionJa() override;

    int check(FormatPruefKontext& kontext, const IMetaDataValidierung* meta) const override;
    const boost::any& getWert(const std::string& key) const override;
    int getFormatTyp() const override { return 4; }
    // Any non-empty value becomes the display yes text or the record's yes
    // text, when the supplier names a yes text.
    std::string konvertiere(const std::string& wert, const KonvertierungsInformation& info, bool inDarstellung,
                            const IDefdatenSteuernummer* defdaten) const override;
    // All values are equal.
    int vergleiche(const std::string& a, const std::string& b) const override;

private:
    boost::any feldtyp_;
    std::string wertWahr_;
    boost::any wertWahrWert_;
    boost::any laenge_;
};

class FormatDefinitionJaNein : public IFormatDefinition {
public:
    explicit FormatDefinitionJaNein(const MetaFormatJaNeinEintrag& eintrag);
    ~FormatDefinitionJaNein() override;

    int check(FormatPruefKontext& kontext, const IMetaDataValidierung* meta) const override;
    const boost::any& getWert(const std::string& key) const override;
    int getFormatTyp() const override { return 5; }
    // The yes and no texts between the record's and the supplier's; any
    // other value stays as it is.
    std::string konvertiere(const std::string& wert, const KonvertierungsInformation& info, bool inDarstellung,
                            const IDefdatenSteuernummer* defdaten) const override;
    // The yes text sorts before every other value; all others are equal.
    int vergleiche(const std::string& a, const std::string& b) const override;

private:
    boost::any feldtyp_;
    std::string wertWahr_;
    std::string wertFalsch_;
    boost::any wertWahrWert_;
    boost::any wertFalschWert_;
    boost::any minLaenge_;
    boost::any maxLaenge_;
};

}  // namespace tamrinrules_37_0
