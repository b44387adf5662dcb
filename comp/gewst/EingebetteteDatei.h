// A file the plug-in carries in itself as a complete zlib stream: the
// compressed bytes, their length and the size of the file once inflated.
// Instances are generated at build time by tools/embed_resources from the
// files in resources/ and are constant-initialised, so they may be read from
// any static's constructor and from any thread.
#pragma once

namespace kavo::gewst {

struct EingebetteteDatei {
    const unsigned char* daten;
    unsigned int komprimiert;
    unsigned int entpackt;
};

}  // namespace kavo::gewst
