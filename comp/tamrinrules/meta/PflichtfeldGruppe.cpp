/*
 * Condenses a set of field occurrences into form names, a common first index and a sub-area number
 * in one pass over the set. Each occurrence is resolved to its form through the data kind, and the
 * first one seeds the numbers that later ones adjust.
 */
#include "tamrinrules/meta/PflichtfeldGruppe.h"

#include "tamrinrules/meta/MetaDatenartVZApp.h"
#include "tamrinrules/meta/MetaSchluessel.h"

namespace tamrinrules_37_0 {

namespace {

// The name of the form the field lies on: its path up to the second '/'
// names the form's container.
std::string vordruckName(const std::string& feldName, const MetaDatenartVZApp& app) {
    // The text is tried as a unique name first and as a path only when that finds nothing.
    const IMetaFeld* feld = app.getFeldNachUniqueName(feldName);
    if (feld == nullptr) {
        feld = app.getFeldNachPfad(feldName);
    }
    if (feld == nullptr) {
        return std::string();
    }
    const std::string& pfad = boost::any_cast<const std::string&>(feld->getWert(MetaFeldSchluessel::KEY_PfadName));
    // The search starts at 1 to skip the leading slash: "/A/B/c" gives "/A". Without a second
    // slash the whole path is used.
    const IMetaContainer* vordruck = app.getContainerNachPfad(pfad.substr(0, pfad.find('/', 1)));
    return vordruck == nullptr ? std::string() : vordruck->getName();
}

}  // namespace

PflichtfeldGruppe::PflichtfeldGruppe(const std::set<RtInternalIdentifier>& felder, const MetaDatenartVZApp& app)
    : index_(0), usb_(-2) {
    bool erstes = true;
    for (const RtInternalIdentifier& feld : felder) {
        names_.insert(vordruckName(feld.getPfad(), app));
        if (erstes) {
            index_ = feld.getIndizes().at(0);
            usb_ = feld.getUsb();
            erstes = false;
            continue;
        }
        // Zero is final: with first indices 2, 3, 2 the second occurrence sets 0 and the third
        // cannot bring 2 back.
        if (index_ != 0 && index_ != feld.getIndizes().at(0)) {
            index_ = 0;
        }
        if (feld.getUsb() != -2) {
            usb_ = feld.getUsb();
        }
    }
}

}  // namespace tamrinrules_37_0
