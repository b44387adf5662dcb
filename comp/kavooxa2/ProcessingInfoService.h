// The processing-information service of one data type: keyed texts that tell
// the host how the data type is sent and printed ("verfahren", "datenArt",
// "allowPrinting", ...). The getter export fills it; afterwards the host only
// reads it, or adds keys of its own.
//
//   made             -> {"isBetaVersion": "false"}
//   setProperty(k,v) -> inserts (k, v) unless k is present (the first value
//                       set for a key wins); "isBetaVersion" never changes
//   getProperty(k,v) -> true and v = the text when k is present (byte-wise,
//                       exact), else false and v unchanged
//
// Owns the host context. Not thread-safe for writers; no operation lets an
// exception escape.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "kavoapi/IProcessingInfoService.h"
#include "kavooxa2/BasePluginService.h"

namespace kavo::oxa2 {

class ProcessingInfoService : public BasePluginService<kavo::plugin2::iface::IProcessingInfoService> {
public:
    explicit ProcessingInfoService(std::unique_ptr<kavo::plugin2::iface::IPluginContext> context);

    bool getProperty(const std::string& key, std::string& value) const override;
    void setProperty(const std::string& key, const std::string& value) override;

private:
    std::map<std::string, std::string> properties_;
};

}  // namespace kavo::oxa2
