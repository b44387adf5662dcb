/*
 * Provides the defaults of the format interface and the context through which a check reads its
 * value and reports a failure. A failing check calls the context's melde, which fills in the field
 * name and hands over to meldeFehler; that adds the error to the result and supplies the return
 * code. The remaining functions measure text, fill message templates and compare texts without
 * regard to case.
 */
#include "tamrinrules/formats/IFormatDefinition.h"

#include <algorithm>
#include <set>

#include "tamrinrules/base/RuntimeInterfaces.h"
#include "tamrinrules/base/RuntimeStringUtil.h"
#include "tamrinrules/formats/Utf8Zeichen.h"

namespace tamrinrules_37_0 {

namespace {

const char* const REGEL_FORMALE_PRUEFUNG = "formalePruefung";
// The one error key that meldeFehler answers with 2 instead of 1.
const char* const SCHLUESSEL_TEST_ID_NUMMER = "testIDNummer";

}  // namespace

IFormatDefinition::IFormatDefinition() {}

IFormatDefinition::~IFormatDefinition() {}

std::string IFormatDefinition::getNullwert(const IMetaDataValidierung&, const DarstellungsInformation&) const {
    return std::string();
}

std::string IFormatDefinition::konvertiere(const std::string& wert, const KonvertierungsInformation&, bool,
                                           const IDefdatenSteuernummer*) const {
    return wert;
}

// False makes no promise. A format such as the numeric one overrides konvertiere alone, so
// answering true here would be wrong for it.
bool IFormatDefinition::konvertiertUnveraendert(const KonvertierungsInformation&, bool) const { return false; }

// Finds line breaks and the length in one pass. The length is in characters for valid UTF-8 and in
// bytes otherwise: an umlaut of two bytes followed by a line feed gives 2 with utf8 set and 3
// without.
Textangaben leseTextangaben(std::string_view wert, bool utf8) {
    bool umbruch = false;
    bool gueltig = utf8;
    int zeichen = 0;
    for (unsigned int pos = 0; pos < wert.size();) {
        const unsigned char b = static_cast<unsigned char>(wert[pos]);
        // Single-byte characters are handled first. Line breaks can be found bytewise because
        // every byte of a longer UTF-8 character is 0x80 or above.
        if (b < 0x80) {
            umbruch = umbruch || b == '\n' || b == '\r';
            ++pos;
            ++zeichen;
            continue;
        }
        // The character count no longer matters once the text is read as bytes, but the scan goes
        // on to find later line breaks.
        if (!gueltig) {
            ++pos;
            continue;
        }
        // Decoding advances a copy, so a failed attempt leaves pos in place and the scan resumes
        // at the very next byte.
        unsigned int weiter = pos;
        if (decodeUtf8Zeichen(weiter, wert) == UTF8_KEIN_ZEICHEN) {
            gueltig = false;
            ++pos;
            continue;
        }
        pos = weiter;
        ++zeichen;
    }
    return Textangaben{umbruch, gueltig ? zeichen : static_cast<int>(wert.size())};
}

// Copies the value, so the caller's string may go away while the context is in use.
FormatPruefKontext::FormatPruefKontext(const std::string& wert_, const IIdentifier* identifier_, IErgebnis* ergebnis_,
                                       bool meldungUnterdruecken_,
                                       const KonvertierungsInformation* konvertierungsInformation_,
                                       const IDefdatenSteuernummer* defdaten_, ValidationLogger* logger_,
                                       IDaten* daten_, bool rofoModus_, bool utf8_)
    : FormatPruefKontext(true, wert_, identifier_, ergebnis_, meldungUnterdruecken_, konvertierungsInformation_,
                         defdaten_, logger_, daten_, rofoModus_, utf8_) {}

// Borrows the value without copying; the characters behind the view must outlive the context.
FormatPruefKontext::FormatPruefKontext(Geliehen, std::string_view wert_, const IIdentifier* identifier_,
                                       IErgebnis* ergebnis_, bool meldungUnterdruecken_,
                                       const KonvertierungsInformation* konvertierungsInformation_,
                                       const IDefdatenSteuernummer* defdaten_, ValidationLogger* logger_,
                                       IDaten* daten_, bool rofoModus_, bool utf8_)
    : FormatPruefKontext(false, wert_, identifier_, ergebnis_, meldungUnterdruecken_, konvertierungsInformation_,
                         defdaten_, logger_, daten_, rofoModus_, utf8_) {}

// A copy owns its value even if the source only borrowed it. A memberwise copy would leave wert
// pointing into the other context's string.
FormatPruefKontext::FormatPruefKontext(const FormatPruefKontext& a)
    : FormatPruefKontext(true, a.wert, a.identifier, a.ergebnis, a.meldungUnterdruecken, a.konvertierungsInformation,
                         a.defdaten, a.logger, a.daten, a.rofoModus, a.utf8) {}

// The view refers to eigenerWert_ when copying, so that member must be initialised first; the
// order of declaration in the class decides this, not the order of this list.
FormatPruefKontext::FormatPruefKontext(bool kopieren, std::string_view wert_, const IIdentifier* identifier_,
                                       IErgebnis* ergebnis_, bool meldungUnterdruecken_,
                                       const KonvertierungsInformation* konvertierungsInformation_,
                                       const IDefdatenSteuernummer* defdaten_, ValidationLogger* logger_,
                                       IDaten* daten_, bool rofoModus_, bool utf8_)
    : eigenerWert_(kopieren ? std::string(wert_) : std::string()),
      wert(kopieren ? std::string_view(eigenerWert_) : wert_),
      identifier(identifier_),
      ergebnis(ergebnis_),
      meldungUnterdruecken(meldungUnterdruecken_),
      konvertierungsInformation(konvertierungsInformation_),
      defdaten(defdaten_),
      logger(logger_),
      daten(daten_),
      rofoModus(rofoModus_),
      utf8(utf8_) {}

// The return code is the same whether or not the message is suppressed, so callers can test a
// value without reporting it.
int FormatPruefKontext::melde(const std::string& fehlerSchluessel, const std::string& text) const {
    // Without a report the field's text form is not needed; skip asking the data for it.
    const std::string meldung = meldungUnterdruecken ? text : replaceAll(text, "<fieldName>", getFeldname());
    return meldeFehler(ergebnis, fehlerSchluessel, identifier, meldung, meldungUnterdruecken);
}

// Prefers the path given by the data, falls back to the identifier's own path, and is empty
// without an identifier.
std::string FormatPruefKontext::getFeldname() const {
    if (identifier == nullptr) {
        return std::string();
    }
    if (daten == nullptr) {
        return identifier->getPfad();
    }
    return daten->getXPath(*identifier);
}

int meldeFehler(IErgebnis* ergebnis, const std::string& fehlerSchluessel, const IIdentifier* identifier,
                const std::string& text, bool unterdruecken) {
    // Suppression or a missing result or identifier only skips the report; the code returned below
    // still signals the failure.
    if (!unterdruecken && ergebnis != nullptr && identifier != nullptr) {
        std::set<const IIdentifier*> feld;
        feld.insert(identifier);
        const std::set<const IIdentifier*> leer;
        ergebnis->addFehler(REGEL_FORMALE_PRUEFUNG, fehlerSchluessel, *identifier, text, 1, feld, leer, leer);
    }
    // Never 0, so a caller can tell every failure from a valid value.
    return fehlerSchluessel == SCHLUESSEL_TEST_ID_NUMMER ? 2 : 1;
}

// Puts the value in place of "$Feld.Wert$" and the field name in place of "$Feld$", keeping dollar
// signs around the name: "$Feld.Wert$ in $Feld$" with value 5 and name /A becomes "5 in $/A$".
std::string fuelleFeldtext(const std::string& text, const FormatPruefKontext& kontext) {
    // One pass over the template, so a value that itself holds "$Feld$" is
    // reported as it stands instead of being expanded into the field name.
    static const std::string WERT = "$Feld.Wert$";
    static const std::string FELD = "$Feld$";
    std::string ergebnis;
    std::string feldname;
    // The name is looked up at most once, and only if the template asks for it.
    bool feldnameBekannt = false;
    std::string::size_type pos = 0;
    while (pos < text.size()) {
        const std::string::size_type dollar = text.find('$', pos);
        if (dollar == std::string::npos) {
            break;
        }
        ergebnis.append(text, pos, dollar - pos);
        // Near the end of the text compare shortens the range to what is left, so a cut-off
        // placeholder simply does not match.
        if (text.compare(dollar, WERT.size(), WERT) == 0) {
            ergebnis += kontext.wert;
            pos = dollar + WERT.size();
        } else if (text.compare(dollar, FELD.size(), FELD) == 0) {
            if (!feldnameBekannt) {
                feldname = kontext.getFeldname();
                feldnameBekannt = true;
            }
            ergebnis += '$';
            ergebnis += feldname;
            ergebnis += '$';
            pos = dollar + FELD.size();
        } else {
            // A dollar sign that starts no placeholder is kept as ordinary text.
            ergebnis += '$';
            pos = dollar + 1;
        }
    }
    // Adds the rest behind the last dollar sign, or the whole template if it has none.
    if (pos < text.size()) {
        ergebnis.append(text, pos, std::string::npos);
    }
    return ergebnis;
}

// Only a to z are folded, independent of the locale: "abc" against "ABD" gives -1.
int vergleicheOhneGrossKlein(const std::string& a, const std::string& b) {
    // The signed type fixes the order on every platform: bytes from 0x80 up are negative and sort
    // before ASCII, whether or not plain char is signed.
    const auto gross = [](char c) { return static_cast<signed char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c); };
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const signed char ca = gross(a[i]);
        const signed char cb = gross(b[i]);
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
    }
    // With an equal common part the shorter text comes first, so "AB" sorts before "abc".
    if (a.size() == b.size()) {
        return 0;
    }
    return a.size() < b.size() ? -1 : 1;
}

}  // namespace tamrinrules_37_0
