// The built-in print template of GewSt 2018 (resources/2018_20.xml,
// compressed at build time), handed to the data-processing service of
// "GewSt_2018"; its inflated size is the one the descriptor
// DRUCKVORLAGE_GEWST states.
#pragma once

#include "gewst/EingebetteteDatei.h"

namespace kavo::gewst {

// resources/2018_20.xml
extern const EingebetteteDatei DRUCKVORLAGE_DATEI;

}  // namespace kavo::gewst
