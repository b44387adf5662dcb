/*
 * Builds the key of a new case in two layers: nameCode depends on nothing but the name, while the
 * class adds what comes from the declaration and from chance. getOrdnungsbegriff reads the
 * receiver, name, postcode and Telenummer, sends the name through nameCode and the postcode
 * through zweiPlzZiffern, and joins the four pieces. A missing piece does not stop it: the name
 * code is filled with "X" and the digits are drawn, but an empty receiver or Telenummer shortens
 * the key. The same declaration gives the same key as long as its postcode holds two digits.
 */
#include "gewst/GewStOrdnungsmerkmal.h"

#include <utility>

#include "kavooxa2/DatenblockChecks.h"
#include "kavooxa2/HostLogging.h"
#include "kavooxa2/OXAErklDaten.h"
#include "kavooxa2/OXAIdentifier.h"
#include "util/CharacterTable.h"
#include "util/Conversion.h"
#include "util/RandomGenerator.h"
#include "util/StringUtil.h"

namespace kavo::gewst {

namespace {

using kavo::oxa2::LOG_STUFE_FEHLER;
using kavo::oxa2::LOG_STUFE_NOTICE;
using kavo::oxa2::logToHost;

// Company words that say nothing about the name. The order matters: a word is
// blanked before the longer words that contain it are reached.
const char* const NAMENSWOERTER[] = {"& PARTNER",
                                     "& SÖHNE",
                                     "AG",
                                     "AKTIENGESELLSCHAFT",
                                     "ARBEITSGEMEINSCHAFT",
                                     "ARCHITEKTENGEMEINSCHAFT",
                                     "ARGE",
                                     "AUTOHAUS",
                                     "BAVARIA",
                                     "BAYERISCHE",
                                     "BGB-GESELLSCHAFT",
                                     "DRES.",
                                     "DR.",
                                     "ERBENGEMEINSCHAFT",
                                     "FIRMA",
                                     "FONDS",
                                     "FOND",
                                     "GBR",
                                     "GDBR",
                                     "GEBR.",
                                     "GEBRÜDER",
                                     "GEMEINDE",
                                     "GEMEINSCHAFT",
                                     "GMBH & CO KG",
                                     "GMBH",
                                     "HAUSGEMEINSCHAFT",
                                     "HAUSVERWALTUNG",
                                     "IMMOBILIENFOND",
                                     "IMMOBILIENGESELLSCHAFT",
                                     "KANZLEI",
                                     "KG",
                                     "KLINIKUM",
                                     "LABORGEMEINSCHAFT",
                                     "MARKT",
                                     "MIETPOOLGESELLSCHAFT",
                                     "MODERNISIERUNG",
                                     "NORDBAYERISCHE",
                                     "NORDDEUTSCHE",
                                     "OBJEKTGESELLSCHAFT",
                                     "RADIO",
                                     "SANIERUNGSOBJEKT",
                                     "SANIERUNG",
                                     "SOZIETÄT",
                                     "STADT",
                                     "STEUERBERATER",
                                     "STEUERBERATUNGSGESELLSCHAFT",
                                     "STUDIO",
                                     "SÜDBAYERISCHE",
                                     "SÜDDEUTSCHE",
                                     "SÜDMILCH",
                                     "TERRAPLAN",
                                     "TERRA",
                                     "THESAURUS",
                                     "UNIVERSAL",
                                     "UNIVERSA",
                                     "UNI",
                                     "VEREIN DER",
                                     "VEREIN FÜR",
                                     "VERLAG",
                                     "VERMIETUNGSPOOL",
                                     "VERMÖGENSVERWALTUNG",
                                     "VERWALTUNGSGESELLSCHAFT",
                                     "WOHNBAU",
                                     "WOHNUNGSEIGENTÜMERGEMEINSCHAFT",
                                     "WOHNUNGSEIGENTÜMER-GEMEINSCHAFT",
                                     "ZWECKBAU",
                                     "ZWECKVERBAND"};

// "Y" has to be in this set, because nameCode turns "SCH" into "Y" and then keeps it as one
// consonant.
const std::string KONSONANTEN = "BCDFGHJKLMNPQRSTVWXYZ";
const std::string VOKALE = "AEIOU";
const std::string ZIFFERN = "0123456789";

// Name and postcode are both read with these indices, so they come from the same occurrence.
const std::vector<long> ERSTES_VORKOMMEN = {1, 1};

int neueZufallsziffer() { return util::RandomGenerator().randomInt(0, 10); }

}  // namespace

// The result has exactly n characters for every name. An empty name, or one made up of table words
// such as "GmbH", gives "XXXX" for n = 4.
std::string nameCode(const std::string& name, std::size_t n) {
    std::string s = util::toUpper(name);
    // Each pass works on the result of the pass before, so the table's order shapes the code.
    // "IMMOBILIENFOND" meets "FOND" first, "IMMOBILIEN" stays and the code is "MMBL". Words are
    // also found inside names: "Wagner" loses "AG", and "W NER" gives "WNRE".
    for (const char* wort : NAMENSWOERTER) {
        // A blank is put in, not nothing, so that the remains on both sides cannot join into
        // another table word: "KAGG" becomes "K G" and not "KG".
        s = util::substituteAll(s, wort, " ");
    }
    // The separators go only now, because table entries such as "BGB-GESELLSCHAFT", "DR." and
    // "VEREIN DER" contain them and would no longer match. It must also come before the "SCH"
    // step, which then finds the letters across a former gap.
    s = util::removeChar(s, ' ');
    s = util::removeChar(s, '-');
    s = util::removeChar(s, '.');
    s = util::substituteAll(s, "SCH", "Y");

    // Byte-wise on purpose: the bytes of an umlaut are neither consonants nor
    // vowels and drop out.
    std::string code;
    for (char c : s) {
        if (KONSONANTEN.find(c) != std::string::npos) {
            code += c;
        }
    }
    // Vowels are used only when the consonants do not suffice. All of them are appended, and the
    // cut at the end drops the surplus: "MAIER" gives "MR", then E, I, A make "MREIA", cut to
    // "MREI".
    if (code.size() < n) {
        for (auto it = s.rbegin(); it != s.rend(); ++it) {
            if (VOKALE.find(*it) != std::string::npos) {
                code += *it;
            }
        }
    }
    if (code.size() < n) {
        code.append(n - code.size(), 'X');
    }
    // After the filling the code has at least n characters, so the cut alone settles the length.
    return code.substr(0, n);
}

// Delegates with the built-in source, so both constructors share one place that sets the members.
GewStOrdnungsmerkmal::GewStOrdnungsmerkmal(const tamrinrules_37_0::IMetaDatenartVZApp& metadaten)
    : GewStOrdnungsmerkmal(metadaten, neueZufallsziffer) {}

// An empty function is replaced by the default, since calling it later would throw
// std::bad_function_call. The metadata is kept as a reference and must outlive this object.
GewStOrdnungsmerkmal::GewStOrdnungsmerkmal(const tamrinrules_37_0::IMetaDatenartVZApp& metadaten,
                                           Ziffernquelle zufallsziffer)
    : metadaten_(metadaten), zufallsziffer_(zufallsziffer ? std::move(zufallsziffer) : neueZufallsziffer) {}

// Collects digits from the back of the postcode. The parameter is a copy because the search
// shortens it. "80331" gives "1" first, then "3" is put before it, so the result "31" keeps the
// written order.
std::string GewStOrdnungsmerkmal::zweiPlzZiffern(std::string plz) {
    std::string ziffern;
    for (int i = 0; i < 2; ++i) {
        const std::size_t k = plz.find_last_of(ZIFFERN);
        if (k != std::string::npos) {
            ziffern.insert(ziffern.begin(), plz[k]);
            // Cuts off the digit just taken and everything behind it, so the next round finds the
            // one before.
            plz.resize(k);
        } else {
            // Once no digit is left, the later rounds find none either, so drawn digits stand
            // behind the real one: "7" gives "7" and one drawn digit. The source's number is
            // written as it is, without a range check, and a number above 9 would lengthen the
            // key.
            ziffern += util::toString<unsigned int>(static_cast<unsigned int>(zufallsziffer_()));
        }
    }
    return ziffern;
}

std::string GewStOrdnungsmerkmal::getOrdnungsbegriff(const kavo::plugin2::iface::IProcessingOptions&,
                                                     const kavo::oxa2::OXAErklDaten& erklaerung,
                                                     const kavo::oxa2::ProcessingContext&) {
    logToHost(LOG_STUFE_NOTICE, "Neuaufnahme einer Erklaerungssteuer");

    const std::string empfaenger = kavo::oxa2::gepruefterEmpfaenger(erklaerung);
    // This and the later checks only log. The key is still returned, so callers cannot tell from
    // the call itself that a part was missing.
    if (empfaenger.empty()) {
        logToHost(LOG_STUFE_FEHLER, "Ordnungsmerkmal: Kein Empfaenger angegeben");
    }
    const std::string name =
        erklaerung.getWert(kavo::oxa2::OXAIdentifier(kavo::oxa2::getPfadName("4000101", metadaten_), ERSTES_VORKOMMEN));
    if (name.empty()) {
        logToHost(LOG_STUFE_FEHLER, "Ordnungsmerkmal: Name des Unternehmers nicht angegeben");
    }
    const std::string plz =
        erklaerung.getWert(kavo::oxa2::OXAIdentifier(kavo::oxa2::getPfadName("4000401", metadaten_), ERSTES_VORKOMMEN));
    if (plz.empty()) {
        logToHost(LOG_STUFE_FEHLER, "Ordnungsmerkmal: Postleitzahl nicht angegeben");
    }
    const std::string ziffern = zweiPlzZiffern(plz);
    // The Telenummer is read and not created here, so the step that assigns it has to run before
    // this method.
    const std::string telenummer = erklaerung.getTeleNummer();
    if (telenummer.empty()) {
        logToHost(LOG_STUFE_FEHLER, "Ordnungsmerkmal: Telenummer wurde nicht generiert");
    }
    // The full length is 4 + 4 + 2 + 3 = 13. The name code and digits have fixed lengths here,
    // while receiver and Telenummer are joined as they come; without a receiver 9 characters
    // remain.
    return empfaenger + nameCode(name, 4) + ziffern + telenummer;
}

}  // namespace kavo::gewst
