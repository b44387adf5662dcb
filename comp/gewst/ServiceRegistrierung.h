// What kavo_plugin2_initialize tells the host: the versions and the eight
// service registrations of the two data types, each with the property map of
// its data type built from the rule set's keyed information (getInfo).
//
// Property map (an entry only for an answer that holds a non-empty text):
//   "Label-Information"     <- "Version"         ("2.4")
//   "Branch-Information"    <- "BranchUrsprung"  (empty here: absent)
//   "Datenart"              <- "Datenart"        ("20"; "GewStDueQPX" for
//                                                 GewStDueQPX_2018)
//   "Veranlagungszeitraum"  <- "VZ" when "VZbasiert" holds true, else
//   "Version"               <- "AppVersion"      (neither when "VZbasiert"
//                                                 holds no bool)
//   "OXA Runtime-Version"   =  "37_0"
//
// Registrations in this order: select list, processing information and
// schema resolver of GewSt_2018; the same and data processing of
// GewStDueQPX_2018; last data processing of GewSt_2018, whose map alone
// carries "Druckvorlage-Information" = "2018_20.xml*2.4".
//
// An exception of getInfo or of the registry passes to the caller (the
// export catches it).
#pragma once

#include "kavoapi/IPluginRegistry.h"
#include "tamrinrules/base/ITRValidator.h"

namespace kavo::gewst {

kavo::plugin2::iface::PropertyMap buildPropertyMap(const tamrinrules_37_0::ITRValidator& validator);

void registerServices(kavo::plugin2::iface::IPluginRegistry& registry, const tamrinrules_37_0::ITRValidator& validator);

}  // namespace kavo::gewst
