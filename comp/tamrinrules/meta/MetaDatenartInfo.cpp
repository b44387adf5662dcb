/*
 * Copies the descriptor's texts and flags and turns the list of referenced source fields into
 * identifier objects, which it keeps until its destructor deletes them.
 */
#include "tamrinrules/meta/MetaDatenartInfo.h"

#include <vector>

#include "tamrinrules/meta/ZuordnungsAbfrage.h"

namespace tamrinrules_37_0 {

MetaDatenartInfo::MetaDatenartInfo(const std::string& datenart, const std::string& langName, int vz,
                                   const std::string& appVersion, const std::string& version,
                                   const std::string& branchUrsprung, bool vzBasiert, bool encodingUtf8,
                                   bool xmlRootGroupLevelAsRoot, const std::string& xmlRootElementName,
                                   const std::string& xmlSchemaSpecificationVersion, const std::string& dvlNamespace,
                                   const std::string& anhaengeVersion, const std::string& anhaengeNamespace,
                                   char dezimaltrenner, const std::string& referenzierteQuellfelder)
    : datenart_(datenart),
      langName_(langName),
      vz_(vz),
      appVersion_(appVersion),
      version_(version),
      branchUrsprung_(branchUrsprung),
      vzBasiert_(vzBasiert),
      dezimaltrenner_(dezimaltrenner),
      encodingUtf8_(encodingUtf8),
      xmlRootGroupLevelAsRoot_(xmlRootGroupLevelAsRoot),
      xmlRootElementName_(xmlRootElementName),
      xmlSchemaSpecificationVersion_(xmlSchemaSpecificationVersion),
      dvlNamespace_(dvlNamespace),
      anhaengeVersion_(anhaengeVersion),
      anhaengeNamespace_(anhaengeNamespace) {
    // The parser appends all or nothing, so a failure here leaks nothing.
    std::vector<const IIdentifier*> felder;
    // Parsed into a local vector first; the member set takes the pointers over once the whole list
    // has been read.
    parseExterneIdentifierListe(referenzierteQuellfelder, felder);
    for (const IIdentifier* feld : felder) {
        // The set compares addresses, not contents, so it does not merge separate objects that
        // describe the same occurrence.
        referenzierteQuellfelder_.insert(feld);
    }
}

MetaDatenartInfo::~MetaDatenartInfo() {
    // Each pointer is in the set once and is therefore deleted once. A data kind built from this
    // info holds a copy of the set with the same pointers, which dangle from here on.
    for (const IIdentifier* feld : referenzierteQuellfelder_) {
        delete feld;
    }
}

}  // namespace tamrinrules_37_0
