/*
 * Converts between identifiers, paths and flat index lists. The list functions append to the
 * caller's vector without clearing it, so results can be built up over several calls, and both
 * collect functions put the USB number ahead of the indices.
 */
#include "tamrinrules/base/IdentifierFunktionen.h"

#include <boost/lexical_cast.hpp>

#include "tamrinrules/base/IndexKonstanten.h"
#include "tamrinrules/base/MetaInterfaces.h"
#include "tamrinrules/base/RuntimeStringUtil.h"

namespace tamrinrules_37_0 {

void parseIndexListe(const std::string& text, std::vector<int>& indizes) {
    std::vector<std::string> teile;
    split(text, ',', teile);
    // Numbers are appended as they are parsed, so "1,x" leaves 1 in the list before the exception
    // leaves the function.
    for (const std::string& teil : teile) indizes.push_back(boost::lexical_cast<int>(teil));
}

void collectIndizes(const RtInternalIdentifier& identifier, std::vector<int>& indizes) {
    indizes.push_back(identifier.getUsb());
    indizes.insert(indizes.end(), identifier.getIndizes().begin(), identifier.getIndizes().end());
}

void collectIndizesOhneLetzten(const RtInternalIdentifier& identifier, std::vector<int>& indizes) {
    const std::vector<int>& eigene = identifier.getIndizes();
    indizes.reserve(eigene.size() + 1);
    indizes.push_back(identifier.getUsb());
    // USB number -2 with indices 1 and 3 appends -2 and 1. The check matters because end() - 1 is
    // undefined on an empty vector.
    if (!eigene.empty()) indizes.insert(indizes.end(), eigene.begin(), eigene.end() - 1);
}

int getLetzterIndex(const RtInternalIdentifier& identifier) {
    const std::vector<int>& indizes = identifier.getIndizes();
    return indizes.empty() ? INDEX_NICHT_GESETZT : indizes.back();
}

bool isAbsoluterPfad(const RtInternalIdentifier& identifier) { return startsWith(identifier.getPfad(), "/"); }

std::string getParentPath(const std::string& pfad) {
    const std::string::size_type letzter = pfad.rfind('/');
    if (letzter == std::string::npos) return pfad;
    // For "/4001" the slash is at position 0, so the result is empty.
    return pfad.substr(0, letzter);
}

RtInternalIdentifier createRtInternalIdentifier(const IIdentifier& identifier, const IMetaDataValidierung& meta) {
    return RtInternalIdentifier(meta.getUniqueName(identifier.getPfad()), identifier.getIndizes(), identifier.getUsb());
}

void collectPointers(const std::set<RtExternalIdentifier>& identifiers, std::set<const IIdentifier*>& zeiger) {
    // Binding by reference is essential: a copy would yield the address of a loop variable.
    for (const RtExternalIdentifier& id : identifiers) zeiger.insert(&id);
}

}  // namespace tamrinrules_37_0
