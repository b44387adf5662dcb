// A declaration in NDS form, read through the data-processing service.
#include "DeklarationLesen.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kavo::fuzz::leseDeklaration(kavo::fuzz::Form::Nds, data, size);
    return 0;
}
