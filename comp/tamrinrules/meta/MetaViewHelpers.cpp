/*
 * Answers questions about a run's metadata by passing them to the view or entity and reshaping the
 * reply into a count, a number or a text. The functions keep no state between calls and need no
 * particular order. Two lookups do more than forward: the sub-area maximum first maps paths to
 * unique names, and the enumeration text walks a nested map held by the field's format.
 */
#include "tamrinrules/meta/MetaViewHelpers.h"

#include <map>

#include "tamrinrules/formats/IFormatDefinition.h"

namespace tamrinrules_37_0 {

namespace {

std::string textWert(const IMetaEntity* entity, const std::string& key) {
    // An entity may answer a key with an empty boost::any, and casting that would throw, so it is
    // caught first. A value of any type other than std::string still raises boost::bad_any_cast.
    const boost::any& wert = entity->getWert(key);
    return wert.empty() ? std::string() : boost::any_cast<std::string>(wert);
}

}  // namespace

int getAnzahlIndizes(const std::string& uniqueName, const IMetaDataValidierung* meta) {
    return static_cast<int>(meta->getMaxIndices(uniqueName).size());
}

long getMaxIndex(const std::string& uniqueName, int position, const IMetaDataValidierung* meta) {
    // A negative position wraps to a huge one and meets the same range check.
    return meta->getMaxIndices(uniqueName).at(static_cast<std::size_t>(position));
}

int getMaxUsbFuerFeld(const std::string& pfadOderName, const IMetaDataValidierung* meta) {
    // The emptiness test must come first because the first character is read next; an empty text
    // goes to the view as a name.
    if (!pfadOderName.empty() && pfadOderName[0] == '/') {
        return meta->getMaxUsb(meta->getUniqueName(pfadOderName));
    }
    return meta->getMaxUsb(pfadOderName);
}

std::string getUniqueName(const std::string& pfad, const IMetaDataValidierung* meta) {
    return meta->getUniqueName(pfad);
}

std::string getVersionsKennung(const IMetaDataValidierung* meta) {
    return meta->isVZbasiert() ? meta->getVZ() : meta->getAppVersion();
}

const std::string& getEnumerationCategoryValue(const std::string& uniqueName, const std::string& kategorie,
                                               const std::string& wert, const IMetaDataValidierung* meta) {
    // The function returns a reference, so the fallback text has to outlive the call.
    static const std::string leer;
    const IFormatDefinition* format = meta->getFormatDefinition(uniqueName);
    if (format == nullptr) {
        return leer;
    }
    using Kategorien = std::map<std::string, std::map<std::string, std::string>>;
    // The pointer form of any_cast yields null for an empty or differently typed value instead of
    // throwing, so both cases end in the empty text.
    const Kategorien* kategorien = boost::any_cast<Kategorien>(&format->getWert("EnumerationCategoryValues"));
    if (kategorien == nullptr) {
        return leer;
    }
    // The outer key is the value and the inner one the category, the reverse of the parameter
    // order.
    const auto zuWert = kategorien->find(wert);
    if (zuWert == kategorien->end()) {
        return leer;
    }
    const auto text = zuWert->second.find(kategorie);
    return text == zuWert->second.end() ? leer : text->second;
}

bool hatListeEintraege(const IMetaDataValidierung* meta) { return !meta->getUsbIndexFelder().empty(); }

bool isFeldDefiniert(const std::string& pfad, const IMetaDataValidierung* meta) { return meta->existsFeld(pfad); }

std::string getDVLNamespace(const IMetaEntity* entity) { return textWert(entity, "DVLNamespace"); }

std::string getXMLRootElementName(const IMetaEntity* entity) { return textWert(entity, "eXMLRootElementName"); }

std::string getXMLSchemaSpecificationVersion(const IMetaEntity* entity) {
    return textWert(entity, "eXMLSchemaSpecificationVersion");
}

}  // namespace tamrinrules_37_0
