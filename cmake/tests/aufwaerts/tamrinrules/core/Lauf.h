// The highest layer may include the lowest.
#include "tamrinrules/base/Wert.h"
