// A declaration's text through what kavo-host takes from it before the
// plug-in reads it: the form of its data (for --format auto) and the test
// marker of its transfer header, in any encoding the text declares.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Commands.h"
#include "DeclarationHead.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const kavo::cli::DeclarationHead head = kavo::cli::readDeclarationHead(text);
    if (kavo::cli::detectInputFormat(text) != head.format) std::abort();
    return 0;
}
