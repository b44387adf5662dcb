/*
 * Writes the list to the host log: first the number of blocks, then each block's position and its
 * own dump, in the order they were added.
 */
#include "kavooxa2/OXANutzdatenListe.h"

#include "kavooxa2/HostLogging.h"
#include "util/Conversion.h"

namespace kavo::oxa2 {

void OXANutzdatenListe::dump() const {
    logToHost(LOG_STUFE_NOTICE,
              "OXANutzdatenListe  Nutzdatenliste mit " + util::toString<unsigned>(size()) + " Nutzdatensaetzen:");
    for (unsigned i = 0; i < size(); ++i) {
        logToHost(LOG_STUFE_INFO, "OXANutzdatenListe  - " + util::toString<unsigned>(i + 1) + ". Nutzdatensatz:");
        bloecke_[i]->dump();
    }
}

}  // namespace kavo::oxa2
