// The format of numeric fields (type code 0): plain numbers ("Zahl"), whole
// money amounts ("GeldBetragOhneCent") and amounts with cents
// ("GeldBetragMitCent"). A value is checked in display form, with the decimal
// separator of the run's conversion information, against the digits before
// (A) and after (F exactly, C at most) the separator, sign, zero, leading
// zeros, length and value limits; each failure has a message of its kind.
//
// Example, a money amount with cents (A 12, F 2, C 2, no sign), separator ',':
//   "0,50" passes; "3,5" zahlFalscheAnzahlNachkommastellen (id 34);
//   "3" zahlOhneDezimalTrenner (id 34); "-3,50" zahlMitVorzeichen (id 36);
//   "03,50" zahlHatFuehrendeNullen (id 41).
//
// Immutable after construction; the patterns are built once and compiled on
// first use; every operation may run on any thread. check needs the
// context's conversion information (std::invalid_argument without one).
#pragma once

#include <string>

#include "tamrinrules/base/GenerierteEintraege.h"
#include "tamrinrules/base/RationalNumber.h"
#include "tamrinrules/formats/GecachtesMuster.h"
#include "tamrinrules/formats/IFormatDefinition.h"

namespace tamrinrules_37_0 {

class FormatDefinitionZahl : public IFormatDefinition {
public:
    explicit FormatDefinitionZahl(const MetaFormatZahlEintrag& eintrag);
    ~FormatDefinitionZahl() override;

    int check(FormatPruefKontext& kontext, const IMetaDataValidierung* meta) const override;
    const boost::any& getWert(const std::string& key) const override;
    // "0", with the display separator and F zeros when F decimals are required.
    std::string getNullwert(const IMetaDataValidierung& meta,
                            const DarstellungsInformation& darstellung) const override;
    int getFormatTyp() const override { return 0; }
    // Swaps the internal and the display decimal separator when the
    // conversion information names one.
    std::string konvertiere(const std::string& wert, const KonvertierungsInformation& info, bool inDarstellung,
                            const IDefdatenSteuernummer* defdaten) const override;
    // Numerically, a point or a comma as separator.
    int vergleiche(const std::string& a, const std::string& b) const override;

private:
    // The message of check case n (1 to 14) for the display separator.
    std::string meldung(int fall, char trenner, int index, bool rofoModus, bool utf8) const;
    int meldungsId(int fall) const;

    boost::any feldtyp_;
    int vorkommastellen_;
    boost::any vorkommastellenWert_;
    int nachkommastellen_;
    boost::any nachkommastellenWert_;
    int maxNachkommastellen_;
    boost::any maxNachkommastellenWert_;
    int minLaenge_;
    boost::any minLaengeWert_;
    int maxLaenge_;
    boost::any maxLaengeWert_;
    bool fuehrendeNullen_;
    boost::any fuehrendeNullenWert_;
    bool nullErlaubt_;
    boost::any nullErlaubtWert_;
    bool vorzeichen_;
    boost::any vorzeichenWert_;
    bool reineZahl_;
    RationalNumber minWert_;
    RationalNumber maxWert_;
    std::string minWertText_;
    std::string maxWertText_;
    // One pattern per separator (index 0 point, 1 comma).
    GecachtesMuster genaueNachkommastellen_[2];
    GecachtesMuster bisNachkommastellen_[2];
    GecachtesMuster nachkommastellenBereich_[2];
    GecachtesMuster vorkommaMuster_;
    std::string nullen_;
};

}  // namespace tamrinrules_37_0
