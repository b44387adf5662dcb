#pragma once
// The processing-information service of a data type: keyed texts that tell
// the host how the data type is sent and printed. Made by the plug-in's getter
// export and deleted by the host, which deletes the host context with it.

#include <string>

#include "kavoapi/IPluginContext.h"

namespace kavo::plugin2::iface {

class IProcessingInfoService {
public:
    virtual ~IProcessingInfoService() = default;
    // True and `value` set when the key is known; false and `value` unchanged
    // otherwise.
    virtual bool getProperty(const std::string& key, std::string& value) const = 0;
    virtual void setProperty(const std::string& key, const std::string& value) = 0;
    virtual IPluginContext* getPluginContext() = 0;
    virtual const IPluginContext* getPluginContext() const = 0;
};

}  // namespace kavo::plugin2::iface
