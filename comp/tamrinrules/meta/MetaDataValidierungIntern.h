#pragma once

// MetaDataValidierungIntern: the typed view of a data kind's metadata that a
// validation run works with (IMetaDataValidierung), over one
// MetaDatenartVZApp, which creates it at the end of its construction, owns
// it and must outlive it. Every reference it returns points into the data
// kind's model and stays valid as long as the data kind lives.
//
// Failures (std::invalid_argument):
//   "Feld <name> in Regelmenge nicht definiert"      getMaxIndices by unique
//       name, getValidierung; getUniqueName of a path that is neither field
//       nor container
//   "Container <path> in Regelmenge nicht definiert"  getPfadName of a name
//       that is neither field nor container, getMaxIndicesContainer,
//       getIndexFields
//   "The set of fields does not contain <path>."     getMetaFeld
// getAnwendung, getDatenart, getVZ, getAppVersion and getVersion raise
// boost::bad_any_cast when the data kind holds no such value. The other
// lookups answer neutrally (false, null, -2, 0, an empty set).
//
// Threads: setErlaubteZeichen is called once while the rule set is set up;
// afterwards every operation only reads.

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <boost/date_time/posix_time/ptime.hpp>
#include <boost/unordered_set.hpp>

#include "tamrinrules/base/MetaInterfaces.h"
#include "tamrinrules/meta/FeldTabelle.h"

namespace tamrinrules_37_0 {

class MetaDatenartVZApp;

class MetaDataValidierungIntern : public IMetaDataValidierung {
public:
    MetaDataValidierungIntern(const MetaDatenartVZApp* datenart, char dezimaltrenner,
                              const std::vector<std::string>* usbIndexFelder, int vz,
                              const boost::posix_time::ptime* vzFuerDatumsErgaenzung, bool quelldatenart,
                              const std::map<std::string, int>* maxUsbNachName,
                              const std::map<std::string, int>* maxZeileNachName);
    ~MetaDataValidierungIntern() override;

    void setErlaubteZeichen(const boost::unordered_set<unsigned short>& zeichen) override;
    const boost::unordered_set<unsigned short>& getErlaubteZeichen() const override { return erlaubteZeichen_; }
    const std::vector<std::string>& getUsbIndexFelder() const override { return *usbIndexFelder_; }
    const boost::posix_time::ptime& getVZFuerDatumsErgaenzung() const override { return *vzFuerDatumsErgaenzung_; }
    const std::string& getAnwendung() const override;
    const std::string& getDatenart() const override;
    bool isVZbasiert() const override;
    bool isEncodingUTF8() const override;
    const std::string& getVZ() const override;
    const std::string& getAppVersion() const override;
    const std::string& getVersion() const override;
    char getDezimaltrenner() const override { return dezimaltrenner_; }
    int getJahrFuerDatumsErgaenzung() const override;
    const std::string& getPfadName(const std::string& name) const override;
    const std::string& getUniqueName(const std::string& pfad) const override;
    bool existsFeld(const std::string& pfad) const override;
    bool existsContainer(const std::string& pfad) const override;
    const std::vector<long>& getMaxIndices(const IMetaFeld* feld) const override;
    const std::vector<long>& getMaxIndices(const std::string& uniqueName) const override;
    const std::vector<long>& getMaxIndicesContainer(const std::string& pfad) const override;
    int getValidierung(const std::string& uniqueName) const override;
    bool isQuelldatenart() const override { return quelldatenart_; }
    bool existsFeldEindeutig(const std::string& uniqueName) const override;
    bool isFeldnamenEindeutig() const override;
    const std::vector<const IMetaFeld*>& getIndexFields(const std::string& pfad) const override;
    bool isIndexField(const std::string& uniqueName) const override;
    bool hasIndexFields() const override;
    const std::set<const RtInternalIdentifier*>& getReferenzierteFeldIdentifierIntern(
        const std::string& regel) const override;
    // false for a path that names no field.
    bool isExplicitlyMandatory(const std::string& pfad) const override;
    const IMetaFeld* getMetaFeld(const std::string& pfad) const override;
    std::set<std::string> getAlleNamen(const std::string& pfad) const override;
    std::set<std::string> getContainerPfadNamen(const std::string& pfad) const override;
    std::set<std::string> getFeldUniqueNames(const std::string& pfad) const override;
    int getMaxUsb(const std::string& name) const override;
    const IFormatDefinition* getFormatDefinition(const std::string& uniqueName) const override;
    int getMaxZeile(const std::string& name) const override;
    const SortInfo& getSortInfo() const override;

    // The answers about every field, built with this view (read-only).
    const FeldTabelle& getFeldTabelle() const { return *feldTabelle_; }

private:
    const IMetaFeld& feldEindeutigPflicht(const std::string& uniqueName) const;
    const IMetaContainer& containerPflicht(const std::string& pfad) const;
    const std::string& text(const std::string& key) const;
    // The data kind's yes/no value under the key.
    bool wahrheitswert(const std::string& key) const;

    const MetaDatenartVZApp* datenart_;
    char dezimaltrenner_;
    boost::unordered_set<unsigned short> erlaubteZeichen_;
    const std::vector<std::string>* usbIndexFelder_;
    int vz_;
    const boost::posix_time::ptime* vzFuerDatumsErgaenzung_;
    bool quelldatenart_;
    const std::map<std::string, int>* maxUsbNachName_;
    const std::map<std::string, int>* maxZeileNachName_;
    std::set<const RtInternalIdentifier*> keineReferenzen_;
    // The flags that every value's check asks, read once: the data kind's
    // values are complete when it makes this object. Empty when the data
    // kind holds no bool under the key (the call then fails as it would).
    std::optional<bool> encodingUtf8_;
    std::optional<bool> feldnamenEindeutig_;
    std::optional<bool> indexFields_;
    std::unique_ptr<const FeldTabelle> feldTabelle_;
};

}  // namespace tamrinrules_37_0
