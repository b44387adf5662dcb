// The format of text fields ("String", type code 1), closed enumerations
// ("Enumeration", code 7) and open enumerations ("NichtAbgeschlosseneEnumeration",
// code 8). The constructor chosen by the factory decides which members are
// filled.
//
// check, in this order, stopping at the first failure:
//   pattern (whole value)                 "stringFalschesMuster", the record's text
//   closed enumeration: value in the list "stringFalschesMuster", getFehlertext
//   line feed or carriage return          "stringMitNewline" (error 48)
//   fewer characters than the minimum     "stringZuKurz" (error 46)
//   more characters than the maximum      "stringZuLang" (error 47)
// Lengths count UTF-8 characters when the context's utf8 flag is set, else
// bytes.
//
// Immutable after construction (its pattern is compiled on first use and
// kept); every operation may run on any thread. check throws
// "Pattern ... nicht valide" for a pattern that does not compile.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tamrinrules/base/GenerierteEintraege.h"
#include "tamrinrules/formats/GecachtesMuster.h"
#include "tamrinrules/formats/IFormatDefinition.h"

namespace tamrinrules_37_0 {

class FormatDefinitionString : public IFormatDefinition {
public:
    // value -> (category name -> category value)
    using KategorieWerte = std::map<std::string, std::map<std::string, std::string>>;

    explicit FormatDefinitionString(const MetaFormatStringEintrag& eintrag);
    explicit FormatDefinitionString(const MetaFormatEnumerationEintrag& eintrag);
    explicit FormatDefinitionString(const MetaFormatOffeneEnumerationEintrag& eintrag);
    ~FormatDefinitionString() override;

    int check(FormatPruefKontext& kontext, const IMetaDataValidierung* meta) const override;
    const boost::any& getWert(const std::string& key) const override;
    int getFormatTyp() const override { return 1; }
    // Enumeration values between internal and display text, when the
    // conversion information asks for it and the record has display texts.
    std::string konvertiere(const std::string& wert, const KonvertierungsInformation& info, bool inDarstellung,
                            const IDefdatenSteuernummer* defdaten) const override;
    bool konvertiertUnveraendert(const KonvertierungsInformation& info, bool inDarstellung) const override;
    // Closed enumerations by position in the value list (an unknown value
    // after all known ones); other texts case-insensitively.
    int vergleiche(const std::string& a, const std::string& b) const override;

    // The record's error text, or the general text of error 85.
    std::string getFehlertext(bool rofoModus, bool utf8) const;
    // The same outside Rofo mode, as the field metadata asks for it.
    std::string getFehlertext(bool utf8) const { return getFehlertext(false, utf8); }
    // The lengths the field metadata reports (-1 when not set).
    int getMinLaenge() const { return gemeldeteMinLaenge_; }
    int getMaxLaenge() const { return gemeldeteMaxLaenge_; }
    bool isNoValueValidation() const { return noValueValidation_; }
    bool hasCategoryValues(const std::string& wert) const { return kategorieWerte_.count(wert) != 0; }
    // Only for a value with categories (hasCategoryValues).
    const std::map<std::string, std::string>& getCategoryValues(const std::string& wert) const {
        return kategorieWerte_.at(wert);
    }

private:
    bool isGeschlosseneEnumeration() const;

    boost::any feldtyp_;
    int minLaenge_;
    boost::any minLaengeWert_;
    int maxLaenge_;
    boost::any maxLaengeWert_;
    int gemeldeteMinLaenge_;
    int gemeldeteMaxLaenge_;
    GecachtesMuster muster_;
    boost::any musterWert_;
    std::string fehlertext_;
    boost::any fehlertextWert_;
    bool zeilenumbruch_;
    boost::any zeilenumbruchWert_;
    bool noValueValidation_;
    boost::any noValueValidationWert_;
    boost::any werte_;
    boost::any oberflaechenwerte_;
    std::vector<std::string> werteListe_;
    std::vector<std::string> oberflaechenListe_;
    std::map<std::string, std::string> wertZuOberflaeche_;
    std::map<std::string, std::string> oberflaecheZuWert_;
    KategorieWerte kategorieWerte_;
    boost::any kategorieWerteWert_;
    std::string sValue_;
    boost::any sValueWert_;
};

}  // namespace tamrinrules_37_0
