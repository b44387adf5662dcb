/*
 * Maps plug-in result codes to exit statuses and picks the worse of two by a rank of its own.
 */
#include "ExitStatus.h"

#include "kavoapi/HostErrorCodes.h"

namespace kavo::cli {

namespace {

// The enum values cannot be compared directly: hints are 2 and errors 1, yet errors must outrank
// hints.
int severity(ExitStatus status) {
    switch (status) {
        case EXIT_STATUS_SUCCESS:
            return 0;
        case EXIT_STATUS_HINTS:
            return 1;
        case EXIT_STATUS_ERRORS:
            return 2;
        case EXIT_STATUS_FAILURE:
            break;
    }
    return 3;
}

}  // namespace

ExitStatus exitStatusForResultCode(int resultCode) {
    namespace iface = kavo::plugin2::iface;
    switch (resultCode) {
        case iface::RC_OK:
            return EXIT_STATUS_SUCCESS;
        case iface::RC_FEHLER_GEFUNDEN:
            return EXIT_STATUS_ERRORS;
        case iface::RC_HINWEISE_GEFUNDEN:
            return EXIT_STATUS_HINTS;
        // A code other than these three counts as a failure, never as success.
        default:
            return EXIT_STATUS_FAILURE;
    }
}

ExitStatus worseExitStatus(ExitStatus a, ExitStatus b) { return severity(b) > severity(a) ? b : a; }

}  // namespace kavo::cli
