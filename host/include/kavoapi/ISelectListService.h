#pragma once
// The select-list service: the value lists of open enumeration fields as the
// XML document KavoGetAuswahlListen. Made by the plug-in's getter export and
// deleted by the host, which deletes the host context with it.

#include <string>

#include "kavoapi/IPluginContext.h"

namespace kavo::plugin2::iface {

class ISelectListService {
public:
    virtual ~ISelectListService() = default;
    // The lists of one field (`feldId`) or of all fields (empty `feldId`),
    // appended to `ausgabe`. Returns a result code.
    virtual int getSelectList(const std::string& feldId, std::string& ausgabe) = 0;
    virtual IPluginContext* getPluginContext() = 0;
    virtual const IPluginContext* getPluginContext() const = 0;
};

}  // namespace kavo::plugin2::iface
