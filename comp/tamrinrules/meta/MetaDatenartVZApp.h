#pragma once

// MetaDatenartVZApp: the metadata of one data kind, built once from the
// generated tables of a rule set (descriptor, field tables, rule tables,
// container table). It creates and owns one MetaContainer per container
// record, one MetaFeld per field record and one MetaRegel per rule record,
// links them, indexes them by path, name and number, stores the data kind's
// own properties under the data-kind keys, and owns the view of a run
// (MetaDataValidierungIntern, getMetaDataValidierung).
//
//   MetaDatenartVZApp datenart(&descriptor, feldTabellen, regelTabellen, container);
//   datenart.getName();                                   // "<Anwendung>_20_2018_37.0.1"
//   datenart.getWertParams("MetaFeld", {std::string("4001503")});   // const IMetaFeld*
//   datenart.getWert("MetaFeld");                         // throws: needs a parameter
//
// Lifecycle: the constructor builds everything; the generated metadata then
// calls the setters once; from then on the object is read-only and
// every operation may run on any thread. The setters are not synchronised.
//
// Failures: getWert of a key that needs parameters, or of
// "ZuordnungReferenzierteQuellfelder" on a data kind that is not a source,
// raises std::runtime_error; a key outside the 44 raises
// SchluesselNichtDefiniertException; the lookups of getWertParams raise
// std::runtime_error for a wrong parameter count or type and answer a null
// pointer for a name they do not find. A descriptor year outside 1400-9999
// raises the date library's exception from the constructor.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <boost/any.hpp>
#include <boost/date_time/posix_time/ptime.hpp>

#include "tamrinrules/base/GenerierteEintraege.h"
#include "tamrinrules/base/MetaInterfaces.h"
#include "tamrinrules/meta/MetaEntity.h"
#include "tamrinrules/meta/MetaLaufzeit.h"
#include "tamrinrules/meta/MetaLokalePflichtInfo.h"

namespace tamrinrules_37_0 {

class MetaContainer;
class MetaDataValidierungIntern;
class MetaDatenartInfo;
class MetaFeld;
class MetaRegel;

// Readers and writers of a data kind's own XML. This library only keeps
// (and deletes) such objects; the rule sets here pass none.
class IXMLReader {
public:
    virtual ~IXMLReader() {}
};

class IXMLWriter {
public:
    virtual ~IXMLWriter() {}
};

class MetaDatenartVZApp : public IMetaDatenartVZApp {
public:
    // The three tables end with a record whose path is null; the field and
    // rule tables are null-terminated lists of such tables. None is owned;
    // all must outlive the object.
    MetaDatenartVZApp(const MetaDatenartEintrag* descriptor, const MetaFeldEintrag* const* feldTabellen,
                      const MetaRegelEintrag* const* regelTabellen, const MetaContainerEintrag* container);
    // A source data kind: only the fields of `feldTabellen` (no containers,
    // forms or rules), its own texts from `info`, the runtime texts from
    // `ziel` (when not null) and the assignment queries of `definition`
    // behind "ZuordnungEinfuelldaten" and "ZuordnungBenoetigteZielFelder".
    // Nothing given is owned; `info` (whose identifiers are handed out under
    // "ZuordnungReferenzierteQuellfelder"), `ziel`, `definition` and the
    // tables must outlive the object.
    MetaDatenartVZApp(const MetaDatenartInfo& info, const IMetaDatenartVZApp* ziel,
                      IQuelldatenartDefinition* definition, const MetaFeldEintrag* const* feldTabellen);
    ~MetaDatenartVZApp() override;

    // The keys less those that do not apply (assignment keys of a data kind
    // that is neither source nor target).
    const std::set<std::string>& getSchluessel() const override { return schluessel_; }
    const std::string& getName() const override { return name_; }
    const boost::any& getWert(const std::string& key) const override;
    // "MetaFeld" (path when it begins with "/", else unique name),
    // "MetaContainer", "MetaRegel" (path, else name) and "MetaFeldEindeutig",
    // each with exactly one std::string;
    // "PflichtFelder" [std::set<const IIdentifier*>]: the mandatory
    //   occurrences that go with the requested ones, as new
    //   RtExternalIdentifier objects the caller owns; an empty value for a
    //   request it cannot serve (never an exception);
    // "SortedData" [IDaten*, IErgebnis*, optional ILogger*]: the data sorted
    //   by the data kind's sort information (StandardSorter), as a
    //   const IDaten*;
    // the assignment keys (Datenzuordnung.h); "ZuordnungEinfuelldaten" and
    //   "ZuordnungBenoetigteZielFelder" only on a source data kind with its
    //   definition (else std::runtime_error "Der Schluessel '<key>' darf nur
    //   fuer Quelldatenarten und nur auf den Quelldatenartmetadaten
    //   aufgerufen werden.");
    // any other key: a copy of getWert.
    boost::any getWertParams(const std::string& key, const std::vector<boost::any>& params) const override;

    // Store the object, owned from then on; an earlier one is deleted.
    void setXMLReader(const IXMLReader* reader);
    void setXMLWriter(const IXMLWriter* writer);
    // Stored under "AdditivPflichtfeld".
    void setAdditivPflichtfeld(const std::vector<MetaLokalePflichtInfo>& liste);
    // The runtime that runs the formal check before "SortedData" and walks
    // the index combinations of the "PflichtFelder" records; not owned, it
    // must outlive the object. Without it, data come back unsorted and a
    // request that meets a local record gets the empty answer.
    void setLaufzeit(const IMetaLaufzeit* laufzeit) { laufzeit_ = laufzeit; }

    // The category values under path + ";" + category; empty when none.
    std::map<std::string, std::string> getEnumerationCategoryValues(const std::string& pfad,
                                                                    const std::string& kategorie) const;
    std::map<std::string, std::map<std::string, std::string>> getEnumerationCategories() const {
        return enumerationCategories_;
    }

    // Lookups of the model; null (or "") when not found.
    MetaFeld* getFeldNachNummer(int interneNummer) const;
    const IMetaFeld* getFeldNachPfad(const std::string& pfad) const;
    const IMetaFeld* getFeldNachUniqueName(const std::string& uniqueName) const;
    // Every path and unique name by which findeFeld finds a field: the
    // model's own texts, valid as long as the model lives.
    std::vector<const std::string*> getFeldNamen() const;
    // The "MetaFeld" lookup: by path when the text begins with "/".
    const IMetaFeld* findeFeld(const std::string& pfadOderName) const;
    // The "MetaFeldEindeutig" lookup.
    const IMetaFeld* findeFeldEindeutig(const std::string& uniqueName) const;
    const IMetaContainer* getContainerNachPfad(const std::string& pfad) const;
    const IMetaRegel* getRegelNachPfad(const std::string& pfad) const;
    const IMetaRegel* getRegelNachName(const std::string& name) const;
    // The "MetaRegel" lookup: by path, else by name.
    const IMetaRegel* findeRegel(const std::string& pfadOderName) const;
    // The name of the form of a field given by unique name, else by path.
    std::string getVordruckName(const std::string& uniqueNameOderPfad) const;
    const IFormatDefinition* getFormatDefinition(const std::string& uniqueName) const;

    // The forms in table order; the fields of each form by form name; the
    // mandatory fields and the form-mandatory fields by form name.
    const std::vector<const IMetaContainer*>& getVordrucke() const { return vordrucke_; }
    const std::map<std::string, std::vector<const IMetaFeld*>>& getFelderNachVordruck() const {
        return felderNachVordruck_;
    }
    const std::vector<const IMetaFeld*>& getPflichtfelder() const { return pflichtfelder_; }
    const std::map<std::string, std::vector<const IMetaFeld*>>& getVordruckPflichtfelder() const {
        return vordruckPflichtfelder_;
    }

    bool isQuelldatenart() const { return quelldatenart_; }
    bool isZieldatenart() const { return zieldatenart_; }

    // The view of a run, owned by this object.
    IMetaDataValidierung* getMetaDataValidierung() const;

private:
    MetaDatenartVZApp(const MetaDatenartVZApp&) = delete;
    MetaDatenartVZApp& operator=(const MetaDatenartVZApp&) = delete;

    void pruefeQuelldatenart(const std::string& key) const;
    // The steps of building the model from the generated tables, in the order
    // the constructor takes them: containers before the fields that link to
    // them, fields before the rules and lists that name them.
    void baueContainer(const MetaContainerEintrag* container);
    void baueFelder(const MetaFeldEintrag* const* feldTabellen, bool feldnamenEindeutig);
    void verknuepfeUsbIndexFelder();
    void baueRegeln(const MetaRegelEintrag* const* regelTabellen);
    void leseBedingungenUndSortierung(const MetaDatenartEintrag* descriptor);
    void sammlePflichtfelder();
    void setzeEigenschaften(const MetaDatenartEintrag* descriptor, const std::string& appVersion);
    // The highest sub-area number of the form a path lies in; -2 without one.
    int maxUsbDesVordrucks(const std::string& pfad) const;
    void erzeugeMetaDataValidierung(char dezimaltrenner, int vz);
    boost::any pflichtFelder(const std::vector<boost::any>& params) const;
    boost::any sortiereDaten(const std::vector<boost::any>& params) const;
    const std::string& parameterText(const std::vector<boost::any>& params, const char* fehler) const;

    std::string name_;
    MetaEntity entity_;
    IQuelldatenartDefinition* quelldatenartDefinition_;
    std::map<std::string, const IFormatDefinition*> formateNachFeld_;
    std::map<std::string, MetaContainer*> containerNachPfad_;
    std::vector<const IMetaContainer*> vordrucke_;
    std::map<std::string, MetaContainer*> vordruckeNachName_;
    std::map<std::string, std::vector<const IMetaFeld*>> felderNachVordruck_;
    std::set<std::string> applikationsBedingungen_;
    bool hatIndexFelder_;
    std::vector<std::string> usbIndexFelder_;
    std::map<int, MetaFeld*> felderNachNummer_;
    std::map<std::string, const IMetaFeld*> felderNachPfad_;
    std::map<std::string, const IMetaFeld*> felderNachUniqueName_;
    std::map<std::string, const IMetaRegel*> regelnNachPfad_;
    std::map<std::string, const IMetaRegel*> regelnNachName_;
    std::map<std::string, std::string> pfadNachUniqueName_;
    // The field of each name in pfadNachUniqueName_, found once.
    std::unordered_map<std::string, const IMetaFeld*> feldNachUniqueNameEindeutig_;
    std::map<std::string, std::vector<const IMetaFeld*>> vordruckPflichtfelder_;
    std::vector<const IMetaFeld*> pflichtfelder_;
    bool quelldatenart_;
    bool zieldatenart_;
    std::map<std::string, std::map<std::string, std::string>> enumerationCategories_;
    MetaDataValidierungIntern* metaDataValidierung_;
    const IMetaLaufzeit* laufzeit_ = nullptr;
    boost::posix_time::ptime vzFuerDatumsErgaenzung_;
    std::map<std::string, int> maxUsbNachName_;
    std::map<std::string, int> maxZeileNachName_;
    std::set<std::string> schluessel_;
    SortInfo sortInfo_;
    // Every entity created, so that a record repeating a path or name still
    // has its entity freed.
    std::vector<std::unique_ptr<MetaContainer>> alleContainer_;
    std::vector<std::unique_ptr<MetaFeld>> alleFelder_;
    std::vector<std::unique_ptr<MetaRegel>> alleRegeln_;
};

}  // namespace tamrinrules_37_0
