// Process-wide start of the XML parser's platform services, which the
// transcoder of this component needs before it can ask for a transcoder.
//
// stelleXercesBereit() initialises Xerces-C the first time it is called and
// does nothing afterwards; concurrent first calls initialise it exactly once.
// The platform is never terminated here: other components of the process may
// share it, and it lives until the process ends.
//
// Throws: std::runtime_error "Xerces-C konnte nicht initialisiert werden: "
// followed by the parser's message when the initialisation fails (a later call
// tries again).
#pragma once

namespace tamrinrules_37_0 {

void stelleXercesBereit();

}  // namespace tamrinrules_37_0
