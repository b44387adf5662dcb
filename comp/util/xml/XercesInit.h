// Process-wide start of Xerces-C for every XML user of the utility library.
//
// ensureXercesInitialized() initialises the parser's platform services the
// first time it is called and does nothing afterwards; concurrent first calls
// initialise it exactly once. Every class here that touches Xerces-C calls it
// before its first use of the parser, so callers need not. The platform is
// never terminated: other components of the process may share it, and it
// lives until the process ends.
//
// Throws std::runtime_error "Xerces-C konnte nicht initialisiert werden: "
// followed by the parser's message when the initialisation fails; a later
// call tries again.
#pragma once

namespace kavo::util::xml {

void ensureXercesInitialized();

// How often this process has initialised Xerces-C through
// ensureXercesInitialized: 0 before the first call, 1 afterwards.
int xercesInitializationCount();

}  // namespace kavo::util::xml
