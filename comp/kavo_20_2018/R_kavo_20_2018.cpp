/*
 * Entry points of the rule set: each builds a KontextLauf for the given context and hands it to
 * the matching walk, which calls back into this object's rule members. State of a walk stays in
 * that local object, so the dispatcher itself is not changed.
 */
#include "kavo_20_2018/R_kavo_20_2018.h"

#include <new>
#include <stdexcept>
#include <string>

#include "kavo_20_2018/KontextLauf.h"
#include "kavo_20_2018/Meta_kavo_20_2018.h"
#include "kavo_20_2018/RegelLauf.h"
#include "kavo_20_2018/TVCheck_kavo_20_2018.h"

namespace kavo_20_2018 {

R_kavo_20_2018::R_kavo_20_2018(const Meta_kavo_20_2018* meta) : meta_(meta) {
    if (meta_ == nullptr) throw std::invalid_argument("R_kavo_20_2018: keine Metadaten");
}

R_kavo_20_2018::~R_kavo_20_2018() {}

tamrinrules_37_0::OXARationalNumber& R_kavo_20_2018::leseVZ(tamrinrules_37_0::OXARationalNumber& out) const {
    try {
        out = tamrinrules_37_0::OXARationalNumber(meta_->getMetaDataValidierung()->getVZ());
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::runtime_error&) {
        throw;
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("Veranlagungszeitraum nicht lesbar: ") + e.what());
    }
    return out;
}

void R_kavo_20_2018::pruefeVorabRegeln(tamrinrules_37_0::MainValidatorController& kontext) {
    KontextLauf lauf(kontext, *this);
    laufeVorabRegeln(lauf);
}

void R_kavo_20_2018::pruefeRegeln(tamrinrules_37_0::MainValidatorController& kontext,
                                  const tamrinrules_37_0::ValidierungsModus& modus) {
    KontextLauf lauf(kontext, *this);
    laufeRegeln(lauf, modus.getRegelart());
}

void R_kavo_20_2018::pruefeTeilValidierung(
    tamrinrules_37_0::MainValidatorController& kontext, const tamrinrules_37_0::ValidierungsModus& modus,
    const std::map<std::string, tamrinrules_37_0::RtInternalIdentifier>& felder) {
    KontextLauf lauf(kontext, *this);
    const tamrinrules_37_0::IMetaDataValidierung* sicht = meta_->getMetaDataValidierung();
    // The callback turns a field path into its metadata through the view captured as a pointer.
    laufeTeilValidierung(lauf, this, modus.getRegelart(), felder,
                         [sicht](const std::string& pfad) { return sicht->getValidierung(pfad); });
}

}  // namespace kavo_20_2018
