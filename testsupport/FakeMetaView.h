/*
 * Answers metadata queries from plain containers that a test fills by hand, in place of a real
 * rule set. Fields are registered with addFeld, which feeds the lookups by name and by path;
 * everything else is set directly on the public members. The name-based getters share one private
 * lookup that throws for unknown fields. Queries that need no test data return fixed neutral
 * values, and some lookups leave a line in anfragen for the test to inspect.
 */
#pragma once

// A small metadata view for the tests of several components: fields by
// unique name with their path, maximum indices and the maximum sub-area
// number of their form; container paths; the formats of fields; the data
// kind's version texts, decimal separator and completion year. Unknown names
// answer as the real view does (std::invalid_argument with its texts, or a
// neutral value). Every lookup by name is recorded so tests can see which
// lookups ran.

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "tamrinrules/base/MetaInterfaces.h"

namespace testsupport {

using namespace tamrinrules_37_0;

class FakeMetaView : public IMetaDataValidierung {
public:
    // What the view knows of one field. The getters return references into these entries, so a
    // result lives as long as the entry stays in the map.
    struct Feld {
        std::string pfad;
        std::vector<long> maxIndices;
        int maxUsb;  // of the field's form, -2 for none
    };

    // Keeps both maps in step. A field put straight into felder would be found by its name, but
    // existsFeld and getUniqueName, which go by path, would not know it. If two names share a
    // path, the one added last answers for it.
    void addFeld(const std::string& uniqueName, const Feld& feld) {
        felder[uniqueName] = feld;
        pfadZuName[feld.pfad] = uniqueName;
    }

    std::map<std::string, Feld> felder;
    std::map<std::string, std::string> pfadZuName;
    std::set<std::string> container;
    // Asked by getMaxUsb only after no field of that name was found. Being listed here does not
    // make a path a container for existsContainer; that needs an entry in the set above.
    std::map<std::string, int> containerMaxUsb;  // forms with sub-areas
    std::vector<std::string> usbIndexFelder;
    bool vzBasiert = true;
    std::string vz = "2018";
    std::string appVersion;
    bool appVersionGesetzt = true;  // the real view throws when the data kind has none
    char dezimaltrenner = ',';
    int jahr = 2018;
    // The pointers are handed out as they are, so the definitions must stay alive as long as the
    // view is used.
    std::map<std::string, const IFormatDefinition*> formate;  // by unique name, not owned
    // Mutable because the lookups are const. getUniqueName, existsFeld, getMaxIndices by name and
    // getMaxUsb add a line made of method, blank and argument, in the order of the calls;
    // getPfadName, existsContainer and getFormatDefinition add none.
    mutable std::vector<std::string> anfragen;

    void setErlaubteZeichen(const boost::unordered_set<unsigned short>& z) override { zeichen_ = z; }
    const boost::unordered_set<unsigned short>& getErlaubteZeichen() const override { return zeichen_; }
    const std::vector<std::string>& getUsbIndexFelder() const override { return usbIndexFelder; }
    // Nothing here assigns this date, so callers get a default-constructed ptime, which is
    // not_a_date_time.
    const boost::posix_time::ptime& getVZFuerDatumsErgaenzung() const override { return datum_; }
    const std::string& getAnwendung() const override { return leer_; }
    const std::string& getDatenart() const override { return leer_; }
    bool isVZbasiert() const override { return vzBasiert; }
    bool isEncodingUTF8() const override { return true; }
    const std::string& getVZ() const override { return vz; }
    const std::string& getAppVersion() const override {
        if (!appVersionGesetzt) {
            // The exception is the one a failed boost::any_cast raises, so code that catches this
            // type can be tested against a missing version.
            throw boost::bad_any_cast();
        }
        return appVersion;
    }
    const std::string& getVersion() const override { return leer_; }
    char getDezimaltrenner() const override { return dezimaltrenner; }
    int getJahrFuerDatumsErgaenzung() const override { return jahr; }
    const std::string& getPfadName(const std::string& name) const override { return feld(name).pfad; }
    const std::string& getUniqueName(const std::string& pfad) const override {
        // Recorded before the search, so a lookup that ends in the exception is listed too.
        anfragen.push_back("getUniqueName " + pfad);
        const auto it = pfadZuName.find(pfad);
        if (it != pfadZuName.end()) {
            return it->second;
        }
        if (container.count(pfad) != 0) {
            // A container is its own unique name. The string stored in the set is returned, not
            // the argument, because the caller keeps a reference and the argument may be a
            // temporary that dies with the call.
            return *container.find(pfad);
        }
        throw std::invalid_argument("Feld <" + pfad + "> in Regelmenge nicht definiert");
    }
    bool existsFeld(const std::string& pfad) const override {
        anfragen.push_back("existsFeld " + pfad);
        return pfadZuName.count(pfad) != 0;
    }
    bool existsContainer(const std::string& pfad) const override { return container.count(pfad) != 0; }
    const std::vector<long>& getMaxIndices(const IMetaFeld*) const override { return leereIndices_; }
    // Unlike the overload for a field pointer, which gives an empty list, this one throws for an
    // unknown name, after the request was recorded.
    const std::vector<long>& getMaxIndices(const std::string& uniqueName) const override {
        anfragen.push_back("getMaxIndices " + uniqueName);
        return feld(uniqueName).maxIndices;
    }
    const std::vector<long>& getMaxIndicesContainer(const std::string&) const override { return leereIndices_; }
    int getValidierung(const std::string&) const override { return 0; }
    bool isQuelldatenart() const override { return false; }
    bool existsFeldEindeutig(const std::string& n) const override { return felder.count(n) != 0; }
    bool isFeldnamenEindeutig() const override { return true; }
    const std::vector<const IMetaFeld*>& getIndexFields(const std::string&) const override { return indexFelder_; }
    bool isIndexField(const std::string&) const override { return false; }
    bool hasIndexFields() const override { return false; }
    const std::set<const RtInternalIdentifier*>& getReferenzierteFeldIdentifierIntern(
        const std::string&) const override {
        return referenzen_;
    }
    bool isExplicitlyMandatory(const std::string&) const override { return false; }
    const IMetaFeld* getMetaFeld(const std::string& pfad) const override {
        // No IMetaFeld objects exist in this view, so every path is answered as unknown, even that
        // of a registered field.
        throw std::invalid_argument("The set of fields does not contain <" + pfad + ">.");
    }
    std::set<std::string> getAlleNamen(const std::string&) const override { return {}; }
    std::set<std::string> getContainerPfadNamen(const std::string&) const override { return {}; }
    std::set<std::string> getFeldUniqueNames(const std::string&) const override { return {}; }
    // Fields come first, then forms with sub-areas. A name found in neither gives -2, the same
    // answer as a field whose form has none, so this lookup does not throw.
    int getMaxUsb(const std::string& name) const override {
        anfragen.push_back("getMaxUsb " + name);
        const auto it = felder.find(name);
        if (it != felder.end()) {
            return it->second.maxUsb;
        }
        const auto form = containerMaxUsb.find(name);
        return form == containerMaxUsb.end() ? -2 : form->second;
    }
    const IFormatDefinition* getFormatDefinition(const std::string& uniqueName) const override {
        const auto it = formate.find(uniqueName);
        // A missing format is a normal answer and not an error: the caller gets a null pointer,
        // also for a field that is registered without one.
        return it != formate.end() ? it->second : nullptr;
    }
    int getMaxZeile(const std::string&) const override { return 0; }
    const SortInfo& getSortInfo() const override { return sortInfo_; }

private:
    // The one place where an unknown unique name turns into an exception. It records nothing
    // itself; callers that want a record add it before.
    const Feld& feld(const std::string& uniqueName) const {
        const auto it = felder.find(uniqueName);
        if (it == felder.end()) {
            throw std::invalid_argument("Feld <" + uniqueName + "> in Regelmenge nicht definiert");
        }
        return it->second;
    }

    // These members back the getters that return references, which need an object that outlives
    // the call. Apart from zeichen_, which has a setter, they keep their initial empty state.
    boost::unordered_set<unsigned short> zeichen_;
    boost::posix_time::ptime datum_;
    std::string leer_;
    std::vector<long> leereIndices_;
    std::vector<const IMetaFeld*> indexFelder_;
    std::set<const RtInternalIdentifier*> referenzen_;
    SortInfo sortInfo_;
};

}  // namespace testsupport
