#pragma once

// The metadata of forms ("/GewSt1A") and their sections
// ("/GewSt1A/Hinzurechnungen") and of the rules the metadata knows by name.
//
// MetaContainer answers "Name", "PfadName", "MaxIndex" (long, absent for a
// count of 0), "MaxUSB" (long, absent for -1), "MaxIndices" (the parent's
// followed by its own count: "/OHG" [99999], its section [99999, 0]),
// "USBIndexFeld", "IndexFields" (a pointer to its live index-field list) and,
// once published, "ContainerListe", "RegelListe" and "FelderListe".
//
// MetaRegel answers "Name", "PfadName", "Fehlercode", "Fehlertext",
// "Regelart", "RefFelder" (the empty text -> the referenced fields),
// "ReferenzierteFeldIdentifierIntern" (the referenced occurrences, owned by
// the rule) and "Fehlerfeld".
//
// Both are built and linked by the data kind, which owns them; read-only
// afterwards, any thread may read. Keys outside their tables raise
// SchluesselNichtDefiniertException.

#include <set>
#include <string>
#include <vector>

#include <boost/any.hpp>

#include "tamrinrules/base/GenerierteEintraege.h"
#include "tamrinrules/base/MetaInterfaces.h"
#include "tamrinrules/base/RtInternalIdentifier.h"
#include "tamrinrules/meta/MetaEntity.h"

namespace tamrinrules_37_0 {

class MetaDatenartVZApp;

class MetaContainer : public IMetaContainer {
public:
    explicit MetaContainer(const MetaContainerEintrag& eintrag);
    ~MetaContainer() override;

    const std::set<std::string>& getSchluessel() const override { return entity_.getSchluessel(); }
    const std::string& getName() const override;
    const boost::any& getWert(const std::string& key) const override { return entity_.getWert(key); }

    // Building the model (the data kind only).
    void setWert(const std::string& key, const boost::any& value) { entity_.setWert(key, value); }
    void addContainer(const IMetaContainer* container) { container_.push_back(container); }
    void addRegel(const IMetaRegel* regel) { regeln_.push_back(regel); }
    // Appended to the fields, and to the index fields when its name, or else
    // its path, is one of the record's index-field names.
    void addFeld(const IMetaFeld* feld);
    // "MaxIndices": a copy of the parent's (none without parent) and `anzahl`.
    void setMaxIndices(const IMetaContainer* parent, long anzahl);
    void setUsbIndexFeldPfad(const std::string& pfad) { usbIndexFeldPfad_ = pfad; }
    const std::string& getUsbIndexFeldPfad() const { return usbIndexFeldPfad_; }
    // Stores copies of the sub-containers, rules and fields.
    void publiziereListen();

    const std::vector<const IMetaFeld*>& getIndexFelder() const { return indexFelder_; }

private:
    MetaEntity entity_;
    std::vector<const IMetaContainer*> container_;
    std::vector<const IMetaFeld*> felder_;
    std::vector<const IMetaRegel*> regeln_;
    std::vector<const IMetaFeld*> indexFelder_;
    std::vector<std::string> indexFeldNamen_;
    std::string usbIndexFeldPfad_;
};

class MetaRegel : public IMetaRegel {
public:
    // The rule's references are resolved through the data kind, whose fields
    // must exist; a reference to an unknown field number is skipped.
    MetaRegel(const MetaDatenartVZApp& datenart, const MetaRegelEintrag& eintrag);
    ~MetaRegel() override;

    const std::set<std::string>& getSchluessel() const override { return entity_.getSchluessel(); }
    const std::string& getName() const override;
    const boost::any& getWert(const std::string& key) const override { return entity_.getWert(key); }
    // The parameters are ignored: a copy of getWert(key).
    boost::any getWertParams(const std::string& key, const std::vector<boost::any>& params) const override;

private:
    MetaRegel(const MetaRegel&) = delete;
    MetaRegel& operator=(const MetaRegel&) = delete;

    MetaEntity entity_;
    std::set<const RtInternalIdentifier*> referenzen_;
};

}  // namespace tamrinrules_37_0
