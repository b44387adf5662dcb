// The PDF file of one data block of a print request, as the host's file-path
// object (host service 2) gives it back:
//
//   one block:       the options' PDF path as the host object normalises it
//   several blocks:  every "%t" in the path replaced by the block's suffix
//                    (its Nutzdatenticket), or, without "%t", "_" + suffix
//                    put directly before the extension:
//                    ("out/erkl.pdf", "T1", true) -> "out/erkl_T1.pdf"
//
// An empty text, after a level-4 log line, when the host offers no file-path
// service ("Factory fuer Dateipfad-Klasse konnte nicht instanziiert werden")
// or makes no object ("Kann Dateipfad-Objekt nicht instanziieren"). The
// suffix is taken as given: whoever puts outside text into a path checks it
// first (the print-access check does). Exceptions of the host object pass.
#pragma once

#include <string>

#include "kavoapi/IPluginContext.h"

namespace kavo::oxa2 {

std::string getPdfFileName(kavo::plugin2::iface::IPluginContext* hostContext, const std::string& pdfName,
                           const std::string& blockSuffix, bool severalBlocks);

}  // namespace kavo::oxa2
