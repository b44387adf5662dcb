#pragma once

// MetaDatenartInfo: the descriptor of a source data kind, the input of
// MetaDatenartVZApp's source-data-kind constructor. It holds the data kind's
// own texts and flags and the source fields its assignments refer to.
//
// Ownership: the object owns the identifiers of the referenced source
// fields; a data kind built from it keeps pointers to them, so the info must
// outlive that data kind. Not copyable; read-only after construction.
//
// Failures: the list of referenced source fields is ";"-separated external
// occurrences such as "Q_BETRAG[1,1]"; an index that is not a decimal
// integer raises boost::bad_lexical_cast and leaves nothing behind.

#include <set>
#include <string>

#include "tamrinrules/base/RuntimeInterfaces.h"

namespace tamrinrules_37_0 {

class MetaDatenartInfo {
public:
    MetaDatenartInfo(const std::string& datenart, const std::string& langName, int vz, const std::string& appVersion,
                     const std::string& version, const std::string& branchUrsprung, bool vzBasiert, bool encodingUtf8,
                     bool xmlRootGroupLevelAsRoot, const std::string& xmlRootElementName,
                     const std::string& xmlSchemaSpecificationVersion, const std::string& dvlNamespace,
                     const std::string& anhaengeVersion, const std::string& anhaengeNamespace, char dezimaltrenner,
                     const std::string& referenzierteQuellfelder);
    ~MetaDatenartInfo();

    const std::string& getDatenart() const { return datenart_; }
    const std::string& getLangName() const { return langName_; }
    int getVz() const { return vz_; }
    const std::string& getAppVersion() const { return appVersion_; }
    const std::string& getVersion() const { return version_; }
    const std::string& getBranchUrsprung() const { return branchUrsprung_; }
    bool isVzBasiert() const { return vzBasiert_; }
    char getDezimaltrenner() const { return dezimaltrenner_; }
    bool isEncodingUtf8() const { return encodingUtf8_; }
    bool isXmlRootGroupLevelAsRoot() const { return xmlRootGroupLevelAsRoot_; }
    const std::string& getXmlRootElementName() const { return xmlRootElementName_; }
    const std::string& getXmlSchemaSpecificationVersion() const { return xmlSchemaSpecificationVersion_; }
    const std::string& getDvlNamespace() const { return dvlNamespace_; }
    const std::string& getAnhaengeVersion() const { return anhaengeVersion_; }
    const std::string& getAnhaengeNamespace() const { return anhaengeNamespace_; }
    const std::set<const IIdentifier*>& getReferenzierteQuellfelder() const { return referenzierteQuellfelder_; }

private:
    MetaDatenartInfo(const MetaDatenartInfo&) = delete;
    MetaDatenartInfo& operator=(const MetaDatenartInfo&) = delete;

    std::string datenart_;
    std::string langName_;
    int vz_;
    std::string appVersion_;
    std::string version_;
    std::string branchUrsprung_;
    bool vzBasiert_;
    char dezimaltrenner_;
    bool encodingUtf8_;
    bool xmlRootGroupLevelAsRoot_;
    std::string xmlRootElementName_;
    std::string xmlSchemaSpecificationVersion_;
    std::string dvlNamespace_;
    std::string anhaengeVersion_;
    std::string anhaengeNamespace_;
    std::set<const IIdentifier*> referenzierteQuellfelder_;
};

}  // namespace tamrinrules_37_0
