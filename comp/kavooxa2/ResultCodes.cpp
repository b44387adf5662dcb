/*
 * Folds the codes of successive steps into one, from left to right, and tells whether the sequence
 * may go on after a given code.
 */
#include "kavooxa2/ResultCodes.h"

#include "kavoapi/HostErrorCodes.h"

namespace kavo::oxa2 {

namespace iface = kavo::plugin2::iface;

bool isContinueCode(int code) {
    return code == iface::RC_OK || code == iface::RC_FEHLER_GEFUNDEN || code == iface::RC_HINWEISE_GEFUNDEN;
}

int mergeResultCodes(int previous, int next) {
    switch (previous) {
        case iface::RC_OK:
            return next;
        case iface::RC_HINWEISE_GEFUNDEN:
            return next == iface::RC_OK ? previous : next;
        case iface::RC_FEHLER_GEFUNDEN:
            return next == iface::RC_OK || next == iface::RC_HINWEISE_GEFUNDEN ? previous : next;
        // Here previous is already an ending code, so next is ignored, even when it is RC_OK.
        default:
            return previous;
    }
}

}  // namespace kavo::oxa2
