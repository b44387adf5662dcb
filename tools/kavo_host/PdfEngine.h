#pragma once
// The PDF engine that `print` hands to the plug-in, from the engine's module
// (host/print2/engine/PdfEngineModul.h): only a print opens it, so that no
// other command maps the libraries the engine draws with. The module lies
// where the plug-in module does: in the private library folder of an install,
// found relative to the running executable, or else in ../host/print2/ from
// its directory (the build tree). Once opened it stays for the rest of the
// process. One thread at a time; nothing throws but std::bad_alloc.

#include <memory>
#include <string>

#include "PdfEngineModul.h"

namespace kavo::cli {

class PdfEngine {
public:
    // Opens the module and finds its entry; false with `error` (naming the
    // file and why) when it cannot.
    bool load(std::string& error);

    // A new engine of the "client" configuration; load must have succeeded.
    std::unique_ptr<kavo::print2::PdfPrintEngine> create() const;

private:
    kavo::print2::PdfEngineCreate create_ = nullptr;
};

}  // namespace kavo::cli
