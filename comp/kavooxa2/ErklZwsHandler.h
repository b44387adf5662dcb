// The handler of the flat declaration form (ZWS): after the Vorsatz the
// Jahressteuererklaerung holds Feld elements (attributes nr, index, lfdNr and
// wert required, alias optional), the fields of a sub-area grouped in Usb
// elements (attribute nr). A TeleNummer in the Vorsatz is refused with a
// warning: the plug-in forms it itself. Envelope, field store and messages
// as ErklHandler.
#pragma once

#include "kavooxa2/ErklHandler.h"

namespace kavo::oxa2 {

class ErklZwsHandler : public ErklHandler {
public:
    using ErklHandler::ErklHandler;

    void endElement(const XMLCh* uri, const XMLCh* localname, const XMLCh* qname) override;

protected:
    bool handleVorsatz(const Attributes& attributes) override;
    bool handleNutzdatenInhalt(const Attributes& attributes) override;
    void endVorsatzChild(const std::string& text) override;
    void startFeld(const std::string& name, const Attributes& attributes, bool flag) override;
};

}  // namespace kavo::oxa2
