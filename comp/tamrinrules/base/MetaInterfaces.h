#pragma once

// The interfaces through which the runtime and the rest of the plug-in read
// the metadata of a data kind:
// - IMetaEntity and the entities derived from it (data kind, container,
//   rule, field, assignment), answering keyed queries with a boost::any;
// - IMetaDataValidierung, the typed view that a validation run works with;
// - IQuelldatenartDefinition, the assignment definitions of a source data
//   kind (generated elsewhere; no class of this library implements it).
//
// The metadata tree is built once and read-only afterwards; every const
// operation may run on any thread. References returned stay valid as long as
// the data kind lives. A key outside an entity's list raises
// SchluesselNichtDefiniertException (a std::runtime_error); the view's
// lookups either answer neutrally (false, null, -2, 0, an empty set) or raise
// std::invalid_argument, as its implementation states.

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <boost/any.hpp>
#include <boost/date_time/posix_time/ptime.hpp>
#include <boost/unordered_set.hpp>

#include "tamrinrules/base/TypesafeEnum.h"

namespace tamrinrules_37_0 {

struct AbfrageErgebnis;
class DarstellungsInformation;
class IDefdatenSteuernummer;
class IFormatDefinition;
class ITRValidator;
class RtInternalIdentifier;
class ZuordnungsAbfrage;

class IMetaEntity {
public:
    virtual ~IMetaEntity() {}
    // The keys the entity answers.
    virtual const std::set<std::string>& getSchluessel() const = 0;
    virtual const std::string& getName() const = 0;
    // The value under the key (empty when the entity has none).
    virtual const boost::any& getWert(const std::string& key) const = 0;
};

// The metadata of one data kind.
class IMetaDatenartVZApp : public IMetaEntity {
public:
    // Keyed queries with parameters.
    virtual boost::any getWertParams(const std::string& key, const std::vector<boost::any>& params) const = 0;
    // A yes/no query that every data kind of this library answers with false.
    virtual bool isErweitert() const { return false; }
};

// A form or a section.
class IMetaContainer : public IMetaEntity {};

class IMetaRegel : public IMetaEntity {
public:
    virtual boost::any getWertParams(const std::string& key, const std::vector<boost::any>& params) const = 0;
};

class IMetaFeld : public IMetaEntity {
public:
    // The second text of the field's Sb/Kz pair for an occurrence (indices,
    // value of the row's index field); the empty text when it has none.
    virtual const std::string& getKz(const std::vector<long>& indizes, const std::string& wert) const = 0;
    virtual boost::any getWertParams(const std::string& key, const std::vector<boost::any>& params) const = 0;
    // The Sb/Kz pair of an occurrence; a pair of empty texts when it has none.
    virtual const std::pair<std::string, std::string>& getSbKz(const std::vector<long>& indizes,
                                                               const std::string& wert) const = 0;
    // The value converted from display form into internal form; raises
    // FormalUngueltigException when the value is formally invalid.
    virtual std::string konvertiereInIntern(const std::string& wert, const DarstellungsInformation& darstellung,
                                            bool bereitsIntern, const IDefdatenSteuernummer* defdaten) const = 0;
};

// One field assignment.
class IMetaZuordnung : public IMetaEntity {};

// The sort information: container path -> sort keys (field name, order).
using SortInfo =
    std::map<std::string, std::vector<std::pair<std::string, TypesafeEnum<SortOrder_def, SortOrder_def::Type>>>>;

// The metadata view of a validation run. A unique name is a field's
// "UniqueName" (its Kennzahl), a path an absolute path such as
// "/GewSt1A/Allgemeine_Angaben/4001503".
class IMetaDataValidierung {
public:
    virtual ~IMetaDataValidierung() {}
    // Replaces the permitted characters (UTF-16 code units) by a copy.
    virtual void setErlaubteZeichen(const boost::unordered_set<unsigned short>& zeichen) = 0;
    virtual const boost::unordered_set<unsigned short>& getErlaubteZeichen() const = 0;
    // The sub-area index fields (last path elements).
    virtual const std::vector<std::string>& getUsbIndexFelder() const = 0;
    virtual const boost::posix_time::ptime& getVZFuerDatumsErgaenzung() const = 0;
    virtual const std::string& getAnwendung() const = 0;
    virtual const std::string& getDatenart() const = 0;
    virtual bool isVZbasiert() const = 0;
    virtual bool isEncodingUTF8() const = 0;
    virtual const std::string& getVZ() const = 0;
    virtual const std::string& getAppVersion() const = 0;
    virtual const std::string& getVersion() const = 0;
    virtual char getDezimaltrenner() const = 0;
    // The year VZ when the data kind is VZ-based, else 2000.
    virtual int getJahrFuerDatumsErgaenzung() const = 0;
    // "PfadName" of the field with that unique name, else of the container with that path.
    virtual const std::string& getPfadName(const std::string& name) const = 0;
    // "UniqueName" of the field; for a container path the path itself.
    virtual const std::string& getUniqueName(const std::string& pfad) const = 0;
    virtual bool existsFeld(const std::string& pfad) const = 0;
    virtual bool existsContainer(const std::string& pfad) const = 0;
    virtual const std::vector<long>& getMaxIndices(const IMetaFeld* feld) const = 0;
    virtual const std::vector<long>& getMaxIndices(const std::string& uniqueName) const = 0;
    virtual const std::vector<long>& getMaxIndicesContainer(const std::string& pfad) const = 0;
    // The internal number of the field's record.
    virtual int getValidierung(const std::string& uniqueName) const = 0;
    virtual bool isQuelldatenart() const = 0;
    virtual bool existsFeldEindeutig(const std::string& uniqueName) const = 0;
    virtual bool isFeldnamenEindeutig() const = 0;
    virtual const std::vector<const IMetaFeld*>& getIndexFields(const std::string& pfad) const = 0;
    virtual bool isIndexField(const std::string& uniqueName) const = 0;
    virtual bool hasIndexFields() const = 0;
    // The rule's referenced occurrences; an empty set for an unknown rule.
    virtual const std::set<const RtInternalIdentifier*>& getReferenzierteFeldIdentifierIntern(
        const std::string& regel) const = 0;
    virtual bool isExplicitlyMandatory(const std::string& pfad) const = 0;
    // Never null: an unknown path raises std::invalid_argument.
    virtual const IMetaFeld* getMetaFeld(const std::string& pfad) const = 0;
    // getFeldUniqueNames and getContainerPfadNamen together.
    virtual std::set<std::string> getAlleNamen(const std::string& pfad) const = 0;
    virtual std::set<std::string> getContainerPfadNamen(const std::string& pfad) const = 0;
    virtual std::set<std::string> getFeldUniqueNames(const std::string& pfad) const = 0;
    // "MaxUSB" of the form of a container path or field unique name; -2 when absent.
    virtual int getMaxUsb(const std::string& name) const = 0;
    // Null when the field has no format.
    virtual const IFormatDefinition* getFormatDefinition(const std::string& uniqueName) const = 0;
    // The maximum number of rows of the field; 0 when absent.
    virtual int getMaxZeile(const std::string& name) const = 0;
    virtual const SortInfo& getSortInfo() const = 0;
};

// The assignment definitions of a source data kind.
class IQuelldatenartDefinition {
public:
    virtual ~IQuelldatenartDefinition() {}
    // Evaluates one assignment query against the given values.
    virtual AbfrageErgebnis werteAbfrageAus(int abfrageId,
                                            const std::map<RtInternalIdentifier, std::string>* quellwerte,
                                            const std::map<RtInternalIdentifier, std::string>* zielwerte) = 0;
    // Appends the queries; they stay owned by the definition.
    virtual void getAbfragen(std::vector<const ZuordnungsAbfrage*>& abfragen) = 0;
    // Its key "ZielDatenart" holds the metadata of the target data kind.
    virtual const IMetaDatenartVZApp* getMetaDaten() = 0;
    virtual ITRValidator* getValidator() = 0;
};

}  // namespace tamrinrules_37_0
