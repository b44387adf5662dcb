/*
 * Checks and converts values of predefined field types by handing them to the verifier that
 * belongs to the type name. FormatDefinitionVordefiniert keeps the metadata and length limits and
 * turns error ids into reported messages, while its FeldtypRegistry finds the verifier, the error
 * key and the special treatment of tax numbers. In check, the registry either gives a final result
 * (type skipped, or conversion failed and already reported) or passes on the verifier's id, which
 * check then translates. checkWert takes a shorter way through the same verifier and reports
 * nothing. Apart from the cached verifier pointer, nothing changes after construction.
 */
#include "tamrinrules/formats/FormatDefinitionVordefiniert.h"

#include <algorithm>
#include <stdexcept>

#include "tamrinrules/base/GenerierteEintraege.h"
#include "tamrinrules/base/RuntimeStringUtil.h"
#include "tamrinrules/formats/FehlerLookup.h"
#include "tamrinrules/formats/KonvertierungsInformation.h"
#include "tamrinrules/formats/UniversalStringTranscoder.h"
#include "tamrinrules/formats/Utf8Zeichen.h"
#include "tamrinrules/formats/VordefinierteFeldtypen.h"

namespace tamrinrules_37_0 {

namespace {

const char* const KEY_FELDTYP = "Feldtyp";
const char* const KEY_MIN_LAENGE = "MinLaenge";
const char* const KEY_MAX_LAENGE = "MaxLaenge";

// Only builds the exception; the caller throws it.
std::runtime_error nichtUnterstuetzt(const std::string& typName) {
    return std::runtime_error(replaceAll("Der vordefinierte Feldtyp '%s' wird nicht unterstuetzt.", "%s", typName));
}

// The same for every format of a predefined type: built once per process,
// read only afterwards.
const std::map<std::string, std::string>& fehlerKeysDerTypen() {
    // A type needs an entry here as well as a verifier: without one, its first failing value would
    // end in an exception from getFehlerKey instead of a reported error.
    static const std::map<std::string, std::string> keys{
        {FELDTYP_EMAIL, "ungueltigeEmail"},
        {FELDTYP_BIC, "ungueltigeBIC"},
        {FELDTYP_IBAN, "ungueltigeIBAN"},
        {FELDTYP_DATUM_MMJJ, "ungueltigesDatumMMJJ"},
        {FELDTYP_DATUM_TTMMJJ, "ungueltigesDatumTTMMJJ"},
        {FELDTYP_IDNR, "ungueltigeIDNummer"},
        {FELDTYP_USTIDNR, "ungueltigeUStIDNr"},
        {FELDTYP_STEUERNUMMER, "ungueltigeSteuernummer"},
        {FELDTYP_BUNDESFINANZAMTSNUMMER, "ungueltigeBundesfinanzamtsnummer"},
        {FELDTYP_LAENDERKUERZEL, "ungueltigesLaenderkuerzel"},
        {FELDTYP_BUNDESSTEUERNUMMER, "ungueltigeBundessteuernummer"},
        {FELDTYP_DEUTSCHE_USTIDNR, "ungueltigeDeutscheUStIDNr"},
        {FELDTYP_VERFAHRENSKENNUNG, "ungueltigeVerfahrenskennung"},
        {FELDTYP_REGISTRIERUNGSNUMMER, "ungueltigeRegistrierungsnummer"},
        {FELDTYP_FAMKA_SCHLUESSEL, "ungueltigerFAMKASchluessel"},
        {FELDTYP_FAMKA_SCHLUESSEL_NUMERISCH, "ungueltigerFAMKASchluesselNurNumerischerTeil"},
    };
    return keys;
}

const std::set<std::string>& rofoUebersprungeneTypen() {
    static const std::set<std::string> typen{FELDTYP_STEUERNUMMER, FELDTYP_BUNDESFINANZAMTSNUMMER,
                                             FELDTYP_BUNDESSTEUERNUMMER, FELDTYP_LAENDERKUERZEL};
    return typen;
}

}  // namespace

// The member typName is declared first, so steuernummerTyp can read it. The two references bind to
// function-local statics that live until the process ends. No verifier is looked up yet, which is
// why an unknown name does not fail here.
FeldtypRegistry::FeldtypRegistry(const std::string& typName_)
    : typName(typName_),
      fehlerKeys(fehlerKeysDerTypen()),
      rofoUebersprungen(rofoUebersprungeneTypen()),
      steuernummerTyp(typName == FELDTYP_STEUERNUMMER || typName == FELDTYP_BUNDESSTEUERNUMMER),
      verifier_(nullptr) {}

const IFeldtypVordefiniert& FeldtypRegistry::verifier() const {
    // The acquire load pairs with the release store below: a thread that sees the pointer also
    // sees everything written before it was stored. If the lookup throws, the pointer stays null
    // and the next call tries again.
    const IFeldtypVordefiniert* v = verifier_.load(std::memory_order_acquire);
    if (v == nullptr) {
        // Two threads may both look it up: they find the same verifier.
        v = &getFeldtypVerifier(typName);
        verifier_.store(v, std::memory_order_release);
    }
    return *v;
}

std::string FeldtypRegistry::getFehlerKey(int fehlerId) const {
    // Asked before the table, so this id yields the same key whatever the type is.
    if (fehlerId == 705) {
        return "testIDNummer";
    }
    const auto it = fehlerKeys.find(typName);
    if (it == fehlerKeys.end()) {
        throw std::runtime_error("FeldtypName nicht unterstuetzt!");
    }
    return it->second;
}

VerifyErgebnis FeldtypRegistry::verify(const std::string& wert, const IDefdatenSteuernummer* defdaten) const {
    // The 1 is only a filler: with the flag set, callers look at the id and ignore ergebnis.
    return {verifier().verify(wert, defdaten), 1, true};
}

VerifyErgebnis FeldtypRegistry::verifyUndMelde(const FormatPruefKontext& k) const {
    const IFeldtypVordefiniert& verifier = this->verifier();
    if (k.rofoModus && rofoUebersprungen.count(typName) > 0) {
        // The cleared flag makes check return the 0 in the middle at once, so the value passes
        // without its verifier having judged it.
        return {0, 0, false};
    }
    if (istSteuernummerTyp() && k.konvertierungsInformation != nullptr &&
        k.konvertierungsInformation->isKonvertiereSteuernummer()) {
        // The pair holds the converted value and a message; an empty message or the text "null"
        // means that the conversion worked.
        const std::pair<std::string, std::string> konvertiert =
            verifier.convertToInternal(std::string(k.wert), k.defdaten);
        if (!konvertiert.second.empty() && konvertiert.second != "null") {
            std::string meldung = konvertiert.second;
            if (!k.utf8) {
                // A failed conversion is rare; a transcoder serves one thread only.
                const UniversalStringTranscoder transcoder;
                meldung = transcoder.transcode(meldung);
            }
            // Just two types get this far, because istSteuernummerTyp was asked above. A failed
            // conversion has no error id, so the key is chosen directly and the verifier's own
            // message takes the place of the looked-up text.
            const char* key =
                typName == FELDTYP_STEUERNUMMER ? "ungueltigeSteuernummer" : "ungueltigeBundessteuernummer";
            // The error is reported here, and the cleared flag keeps check from reporting a second
            // one for the same value.
            return {0, k.melde(key, meldung), false};
        }
        // The verifier judges the internal form, while the value in the context stays as the
        // supplier gave it.
        return {verifier.verify(konvertiert.first, k.defdaten), 1, true};
    }
    return {verifier.verify(std::string(k.wert), k.defdaten), 1, true};
}

std::pair<std::string, std::string> FeldtypRegistry::konvertiere(const std::string& wert,
                                                                 const KonvertierungsInformation& info,
                                                                 bool inDarstellung,
                                                                 const IDefdatenSteuernummer* defdaten) const {
    if (wert.empty()) {
        return {wert, "Wert mit der Laenge 0 wird nicht konvertiert."};
    }
    // Both conditions must hold; other types, and tax numbers without the switch, come back
    // unchanged with an empty message, which counts as success.
    if (istSteuernummerTyp() && info.isKonvertiereSteuernummer()) {
        const IFeldtypVordefiniert& verifier = this->verifier();
        return inDarstellung ? verifier.convertToDisplay(wert, defdaten) : verifier.convertToInternal(wert, defdaten);
    }
    return {wert, std::string()};
}

// The record itself must not be null, as it is read at once. Its type name may be: a std::string
// cannot be built from a null pointer, so an empty text replaces it.
FormatDefinitionVordefiniert::FormatDefinitionVordefiniert(const MetaFormatVordefiniertEintrag* eintrag)
    : FormatDefinitionVordefiniert(eintrag->minLaenge, eintrag->maxLaenge,
                                   eintrag->typName != nullptr ? eintrag->typName : "") {}

// The limits are also formatted as text once, so that pruefeLaenge only has to insert them into
// its messages.
FormatDefinitionVordefiniert::FormatDefinitionVordefiniert(int minLaenge_, int maxLaenge_, const std::string& typName_)
    : feldtyp(typName_),
      minLaenge(minLaenge_),
      minLaengeWert(minLaenge_),
      maxLaenge(maxLaenge_),
      maxLaengeWert(maxLaenge_),
      minLaengeText(formatiereGanzzahl(minLaenge_)),
      maxLaengeText(formatiereGanzzahl(maxLaenge_)),
      typName(typName_),
      registry(typName_) {}

const boost::any& FormatDefinitionVordefiniert::getWert(const std::string& key) const {
    if (key == KEY_FELDTYP) {
        return feldtyp;
    }
    if (key == KEY_MIN_LAENGE) {
        return minLaengeWert;
    }
    if (key == KEY_MAX_LAENGE) {
        return maxLaengeWert;
    }
    return getLeererWert();
}

int FormatDefinitionVordefiniert::check(FormatPruefKontext& k, const IMetaDataValidierung*) const {
    const VerifyErgebnis r = registry.verifyUndMelde(k);
    if (!r.verifiziert) {
        return r.ergebnis;
    }
    if (r.fehlerId == 0) {
        // Only e-mail addresses have their length tested, and only after the verifier has accepted
        // them; for the other types the limits serve the metadata alone.
        return typName == FELDTYP_EMAIL ? pruefeLaenge(k) : 0;
    }
    const std::string key = registry.getFehlerKey(r.fehlerId);
    if (key.empty() || key == "null") {
        throw nichtUnterstuetzt(typName);
    }
    return k.melde(key, getFeldtypFehlertext(key, r.fehlerId, k.rofoModus, k.utf8));
}

int FormatDefinitionVordefiniert::pruefeLaenge(const FormatPruefKontext& k) const {
    // In UTF-8 the text "ü@x" is 3 characters but 4 bytes, so a maximum of 3 accepts it only when
    // characters are counted.
    const int laenge = k.utf8 ? getUtf8Laenge(k.wert) : static_cast<int>(k.wert.size());
    if (minLaenge > 0 && laenge < minLaenge) {
        return k.melde("stringZuKurz",
                       replaceAll(getFormalFehlertext(46, k.rofoModus, k.utf8), "<minLength>", minLaengeText));
    }
    if (maxLaenge >= 1 && laenge > maxLaenge) {
        return k.melde("stringZuLang",
                       replaceAll(getFormalFehlertext(47, k.rofoModus, k.utf8), "<maxLength>", maxLaengeText));
    }
    return 0;
}

int FormatDefinitionVordefiniert::checkWert(const std::string& wert, const IDefdatenSteuernummer* defdaten) const {
    // The length limits are not tested here, so an e-mail address that is too long gives 0
    // although check would report it.
    const int id = registry.verify(wert, defdaten).fehlerId;
    if (id == 0) {
        return 0;
    }
    // The key is not used for a message; the lookup is there so that a type without a key throws
    // here just as it does in check.
    const std::string key = registry.getFehlerKey(id);
    if (key.empty() || key == "null") {
        throw nichtUnterstuetzt(typName);
    }
    return 1;
}

std::string FormatDefinitionVordefiniert::konvertiere(const std::string& wert, const KonvertierungsInformation& info,
                                                      bool inDarstellung, const IDefdatenSteuernummer* defdaten) const {
    // Drops the message, so a caller cannot tell a failed conversion from a successful one and
    // gets whatever value the verifier returned.
    return registry.konvertiere(wert, info, inDarstellung, defdaten).first;
}

int FormatDefinitionVordefiniert::vergleiche(const std::string& a, const std::string& b) const {
    return vergleicheOhneGrossKlein(a, b);
}

}  // namespace tamrinrules_37_0
