#pragma once
// The PDF engine as a module of its own (libkavoprint2_pdfengine.so) that a
// host opens with dlopen when it prints, so that cairo, Pango, fontconfig and
// all they link are mapped by a process that prints and by no other. The
// module exports one C function, PDF_ENGINE_ENTRY, of the type
// PdfEngineCreate: it makes an engine of the given template configuration
// ("client" or "server"), which the caller owns and deletes; it throws
// std::bad_alloc and nothing else. The engines share the fonts the module
// keeps, so the module stays loaded while any engine lives.

#include "PdfPrintEngine.h"

namespace kavo::print2 {

constexpr const char* PDF_ENGINE_ENTRY = "kavo_print2_create_pdf_engine";

using PdfEngineCreate = PdfPrintEngine* (*)(const char* konfiguration);

}  // namespace kavo::print2
