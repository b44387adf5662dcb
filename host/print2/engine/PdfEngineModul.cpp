/*
 * Makes an engine behind an unmangled C name, with "client" for a null configuration; a mismatched
 * signature fails the build.
 */
#include "PdfEngineModul.h"

#include <type_traits>

extern "C" __attribute__((visibility("default"))) kavo::print2::PdfPrintEngine* kavo_print2_create_pdf_engine(
    const char* konfiguration) {
    return new kavo::print2::PdfPrintEngine(konfiguration != nullptr ? konfiguration : "client");
}

static_assert(std::is_same_v<decltype(&kavo_print2_create_pdf_engine), kavo::print2::PdfEngineCreate>);
