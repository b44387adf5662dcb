// A value of the lowest layer that reaches into the highest one.
#include "tamrinrules/core/Lauf.h"
