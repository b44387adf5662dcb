/*
 * Reads the flat form by collecting a Feld's attributes when the element starts and storing them
 * when it ends. Between the two events the values sit in inherited text buffers such as indexText_
 * and wertText_, so startFeld must run before the matching endElement. endElement hands over to
 * storeFeld and then empties buffers, while usb_ and feld_ carry the nesting state between the
 * callbacks. Vorsatz children go to the base class, except for one element that is dropped here.
 */
#include "kavooxa2/ErklZwsHandler.h"

#include "kavooxa2/ErklVokabular.h"

namespace kavo::oxa2 {

namespace v = vokabular;
namespace iface = kavo::plugin2::iface;

bool ErklZwsHandler::handleVorsatz(const Attributes& attributes) {
    // Built once, on the first call, and shared by all later ones; it holds pointers, so the
    // vokabular strings must outlive it.
    static const std::vector<const std::string*> kinder = {
        &v::STNR,     &v::ID,      &v::ID_EHEFRAU, &v::ZEITRAUM, &v::ERSTELLDATUM, &v::ERSTELLZEIT,
        &v::ABS_NAME, &v::ABS_STR, &v::ABS_PLZ,    &v::ABS_ORT,  &v::COPYRIGHT};
    return handleVorsatzMit(attributes, kinder);
}

void ErklZwsHandler::endVorsatzChild(const std::string& text) {
    if (endedElementName_ == v::TELE_NUMMER) {
        logWarning("Element TeleNummer wird von KAVO gebildet und darf nicht übergeben werden. Wert " + text +
                   " wird nicht verwendet.");
        // Returning before the base call keeps the refused text from being processed there; the
        // read itself goes on.
        return;
    }
    ErklHandler::endVorsatzChild(text);
}

bool ErklZwsHandler::handleNutzdatenInhalt(const Attributes& attributes) {
    // Usb is tried first; any result other than 1 falls through to the Feld check below.
    if (enterElement(v::USB, usb_, 0, true) == 1) {
        readUsbAttributes(attributes);
        return true;
    }
    switch (enterElement(v::FELD, feld_, 0, true)) {
        case 1:
            startFeld(elementName_, attributes, false);
            break;
        case 2:
            logWarning("Unbekanntes Element " + elementName_ + " in Feld wird ignoriert");
            break;
        default:
            logWarning("Unbekanntes Element " + elementName_ + " wird ignoriert");
            break;
    }
    return true;
}

void ErklZwsHandler::startFeld(const std::string& name, const Attributes& attributes, bool) {
    // A wrong name only warns; the attributes are still read and checked as those of a Feld.
    if (name != v::FELD) logWarning("Unerwartetes Element " + name + " in Jahressteuererklaerung");
    bool hatIndex = false;
    bool hatLfdNr = false;
    bool hatNr = false;
    bool hatWert = false;
    const XMLSize_t anzahl = attributes.getLength();
    for (XMLSize_t i = 0; i < anzahl; ++i) {
        const XMLCh* const attribut = attributes.getLocalName(i);
        // The first letter tells the candidate; the whole name decides.
        switch (attribut[0]) {
            case u'i':
                if (!istName(attribut, v::ATTR_INDEX)) break;
                attributeValueInto(indexText_, attributes, i);
                hatIndex = true;
                // Continue moves on to the next attribute, while a break leaves the switch and
                // reaches the warning below: index is taken here, but a name like info shares only
                // the first letter and is reported.
                continue;
            case u'l':
                if (!istName(attribut, v::ATTR_LFD_NR)) break;
                attributeValueInto(lfdNrText_, attributes, i);
                hatLfdNr = true;
                continue;
            case u'n':
                if (!istName(attribut, v::ATTR_NR)) break;
                attributeValueInto(nrText_, attributes, i);
                hatNr = true;
                continue;
            case u'w':
                if (!istName(attribut, v::ATTR_WERT)) break;
                attributeValueInto(wertText_, attributes, i);
                hatWert = true;
                continue;
            case u'a':
                if (!istName(attribut, v::ATTR_ALIAS)) break;
                attributeValueInto(aliasText_, attributes, i);
                // No flag is set, because a missing alias is accepted.
                continue;
            default:
                break;
        }
        const std::string name = attributeName(attributes, i);
        if (!isXsiAttribute(attributes, i)) logWarning("Unbekanntes Feldattribut " + name + "  wird ignoriert");
    }
    // The flags record presence, not content, so an attribute given as wert="" passes these
    // checks.
    if (!hatIndex) raiseError(iface::RC_XML_FEHLER, "Feld " + nrText_ + " hat kein Attribut index.");
    if (!hatLfdNr) raiseError(iface::RC_XML_FEHLER, "Feld " + nrText_ + " hat kein Attribut lfdNr.");
    if (!hatNr) raiseError(iface::RC_XML_FEHLER, "Feld hat kein Attribut nr.");
    if (!hatWert) raiseError(iface::RC_XML_FEHLER, "Feld " + nrText_ + " hat kein Attribut wert.");
}

void ErklZwsHandler::endElement(const XMLCh* uri, const XMLCh* localname, const XMLCh* qname) {
    // The base class runs first; the branches below then decide by endedElementName_.
    ErklHandler::endElement(uri, localname, qname);
    // Only an element holding a value reads its text; every end empties it.
    if (endEnvelopeElement()) {
        textBuffer_.clear();
        return;
    }
    if (endedElementName_ == v::USB) {
        usbText_.clear();
        usb_.innen = false;
    } else if (endedElementName_ == v::FELD) {
        // Storing comes before the clearing, which would otherwise wipe the collected values.
        storeFeld();
        feld_.innen = false;
        lfdNrText_.clear();
        indexText_.clear();
        // startFeld writes this buffer only when an alias is given, so without the clear a Feld
        // lacking one would inherit the alias of the Feld before it.
        aliasText_.clear();
        wertText_.clear();
    } else {
        endTextElement(takeText());
        return;
    }
    textBuffer_.clear();
}

}  // namespace kavo::oxa2
