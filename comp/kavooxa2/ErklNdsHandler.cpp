/*
 * Adds the NDS format's field elements to the envelope that the base handler reads. On the way in,
 * handleNutzdatenInhalt sorts each element into three nested levels, Vordruck, Feld and Kz, and
 * their attributes are gathered in text members shared with the base class. Nothing is stored at
 * the start tag: a Feld is handed over by storeFeld only when it ends, so that what its Kz child
 * contributes is already there. endElement then empties these texts, because the next Feld or
 * Vordruck reuses the same members.
 */
#include "kavooxa2/ErklNdsHandler.h"

#include "kavooxa2/ErklVokabular.h"
#include "kavooxa2/HostLogging.h"

namespace kavo::oxa2 {

namespace v = vokabular;
namespace iface = kavo::plugin2::iface;

bool ErklNdsHandler::handleVorsatz(const Attributes& attributes) {
    // Built once and shared by all later calls; it holds addresses, so the vocabulary strings must
    // outlive it.
    static const std::vector<const std::string*> kinder = {
        &v::TELE_NUMMER, &v::STNR,     &v::ID,      &v::ID_EHEFRAU, &v::ZEITRAUM, &v::ERSTELLDATUM,
        &v::ERSTELLZEIT, &v::ABS_NAME, &v::ABS_STR, &v::ABS_PLZ,    &v::ABS_ORT,  &v::COPYRIGHT};
    return handleVorsatzMit(attributes, kinder);
}

// Takes the one value this format treats itself and leaves the rest to the base class. It relies
// on endedElementName_, which the base endElement has to set first.
void ErklNdsHandler::endVorsatzChild(const std::string& text) {
    if (endedElementName_ == v::TELE_NUMMER) {
        erklDaten_.setTeleNummer(text);
        return;
    }
    ErklHandler::endVorsatzChild(text);
}

// Tries the levels from the outside in; a result of 2 means the element lies deeper and falls
// through to the next switch. For example, an unknown element directly in an open Vordruck gives 2
// for Vordruck, then 0 for Feld, and is warned about. The result is false only for an element that
// neither is nor lies in a Vordruck, which is left to the caller. The calls are quiet because the
// warnings here name the enclosing element.
bool ErklNdsHandler::handleNutzdatenInhalt(const Attributes& attributes) {
    switch (enterElement(v::VORDRUCK, vordruck_, 0, true)) {
        case 1:
            readVordruckAttributes(attributes);
            return true;
        case 0:
            return false;
        default:
            break;
    }
    switch (enterElement(v::FELD, feld_, 0, true)) {
        case 1:
            startFeld(elementName_, attributes, true);
            return true;
        case 0:
            logWarning("Unbekanntes Element " + elementName_ + " in Vordruck wird ignoriert");
            return true;
        default:
            break;
    }
    // The maximum of 1 applies per Feld, since endElement sets the count back to 0 when a Feld
    // ends.
    switch (enterElement(v::KZ, kz_, 1, true)) {
        case 1:
            readKzAttributes(attributes);
            break;
        case 2:
            logWarning("Unbekanntes Element " + elementName_ + " in Kennzahl wird ignoriert");
            break;
        default:
            logWarning("Unbekanntes Element " + elementName_ + " in Feld wird ignoriert");
            break;
    }
    return true;
}

// The running number is optional: without it lfdNrText_ stays empty, as the end of the previous
// Vordruck cleared it.
void ErklNdsHandler::readVordruckAttributes(const Attributes& attributes) {
    const XMLSize_t anzahl = attributes.getLength();
    for (XMLSize_t i = 0; i < anzahl; ++i) {
        const XMLCh* const attribut = attributes.getLocalName(i);
        if (istName(attribut, v::ATTR_LFD_NR)) {
            attributeValueInto(lfdNrText_, attributes, i);
        } else if (!istName(attribut, v::ATTR_NAME)) {
            const std::string name = attributeName(attributes, i);
            if (!isXsiAttribute(attributes, i)) {
                logToHost(LOG_STUFE_WARNUNG, "Unbekanntes Attribut " + name + " in Vordruck wird ignoriert");
            }
        }
    }
}

void ErklNdsHandler::readKzAttributes(const Attributes& attributes) {
    const XMLSize_t anzahl = attributes.getLength();
    for (XMLSize_t i = 0; i < anzahl; ++i) {
        const XMLCh* const attribut = attributes.getLocalName(i);
        if (istName(attribut, v::ATTR_KZ_USB)) {
            // Kept until the enclosing Feld ends, as the Kz start tag comes after that of its
            // Feld.
            attributeValueInto(usbText_, attributes, i);
        } else if (!istName(attribut, v::ATTR_KZ_NR) && !istName(attribut, v::ATTR_KZ_SB) &&
                   !istName(attribut, v::ATTR_KZ_WERT)) {
            const std::string name = attributeName(attributes, i);
            if (!isXsiAttribute(attributes, i)) {
                logToHost(LOG_STUFE_WARNUNG, "Unbekanntes Attribut " + name + " in Kennzahl wird ignoriert");
            }
        }
    }
}

void ErklNdsHandler::startFeld(const std::string& name, const Attributes& attributes, bool) {
    if (name != v::FELD) logToHost(LOG_STUFE_WARNUNG, "Unerwartetes Element " + name + " in Jahressteuererklaerung");
    // The flags record presence, not content: an attribute with an empty value counts as given,
    // which the texts alone could not show.
    bool hatIndex = false;
    bool hatNr = false;
    bool hatWert = false;
    const XMLSize_t anzahl = attributes.getLength();
    for (XMLSize_t i = 0; i < anzahl; ++i) {
        const XMLCh* const attribut = attributes.getLocalName(i);
        if (istName(attribut, v::ATTR_INDEX)) {
            attributeValueInto(indexText_, attributes, i);
            hatIndex = true;
        } else if (istName(attribut, v::ATTR_NR)) {
            attributeValueInto(nrText_, attributes, i);
            hatNr = true;
        } else if (istName(attribut, v::ATTR_WERT)) {
            attributeValueInto(wertText_, attributes, i);
            hatWert = true;
        } else if (!istName(attribut, v::ATTR_FORMAT)) {
            const std::string name = attributeName(attributes, i);
            if (!isXsiAttribute(attributes, i)) {
                logToHost(LOG_STUFE_WARNUNG, "Unbekanntes Feldattribut " + name + " wird ignoriert");
            }
        }
    }
    // raiseError does not return, so only the first missing attribute is reported: a Feld lacking
    // all three is refused for its index.
    if (!hatIndex) raiseError(iface::RC_XML_FEHLER, "Feld " + nrText_ + " hat kein Attribut index.");
    if (!hatNr) raiseError(iface::RC_XML_FEHLER, "Feld hat kein Attribut nr.");
    if (!hatWert) raiseError(iface::RC_XML_FEHLER, "Feld " + nrText_ + " hat kein Attribut wert.");
}

void ErklNdsHandler::endElement(const XMLCh* uri, const XMLCh* localname, const XMLCh* qname) {
    // Must come first: it records the ended element's name, which all the comparisons below use.
    ErklHandler::endElement(uri, localname, qname);
    // Only an element holding a value reads its text; every end empties it.
    if (endEnvelopeElement()) {
        textBuffer_.clear();
        return;
    }
    if (endedElementName_ == v::VORDRUCK) {
        vordruck_.innen = false;
        lfdNrText_.clear();
    } else if (endedElementName_ == v::FELD) {
        // Takes no arguments and so has to run before the texts of this Feld are cleared below.
        storeFeld();
        feld_.innen = false;
        indexText_.clear();
        aliasText_.clear();
        wertText_.clear();
        usbText_.clear();
        // Without this, a Kz in the second Feld would count against the limit already used up by
        // the first.
        kz_.anzahl = 0;
    } else if (endedElementName_ == v::KZ) {
        kz_.innen = false;
    } else {
        // takeText empties the buffer itself, so this branch returns without the clear at the end.
        endTextElement(takeText());
        return;
    }
    // Drops character data such as the line breaks between field elements, which would otherwise
    // run into the next text value.
    textBuffer_.clear();
}

}  // namespace kavo::oxa2
