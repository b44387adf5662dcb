// The handler of the form-based declaration form (NDS), the shape the NDS
// writer produces: after the Vorsatz the Jahressteuererklaerung holds
// Vordruck elements (attribute lfdNr, the sequence number of the form
// instance), each holding Feld elements (nr, index and wert required), each
// with at most one Kz element whose attribute usb gives the sub-area. A
// TeleNummer in the Vorsatz is taken over. Envelope, field store and
// messages as ErklHandler; the attribute warnings of Vordruck, Kz and Feld
// carry no line and column.
#pragma once

#include "kavooxa2/ErklHandler.h"

namespace kavo::oxa2 {

class ErklNdsHandler : public ErklHandler {
public:
    using ErklHandler::ErklHandler;

    void endElement(const XMLCh* uri, const XMLCh* localname, const XMLCh* qname) override;

protected:
    bool handleVorsatz(const Attributes& attributes) override;
    bool handleNutzdatenInhalt(const Attributes& attributes) override;
    void endVorsatzChild(const std::string& text) override;
    void startFeld(const std::string& name, const Attributes& attributes, bool flag) override;
    virtual void readVordruckAttributes(const Attributes& attributes);
    virtual void readKzAttributes(const Attributes& attributes);

private:
    Ebene vordruck_;
    // Counts the Kz elements of the current Feld only.
    Ebene kz_;
};

}  // namespace kavo::oxa2
