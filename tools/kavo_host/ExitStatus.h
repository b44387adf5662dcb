#pragma once
// Exit statuses of the command-line host and how a result code of the
// plug-in maps to one. A call that handles several files ends with the worst
// status of them: failure before errors, errors before hints, hints before
// success (the order in which the plug-in itself combines result codes).

namespace kavo::cli {

enum ExitStatus {
    EXIT_STATUS_SUCCESS = 0,
    EXIT_STATUS_ERRORS = 1,  // the plug-in found errors (610001002)
    EXIT_STATUS_HINTS = 2,   // the plug-in found hints only (610001003)
    EXIT_STATUS_FAILURE = 3  // anything else: a refused input, a failed service, a wrong call
};

ExitStatus exitStatusForResultCode(int resultCode);
ExitStatus worseExitStatus(ExitStatus a, ExitStatus b);

}  // namespace kavo::cli
