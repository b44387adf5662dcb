#include "tamrinrules/formats/XercesPlattform.h"

#include "util/xml/XercesInit.h"

namespace tamrinrules_37_0 {

// The runtime and the XML utilities of the frame share one start of the
// parser: two starts of their own could race on the parser's own counter
// when their first uses meet on two threads.
void stelleXercesBereit() { kavo::util::xml::ensureXercesInitialized(); }

}  // namespace tamrinrules_37_0
