#pragma once

// MetaFeld: the metadata of one field, built by the data kind from the
// field's generated record. It answers
// - the properties copied from the record ("UniqueName", "PfadName",
//   "MaxZeile", "Validierung" (the record number), "ExplicitlyMandatory",
//   ...), and after initIndizes "MaxIndices" and "SbKz";
// - the format properties, which its format definition answers ("Feldtyp",
//   "Muster", "WertWahr", ...), and "DezimalTrenner", the data kind's;
// - values computed once on first use: "Name", "Pflichtfeld" and
//   "VordruckPflichtfeld" as flags (true when the stored list holds 0, every
//   instance), "IndexFieldRequired4SbKzQuery" as the field it names,
//   "EnumerationCategoryValues", and for enumerations the error text and the
//   shortest and longest value, for text fields the format's lengths;
// - the queries with parameters "WertZuordnung", "Validierung" (KEY_Validierung:
//   the formal check of one value), "WertTransformation" and the display
//   lengths "MinLaenge"/"MaxLaenge" of date and yes fields.
//
// Ownership: the field owns its format definition; the data kind and the
// record are not owned and must outlive it.
//
// Threads: after initIndizes the field is read-only; the values computed on
// first use are each built under a std::once_flag (the two enumeration
// lengths share one), so concurrent first queries are safe.
//
// Failures: a key outside the 48 raises SchluesselNichtDefiniertException;
// the query failures are std::runtime_error with the texts at the
// operations; konvertiereInIntern raises FormalUngueltigException.

#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <boost/any.hpp>

#include "tamrinrules/base/GenerierteEintraege.h"
#include "tamrinrules/base/MetaInterfaces.h"
#include "tamrinrules/meta/MetaEntity.h"

namespace tamrinrules_37_0 {

class KonvertierungsInformation;
class MetaDatenartVZApp;

// A value that does not pass its field's format (konvertiereInIntern).
class FormalUngueltigException : public std::runtime_error {
public:
    explicit FormalUngueltigException(const std::string& text) : std::runtime_error(text) {}
};

// The answer of the "Validierung" query when a tax-number value cannot be
// checked for lack of definition data.
struct ValidType {
    enum Value { NICHT_GEPRUEFT = 0 };
};

class MetaFeld : public IMetaFeld {
public:
    // "Validierung": the key of the parameterised formal check.
    static const std::string KEY_Validierung;

    // The SbKz table: index combination -> (first text, second text).
    using SbKzTabelle = std::map<std::vector<long>, std::pair<std::string, std::string>>;

    // Copies the record's properties and creates the format definition. The
    // data kind's "EncodingUTF8" must already be stored.
    MetaFeld(const MetaDatenartVZApp* datenart, const MetaFeldEintrag& eintrag);
    ~MetaFeld() override;

    // "MaxIndices" from the containers on the path and "MaxZeile", then
    // "SbKz" from the record's extra entries. Called once, after all
    // containers exist.
    void initIndizes(const MetaDatenartVZApp* datenart);

    // The lists stored under "Pflichtfeld" and "VordruckPflichtfeld"
    // (std::vector<unsigned long>), which getWert answers as flags.
    boost::any getPflichtfeldListe() const;
    boost::any getVordruckPflichtfeldListe() const;
    // Null when the field has no format.
    const IFormatDefinition* getFormatDefinition() const { return format_; }
    // The container of the first level of the path (the form); null when
    // that text is empty or names no container.
    const IMetaContainer* getVordruckContainer() const;

    const std::set<std::string>& getSchluessel() const override;
    const std::string& getName() const override;
    const boost::any& getWert(const std::string& key) const override;
    const std::string& getKz(const std::vector<long>& indizes, const std::string& wert) const override;
    // Texts of its failures:
    //   "Validierung" without parameter: "Unerwarteter Fehler beim Aufruf des
    //     internen Schluessels MetaFeld::KEY_Validierung."; an invalid value:
    //     "Der Wert '<v>' ist fuer das Feld '<PfadName>' nicht gueltig.";
    //   "MinLaenge"/"MaxLaenge" with more than one parameter: "Anzahl der
    //     zusaetzlich zum Schluessel uebergebenen Parameter darf hoechstens 1
    //     sein"; with one that is no DarstellungsInformation (date and yes
    //     fields): "Falscher Datentyp fuer Parameter (erwartet:
    //     DarstellungsInformation).";
    //   "WertTransformation": see wertTransformationAbfrage.
    // Parameters of another type raise boost::bad_any_cast elsewhere.
    boost::any getWertParams(const std::string& key, const std::vector<boost::any>& params) const override;
    // The pair of an occurrence whose indices lie within "MaxIndices" and
    // whose value fits the index field (none: an empty value); else a pair
    // of empty texts shared by the process.
    const std::pair<std::string, std::string>& getSbKz(const std::vector<long>& indizes,
                                                       const std::string& wert) const override;
    // FormalUngueltigException "Der Wert '<v>' ist mit der gegebenen
    // Darstellungsinformation formal ungueltig: <message>".
    std::string konvertiereInIntern(const std::string& wert, const DarstellungsInformation& darstellung,
                                    bool bereitsIntern, const IDefdatenSteuernummer* defdaten) const override;

private:
    MetaFeld(const MetaFeld&) = delete;
    MetaFeld& operator=(const MetaFeld&) = delete;

    const std::string& getFeldtyp() const;
    bool isUtf8() const;
    int getErgaenzungsjahr() const;
    char getDezimaltrenner() const;
    int displayLaenge(const std::string& key, const boost::any& darstellung) const;
    boost::any pruefeWert(const std::vector<boost::any>& params) const;
    // The text of the first finding when the format rejects the value.
    std::string pruefeMitMeldung(const std::string& wert, const KonvertierungsInformation& info,
                                 const IDefdatenSteuernummer* defdaten) const;

    void berechneName() const;
    void berechnePflichtfeld() const;
    void berechneVordruckPflichtfeld() const;
    void berechneIndexFeld() const;
    void berechneKategorien() const;
    void berechneEnumFehlertext() const;
    void berechneEnumLaengen() const;
    void berechneStringMinLaenge() const;
    void berechneStringMaxLaenge() const;

    mutable std::once_flag nameFlag_;
    mutable boost::any name_;
    mutable std::once_flag pflichtfeldFlag_;
    mutable boost::any pflichtfeld_;
    mutable std::once_flag vordruckPflichtfeldFlag_;
    mutable boost::any vordruckPflichtfeld_;
    mutable std::once_flag indexFeldFlag_;
    mutable boost::any indexFeld_;
    mutable std::once_flag kategorienFlag_;
    mutable boost::any kategorien_;
    mutable std::once_flag enumFehlertextFlag_;
    mutable boost::any enumFehlertext_;
    mutable std::once_flag enumLaengenFlag_;
    mutable boost::any enumMinLaenge_;
    mutable boost::any enumMaxLaenge_;
    mutable std::once_flag stringMinLaengeFlag_;
    mutable boost::any stringMinLaenge_;
    mutable std::once_flag stringMaxLaengeFlag_;
    mutable boost::any stringMaxLaenge_;

    const MetaDatenartVZApp* datenart_;
    IFormatDefinition* format_;
    MetaEntity entity_;
    int anzahlZusatzEintraege_;
    const MetaZusatzEintrag* zusatzEintraege_;
};

}  // namespace tamrinrules_37_0
