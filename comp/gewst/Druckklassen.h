// The fifteen print classes of this plug-in, registered by name with a fresh
// object factory of the host's print framework for each print run: the
// print template names them, and the framework creates them through the
// factory.
#pragma once

#include "print2/BaseObject.h"

namespace kavo::gewst {

void registriereDruckklassen(kavo::print2::ObjectFactory& factory);

}  // namespace kavo::gewst
