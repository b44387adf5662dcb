/*
 * Joins a print template's file name and version with "*".
 */
#include "kavooxa2/DruckvorlageInfo.h"

namespace kavo::oxa2 {

std::string getDruckvorlageInformation(const DruckvorlageInfo& info) {
    return std::string(info.dateiName) + "*" + info.version;
}

}  // namespace kavo::oxa2
