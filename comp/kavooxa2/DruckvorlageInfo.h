// The descriptor of a print template: its version, data-kind number,
// assessment year, file name and the size of the inflated template in bytes.
// Instances are process-wide constants of the plug-in (constant-initialised,
// readable from any thread and any static's constructor); services keep a
// pointer to one and never copy it.
//
//   getDruckvorlageInformation({"2.4", "20", "2018", "2018_20.xml", 302658})
//     == "2018_20.xml*2.4"
#pragma once

#include <cstdint>
#include <string>

namespace kavo::oxa2 {

struct DruckvorlageInfo {
    const char* version;
    const char* datenartNummer;
    const char* jahr;
    const char* dateiName;
    std::uint32_t groesse;
};

// The file name, "*" and the version: the text the host is told under
// "Druckvorlage-Information".
std::string getDruckvorlageInformation(const DruckvorlageInfo& info);

}  // namespace kavo::oxa2
