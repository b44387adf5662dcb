/*
 * Gives the declaration's Vorsatz fields named getters and setters on top of the general value
 * map, and keeps aliases and unreadable sub-area texts in maps of their own. Each accessor picks a
 * fixed identifier by its enum value and hands it to getWert or setWert, so no second copy of a
 * field exists that could drift from the map. The two extra maps are independent of the values: an
 * occurrence can have an entry there without having a value.
 */
#include "kavooxa2/OXAErklDaten.h"

#include <utility>

#include "kavooxa2/HostLogging.h"

namespace kavo::oxa2 {

namespace {

// The enumerators count from 0 and index the table in vorsatzIdentifier, so both lists must keep
// the same order. The last one is no field but the table size, 13; a new field goes before it,
// with its path at the same place in the table.
enum VorsatzFeld {
    UNTERFALLART,
    ORDNRART,
    VORGANG,
    STNR,
    ID,
    IDEHEFRAU,
    ZEITRAUM,
    ERSTELLDATUM,
    ERSTELLZEIT,
    ABSNAME,
    ABSSTR,
    ABSPLZ,
    ABSORT,
    ANZAHL_VORSATZFELDER
};

const OXAIdentifier& vorsatzIdentifier(VorsatzFeld feld) {
    // Built once, on the first call, and then only read. STNR is 3 and so picks the fourth entry,
    // the path ending in StNr. The entries already have the map's key type, so the getters search
    // with them directly, without a copy.
    static const OXAIdentifier identifier[ANZAHL_VORSATZFELDER] = {
        OXAIdentifier("/Vorsatzdat/Vorsatzdaten/unterfallart", false),
        OXAIdentifier("/Vorsatzdat/Vorsatzdaten/ordNrArt", false),
        OXAIdentifier("/Vorsatzdat/Vorsatzdaten/vorgang", false),
        OXAIdentifier("/Vorsatzdat/Vorsatzdaten/StNr", false),
        OXAIdentifier("/Vorsatzdat/Vorsatzdaten/ID", false),
        OXAIdentifier("/Vorsatzdat/Vorsatzdaten/IDEhefrau", false),
        OXAIdentifier("/Vorsatzdat/Vorsatzdaten/Zeitraum", false),
        OXAIdentifier("/Vorsatzdat/Vorsatzdaten/Erstelldatum", false),
        OXAIdentifier("/Vorsatzdat/Vorsatzdaten/Erstellzeit", false),
        OXAIdentifier("/Vorsatzdat/Vorsatzdaten/AbsName", false),
        OXAIdentifier("/Vorsatzdat/Vorsatzdaten/AbsStr", false),
        OXAIdentifier("/Vorsatzdat/Vorsatzdaten/AbsPlz", false),
        OXAIdentifier("/Vorsatzdat/Vorsatzdaten/AbsOrt", false),
    };
    return identifier[feld];
}

}  // namespace

// The empty block name is not missed in paths, as getXPath is overridden below and does not use
// it.
OXAErklDaten::OXAErklDaten(std::shared_ptr<util::BlockPool> bloecke) : OXADaten("", std::move(bloecke)) {}

// The base class's pointer variant calls this virtual method too, so both forms of getXPath give
// the short form here.
std::string OXAErklDaten::getXPath(const tamrinrules_37_0::IIdentifier& feld) const { return getKurzform(feld); }

void OXAErklDaten::dump() const {
    logToHost(LOG_STUFE_NOTICE, "OXAErklDaten  Nutzdaten eines Erklaerungssteuerfalls inklusive Vorsatzdaten");
    OXADaten::dump();
}

// A value stored under the same identifier by setWert or insertWert shows up in these getters at
// once, whoever stored it.
std::string OXAErklDaten::getUnterfallart() const { return getWert(vorsatzIdentifier(UNTERFALLART)); }
std::string OXAErklDaten::getOrdNrArt() const { return getWert(vorsatzIdentifier(ORDNRART)); }
std::string OXAErklDaten::getVorgang() const { return getWert(vorsatzIdentifier(VORGANG)); }
std::string OXAErklDaten::getStNr() const { return getWert(vorsatzIdentifier(STNR)); }
std::string OXAErklDaten::getID() const { return getWert(vorsatzIdentifier(ID)); }
std::string OXAErklDaten::getIDEhefrau() const { return getWert(vorsatzIdentifier(IDEHEFRAU)); }
std::string OXAErklDaten::getZeitraum() const { return getWert(vorsatzIdentifier(ZEITRAUM)); }
std::string OXAErklDaten::getErstelldatum() const { return getWert(vorsatzIdentifier(ERSTELLDATUM)); }
std::string OXAErklDaten::getErstellzeit() const { return getWert(vorsatzIdentifier(ERSTELLZEIT)); }
std::string OXAErklDaten::getAbsName() const { return getWert(vorsatzIdentifier(ABSNAME)); }
std::string OXAErklDaten::getAbsStr() const { return getWert(vorsatzIdentifier(ABSSTR)); }
std::string OXAErklDaten::getAbsPlz() const { return getWert(vorsatzIdentifier(ABSPLZ)); }
std::string OXAErklDaten::getAbsOrt() const { return getWert(vorsatzIdentifier(ABSORT)); }

// Setting the empty text does not remove a field: after setStNr("") hatWert is true for it, while
// getStNr reads the same as for an absent one.
void OXAErklDaten::setUnterfallart(const std::string& wert) { setWert(vorsatzIdentifier(UNTERFALLART), wert); }
void OXAErklDaten::setOrdNrArt(const std::string& wert) { setWert(vorsatzIdentifier(ORDNRART), wert); }
void OXAErklDaten::setVorgang(const std::string& wert) { setWert(vorsatzIdentifier(VORGANG), wert); }
void OXAErklDaten::setStNr(const std::string& wert) { setWert(vorsatzIdentifier(STNR), wert); }
void OXAErklDaten::setID(const std::string& wert) { setWert(vorsatzIdentifier(ID), wert); }
void OXAErklDaten::setIDEhefrau(const std::string& wert) { setWert(vorsatzIdentifier(IDEHEFRAU), wert); }
void OXAErklDaten::setZeitraum(const std::string& wert) { setWert(vorsatzIdentifier(ZEITRAUM), wert); }
void OXAErklDaten::setErstelldatum(const std::string& wert) { setWert(vorsatzIdentifier(ERSTELLDATUM), wert); }
void OXAErklDaten::setErstellzeit(const std::string& wert) { setWert(vorsatzIdentifier(ERSTELLZEIT), wert); }
void OXAErklDaten::setAbsName(const std::string& wert) { setWert(vorsatzIdentifier(ABSNAME), wert); }
void OXAErklDaten::setAbsStr(const std::string& wert) { setWert(vorsatzIdentifier(ABSSTR), wert); }
void OXAErklDaten::setAbsPlz(const std::string& wert) { setWert(vorsatzIdentifier(ABSPLZ), wert); }
void OXAErklDaten::setAbsOrt(const std::string& wert) { setWert(vorsatzIdentifier(ABSORT), wert); }

void OXAErklDaten::setPrivateKennnummer(const tamrinrules_37_0::IIdentifier& feld, const std::string& alias) {
    // The checked copy comes first, so an identifier with too few indices throws
    // std::invalid_argument before the alias map is touched.
    OXAIdentifier schluessel(feld);
    // emplace never overwrites, so the map is unchanged when the exception leaves. The message
    // names the path only, not the indices of the occurrence.
    if (!privateKennnummern_.emplace(schluessel, alias).second) {
        throw PrivateKennnummerFehler("Unter " + feld.getPfad() +
                                      " ist bereits eine private Kennnummer hinterlegt worden");
    }
}

std::string OXAErklDaten::getPrivateKennnummer(const tamrinrules_37_0::IIdentifier& feld) const {
    const auto it = privateKennnummern_.find(OXAIdentifier(feld));
    return it == privateKennnummern_.end() ? std::string() : it->second;
}

void OXAErklDaten::addNotParsableUntersachbereich(const tamrinrules_37_0::IIdentifier& feld,
                                                  const std::string& usbText) {
    // A multimap puts an equal key behind those already there, so two texts added for one
    // occurrence are both kept and read back in that order.
    nichtLesbareUsb_.emplace(OXAIdentifier(feld), usbText);
}

}  // namespace kavo::oxa2
