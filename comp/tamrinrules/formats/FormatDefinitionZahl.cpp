/*
 * Checks a decimal number held as text against the limits of one metadata record and reports the
 * first rule it breaks. The constructor turns the record into plain integers for the check, boxed
 * copies for getWert, patterns for both separators and parsed bounds. check then runs its tests in
 * a fixed order; each failure has a case number, which meldungsId maps to a text id and meldung
 * fills with the limits. A digit count of -1 stands for no requirement throughout. Conversion,
 * zero text and comparison work from the same members and change none of them.
 */
#include "tamrinrules/formats/FormatDefinitionZahl.h"

#include "tamrinrules/base/MetaInterfaces.h"
#include "tamrinrules/base/RuntimeStringUtil.h"
#include "tamrinrules/formats/FehlerLookup.h"
#include "tamrinrules/formats/FormatTexte.h"
#include "tamrinrules/formats/KonvertierungsInformation.h"
#include "tamrinrules/formats/Zahlmuster.h"

#include <algorithm>

namespace tamrinrules_37_0 {

namespace {

// Counts digits, not characters, so a sign or separator does not use it up. It holds for every
// number format, whatever lengths the record itself sets.
const int MAX_STELLEN = 15;

std::string zahlText(int zahl) { return formatiereGanzzahl(zahl); }

}  // namespace

// Each limit is kept twice: the plain member drives check, the boxed one answers getWert, so a
// later adjustment of one does not show in the other.
FormatDefinitionZahl::FormatDefinitionZahl(const MetaFormatZahlEintrag& eintrag)
    : vorkommastellen_(eintrag.vorkommastellen),
      nachkommastellen_(eintrag.nachkommastellen),
      maxNachkommastellen_(eintrag.maxNachkommastellen),
      minLaenge_(eintrag.minLaengeGrenze),
      minLaengeWert_(eintrag.minLaenge),
      maxLaenge_(eintrag.maxLaengeGrenze),
      maxLaengeWert_(eintrag.maxLaenge),
      fuehrendeNullen_(eintrag.fuehrendeNullen),
      fuehrendeNullenWert_(eintrag.fuehrendeNullen),
      nullErlaubt_(eintrag.nullErlaubt),
      nullErlaubtWert_(eintrag.nullErlaubt),
      vorzeichen_(eintrag.vorzeichen),
      vorzeichenWert_(eintrag.vorzeichen),
      reineZahl_(eintrag.geldBetrag == 0),
      minWertText_(recordText(eintrag.minWert)),
      maxWertText_(recordText(eintrag.maxWert)) {
    // The kind is decided on F as recorded, before it may become 0 below.
    feldtyp_ = std::string(reineZahl_ ? "Zahl" : (nachkommastellen_ != 0 ? "GeldBetragMitCent" : "GeldBetragOhneCent"));
    // Without a limit the boxed value stays empty, so getWert returns an empty boost::any here and
    // not -1.
    if (vorkommastellen_ != -1) {
        vorkommastellenWert_ = vorkommastellen_;
    }
    nachkommastellenWert_ = nachkommastellen_ == -1 ? 0 : nachkommastellen_;
    // A missing maximum falls back to the required number: F 2 with C -1 gives 2, and F -1 with C
    // -1 gives 0.
    maxNachkommastellenWert_ = maxNachkommastellen_ == -1 ? nachkommastellenWert_ : boost::any(maxNachkommastellen_);

    // Copies of the recorded values. The member for F may be set to 0 further down, while the
    // conditions here still need to tell -1 from 0.
    const int f = nachkommastellen_;
    const int c = maxNachkommastellen_;
    for (int i = 0; i < 2; ++i) {
        const std::string trenner = getDezimalTrennerMuster(i);
        // Exactly F decimals, for example F 2 with C -1 or 2 gives "[-]?[0-9]+", the separator and
        // "[0-9]{2}".
        if (f > 0 && (c == f || c == -1)) {
            genaueNachkommastellen_[i].setMuster("[-]?[0-9]+" + trenner + "[0-9]{" + zahlText(f) + "}");
        }
        // Decimals are optional here, so the separator and its digits form one optional group:
        // with C 2, "3", "3,5" and "3,50" all match, "3,505" does not.
        if (c > 0 && (f == 0 || f == -1)) {
            bisNachkommastellen_[i].setMuster("[-]?[0-9]+(" + trenner + "[0-9]{0," + zahlText(c) + "})?");
        }
        // Also built when F equals C, where the range becomes {2,2} for F 2. check relies on this,
        // since it uses the range pattern whenever both counts are positive.
        if (c > 0 && f > 0) {
            nachkommastellenBereich_[i].setMuster("[-]?[0-9]+" + trenner + "[0-9]{" + zahlText(f) + "," + zahlText(c) +
                                                  "}");
        }
    }
    // F 2 gives "00", used both for the zero text and for the <zeros> placeholder of the messages.
    if (f > 0 && (c == f || c == -1)) {
        nullen_ = std::string(static_cast<std::size_t>(f), '0');
    }
    // An unset F with a positive C means the same as F 0. check selects the optional-decimals
    // pattern by F being 0, so a remaining -1 would leave the number of decimals unchecked.
    if (c > 0 && (f == 0 || f == -1)) {
        nachkommastellen_ = 0;
    }
    if (vorkommastellen_ > 0) {
        vorkommaMuster_.setMuster("[-]?[0-9]{1," + zahlText(vorkommastellen_) + "}");
    }
    // Bounds are parsed once per format. Whether a bound exists is told by its text, not by the
    // number, because an unset number could not be told from a real bound.
    if (!minWertText_.empty()) {
        minWert_ = RationalNumber(minWertText_);
    }
    if (!maxWertText_.empty()) {
        maxWert_ = RationalNumber(maxWertText_);
    }
}

FormatDefinitionZahl::~FormatDefinitionZahl() {}

// Returns 0 for a valid value, otherwise the nonzero code from the context's melde. The order
// decides which message a value with several faults gets, and later steps rely on earlier ones:
// the text must be a well-formed number before digits, separator position or numeric value are
// used.
int FormatDefinitionZahl::check(FormatPruefKontext& kontext, const IMetaDataValidierung*) const {
    const KonvertierungsInformation& info = konvertierungsInformationVon(kontext);
    const std::string_view wert = kontext.wert;
    const char trenner = info.getDezimalTrennerDarstellung();
    const int index = info.isDezimalTrennerUngleichPunkt() ? 1 : 0;
    const bool utf8 = kontext.utf8;
    const int f = nachkommastellen_;
    const int c = maxNachkommastellen_;
    const auto melde = [&](int fall, const std::string& schluessel) {
        return kontext.melde(schluessel, meldung(fall, trenner, index, kontext.rofoModus, utf8));
    };

    // The number patterns, "[+][0-9]+(\.[0-9]+)?" and "[-]?[0-9]+(\.[0-9]+)?"
    // (with a comma for index 1), are checked by hand: they come first for
    // every value.
    const Zahltext text = liesZahltext(wert, index == 1 ? ',' : '.', trenner);
    // A plus sign is refused even where the format allows signs; vorzeichen_ only opens the way
    // for a minus.
    if (text.mitPlus) {
        return melde(4, IFormaleFehlerConstants::zahlMitPlus);
    }
    if (!text.zahl) {
        return melde(1, IFormaleFehlerConstants::zahlHatUngueltigeZeichen);
    }
    // Takes text 6 directly instead of going through meldung, because <maxLength> must show the
    // fixed digit limit here and not the record's maxLaenge_.
    if (text.ziffern > static_cast<std::size_t>(MAX_STELLEN)) {
        return kontext.melde(
            IFormaleFehlerConstants::stelligkeitZuLang,
            replaceAll(getFormalFehlertext(6, kontext.rofoModus, utf8), "<maxLength>", zahlText(MAX_STELLEN)));
    }
    // The text has the number pattern and at most MAX_STELLEN digits, so it is
    // zero exactly when no digit is; the value itself is needed only against
    // a bound.
    const bool istNull = text.istNull;
    const bool mitMinus = text.mitMinus;
    // "-0" is refused although both zero and a minus are allowed, since zero itself carries no
    // sign.
    if (istNull && nullErlaubt_ && vorzeichen_ && mitMinus) {
        return melde(11, IFormaleFehlerConstants::zahlNullEnthaeltVorzeichen);
    }
    if (!vorzeichen_ && mitMinus) {
        // For a money amount that allows neither sign nor zero, "-0" is reported as zero; a plain
        // number gets the sign message for the same text.
        if (istNull && !nullErlaubt_ && !reineZahl_) {
            return melde(5, IFormaleFehlerConstants::zahlIstNull);
        }
        return melde(3, IFormaleFehlerConstants::zahlMitVorzeichen);
    }
    const bool mitTrenner = text.trennerPosition != std::string::npos;
    // Only F 0 without a positive C forbids the separator. With F and C both -1, neither this test
    // nor the next applies, so "3" and "3,14159" both pass.
    if (f == 0 && c <= 0 && mitTrenner) {
        return melde(7, IFormaleFehlerConstants::zahlHatDezimalTrenner);
    }
    if (f > 0 && !mitTrenner) {
        return melde(8, IFormaleFehlerConstants::zahlOhneDezimalTrenner);
    }
    // At most one of the three conditions can apply to a format. With F 1 and C 3, "2,5" passes
    // and "2,5000" is refused.
    if ((f > 0 && c == -1 && !genaueNachkommastellen_[index].passt(wert, utf8)) ||
        (c > 0 && f == 0 && !bisNachkommastellen_[index].passt(wert, utf8)) ||
        (c > 0 && f > 0 && !nachkommastellenBereich_[index].passt(wert, utf8))) {
        return melde(10, IFormaleFehlerConstants::zahlFalscheAnzahlNachkommastellen);
    }
    // The pattern "[-]?[0-9]{1,n}" by hand, as the number patterns above; with
    // no digits allowed the (empty) pattern itself answers.
    if (vorkommastellen_ >= 0 &&
        !(vorkommastellen_ > 0
              ? passtVorkommamuster(std::string_view(wert).substr(0, text.trennerPosition), vorkommastellen_)
              : vorkommaMuster_.passt(wert.substr(0, text.trennerPosition), utf8))) {
        return melde(9, IFormaleFehlerConstants::zahlZuvieleVorkommastellen);
    }
    // Catches the zeros that the sign tests let through, such as "0,00", or "-0" where a minus is
    // allowed.
    if (istNull && !nullErlaubt_) {
        return melde(5, IFormaleFehlerConstants::zahlIstNull);
    }
    if (!fuehrendeNullen_) {
        const std::size_t start = !wert.empty() && (wert[0] == '+' || wert[0] == '-') ? 1 : 0;
        // A zero is leading only if another character follows it that is not the separator: "0"
        // and "0,5" pass, "00" and "03,50" do not.
        if (start + 1 < wert.size() && wert[start] == '0' && wert[start + 1] != trenner) {
            return melde(6, IFormaleFehlerConstants::zahlHatFuehrendeNullen);
        }
    }
    // Length counts every character including sign and separator, so "-3,50" has length 5. The max
    // with 0 keeps a negative limit from turning into a huge unsigned number.
    if (minLaenge_ != -1 && wert.size() < static_cast<std::size_t>(std::max(minLaenge_, 0))) {
        return melde(12, IFormaleFehlerConstants::zahlZuKurz);
    }
    if (maxLaenge_ != -1 && wert.size() > static_cast<std::size_t>(std::max(maxLaenge_, 0))) {
        return melde(2, IFormaleFehlerConstants::zahlZuLang);
    }
    // Skips building the number when there is no bound to compare it with.
    if (minWertText_.empty() && maxWertText_.empty()) return 0;
    const RationalNumber zahl(wert);
    // Both bounds are inclusive: a value equal to the minimum or maximum passes.
    if (!minWertText_.empty() && minWert_ > zahl) {
        return melde(13, IFormaleFehlerConstants::zahlZuKlein);
    }
    if (!maxWertText_.empty() && maxWert_ < zahl) {
        return melde(14, IFormaleFehlerConstants::zahlZuGross);
    }
    return 0;
}

// Maps a case number of check to a text id, depending on the kind of format and often on whether a
// sign is allowed. It reads F after the constructor's adjustment, so an unset F with a positive C
// counts as 0 here.
int FormatDefinitionZahl::meldungsId(int fall) const {
    const int f = nachkommastellen_;
    const int c = maxNachkommastellen_;
    const bool s = vorzeichen_;
    // Columns: plain number, money amount with F = 2, other money amount.
    const int spalte = reineZahl_ ? 0 : (f == 2 ? 1 : 2);
    const auto waehle = [spalte](int zahl, int geld2, int geld) {
        return spalte == 0 ? zahl : spalte == 1 ? geld2 : geld;
    };
    switch (fall) {
        case 1:
        case 8:
        case 10: {
            // Only the plain-number column uses this id: 1 for whole numbers, 4 for a variable
            // number of decimals, 2 or 3 for a fixed number, and 5 for what remains, such as F and
            // C both -1. A money amount with F 2 and no sign takes 34 instead.
            int zahl = 5;
            if (f == 0 && (c == 0 || c == -1)) {
                zahl = 1;
            } else if (c > 0 && c != f) {
                zahl = 4;
            } else if (f > 0 && (c == f || c == -1)) {
                zahl = s ? 3 : 2;
            }
            return waehle(zahl, s ? 35 : 34, s ? 23 : 22);
        }
        case 2:
            return waehle(19, 43, 31);
        case 3:
            return waehle(7, 36, 24);
        case 4:
            return waehle(s ? 8 : 7, s ? 37 : 36, s ? 25 : 24);
        case 5:
            return s ? 16 : 15;
        case 6:
            return waehle(17, 41, 29);
        case 7:
            return waehle(9, 34, s ? 23 : 22);
        case 9:
            // Plain numbers that may have decimals get 11 or 12, whole numbers 13 or 14. F -1
            // counts as possibly having decimals.
            return waehle((f != 0 || c > 0) ? (s ? 12 : 11) : (s ? 14 : 13), s ? 40 : 39, s ? 28 : 27);
        case 11:
            return waehle(10, 38, 26);
        case 12:
            return waehle(18, 42, 30);
        case 13:
            return waehle(20, 44, 32);
        // Reached from check with case 14, the value above the maximum.
        default:
            return waehle(21, 45, 33);
    }
}

// Fills all placeholders whatever the case, so a text may name any limit; <fieldName> is left for
// the context's melde, which knows the field.
std::string FormatDefinitionZahl::meldung(int fall, char trenner, int index, bool rofoModus, bool utf8) const {
    std::string text = getFormalFehlertext(meldungsId(fall), rofoModus, utf8);
    text = replaceAll(text, "<decimalSeparator>", std::string(1, trenner));
    // Names the separator that is not accepted: with a point as separator (index 0) the message
    // speaks of "Kommata".
    text = replaceAll(text, "<decimalSeparatorInvalid>", index == 0 ? "Kommata" : "Punkte");
    text = replaceAll(text, "<zeros>", nullen_);
    text = replaceAll(text, "<numberOfDecimalPlaces>", zahlText(nachkommastellen_));
    text = replaceAll(text, "<maxNumberOfDecimalPlaces>", zahlText(maxNachkommastellen_));
    text = replaceAll(text, "<numberOfDigitsBeforeDecimalPoint>", zahlText(vorkommastellen_));
    text = replaceAll(text, "<minLength>", zahlText(minLaenge_));
    text = replaceAll(text, "<maxLength>", zahlText(maxLaenge_));
    text = replaceAll(text, "<minValue>", minWertText_);
    return replaceAll(text, "<maxValue>", maxWertText_);
}

// The reference points into this object and is valid only as long as the format lives. An unknown
// key yields the shared empty value instead of an error.
const boost::any& FormatDefinitionZahl::getWert(const std::string& key) const {
    if (key == "Feldtyp") return feldtyp_;
    if (key == "MinLaenge") return minLaengeWert_;
    if (key == "MaxLaenge") return maxLaengeWert_;
    if (key == "Vorkommastellen") return vorkommastellenWert_;
    if (key == "Nachkommastellen") return nachkommastellenWert_;
    if (key == "MaxNachkommastellen") return maxNachkommastellenWert_;
    if (key == "Vorzeichen") return vorzeichenWert_;
    if (key == "NullErlaubt") return nullErlaubtWert_;
    if (key == "FuehrendeNullen") return fuehrendeNullenWert_;
    return getLeererWert();
}

std::string FormatDefinitionZahl::getNullwert(const IMetaDataValidierung& meta,
                                              const DarstellungsInformation& darstellung) const {
    if (nullen_.empty()) {
        return "0";
    }
    // Built only to learn the display separator; with a comma and F 2 the result is "0,00".
    const KonvertierungsInformation info(meta.getDezimaltrenner(), darstellung, meta.getJahrFuerDatumsErgaenzung());
    return "0" + std::string(1, info.getDezimalTrennerDarstellung()) + nullen_;
}

std::string FormatDefinitionZahl::konvertiere(const std::string& wert, const KonvertierungsInformation& info,
                                              bool inDarstellung, const IDefdatenSteuernummer*) const {
    if (wert.empty() || !info.isDezimalTrennerGesetzt()) {
        return wert;
    }
    std::string ergebnis = wert;
    const char von = inDarstellung ? info.getDezimalTrennerIntern() : info.getDezimalTrennerDarstellung();
    const char nach = inDarstellung ? info.getDezimalTrennerDarstellung() : info.getDezimalTrennerIntern();
    // Replaces every occurrence and does not check that the value is a number. With a point inside
    // and a comma for display, "1234.50" becomes "1234,50", and back in the other direction.
    std::replace(ergebnis.begin(), ergebnis.end(), von, nach);
    return ergebnis;
}

// Returns -1, 0 or 1. Trailing zeros do not matter because numbers are compared, not texts: "1,50"
// and "1.5" are equal.
int FormatDefinitionZahl::vergleiche(const std::string& a, const std::string& b) const {
    const RationalNumber x(a);
    const RationalNumber y(b);
    if (x < y) {
        return -1;
    }
    return y < x ? 1 : 0;
}

}  // namespace tamrinrules_37_0
