/*
 * Presents one form field as a key/value entity: the constructor copies a table record into an
 * embedded MetaEntity store and creates the format definition that checks, converts and describes
 * values. getWert routes a key to the datenart, to a lazily computed member, to the format or to
 * the store; getWertParams adds the queries that take arguments. initIndizes has to run after
 * construction, once the datenart can find the containers by path, because getSbKz and getKz find
 * nothing until it has filled MaxIndices and SbKz. Derived values are computed at most once, on
 * first request, so several threads may read a field once its store is filled.
 */
#include "tamrinrules/meta/MetaFeld.h"

#include <algorithm>

#include <boost/lexical_cast.hpp>

#include "tamrinrules/base/DarstellungsInformation.h"
#include "tamrinrules/base/RtExternalIdentifier.h"
#include "tamrinrules/base/RuntimeStringUtil.h"
#include "tamrinrules/base/ValidationLogger.h"
#include "tamrinrules/formats/FormatDefinitionDatumBereich.h"
#include "tamrinrules/formats/FormatDefinitionString.h"
#include "tamrinrules/formats/IFormatDefinition.h"
#include "tamrinrules/formats/KonvertierungsInformation.h"
#include "tamrinrules/formats/Utf8Zeichen.h"
#include "tamrinrules/meta/DatenImpl.h"
#include "tamrinrules/meta/ErgebnisFacade.h"
#include "tamrinrules/meta/LoggerImpl.h"
#include "tamrinrules/meta/MetaDatenartVZApp.h"
#include "tamrinrules/meta/MetaSchluessel.h"
#include "tamrinrules/meta/WertTransformation.h"

namespace tamrinrules_37_0 {

// Passed to getWertParams this key runs the check of a value; plain getWert with the same text
// reads a slot of the store instead.
const std::string MetaFeld::KEY_Validierung = "Validierung";

namespace {

namespace fk = MetaFeldSchluessel;

// The constructor and initIndizes can set only keys listed here, as the store throws for any
// other, and the closing nullptr ends the list for its readers. Keys that also stand in
// FORMAT_SCHLUESSEL are allowed here but answered by the format, so their slots stay empty.
const char* const FELD_SCHLUESSEL[] = {"Name",
                                       "PfadName",
                                       "MaxZeile",
                                       "MaxLaenge",
                                       "MinLaenge",
                                       "Feldtyp",
                                       "Muster",
                                       "Fehlertext",
                                       "Zeilenumbruch",
                                       "Vorzeichen",
                                       "Nachkommastellen",
                                       "MaxNachkommastellen",
                                       "Vorkommastellen",
                                       "NullErlaubt",
                                       "FuehrendeNullen",
                                       "Format",
                                       "WertWahr",
                                       "WertFalsch",
                                       "EnumerationWerte",
                                       "DezimalTrenner",
                                       "FormatKennzeichen",
                                       "UniqueName",
                                       "Sonderdruck",
                                       "EingefuegtKennzeichen",
                                       "ErsteSeiteFeld",
                                       "Pflichtfeld",
                                       "VordruckPflichtfeld",
                                       "EnumerationFreitextBezeichnung",
                                       "VordruckZeilennummer",
                                       "MaxIndices",
                                       "EnumerationOberflaechenwerte",
                                       "DruckText",
                                       "OberflaechenText",
                                       "TeilBekanntArt",
                                       "SValue",
                                       "ExplicitlyMandatory",
                                       "EnumerationCategoryValues",
                                       "NoValueValidation",
                                       "InterneNr",
                                       "Validierung",
                                       "WertZuordnung",
                                       "GlobalesFeld",
                                       "TransientField",
                                       "EncodingUTF8",
                                       "SbKzRepetition1",
                                       "SbKz",
                                       "IndexFieldRequired4SbKzQuery",
                                       "IndexField",
                                       nullptr};

// The keys whose values the format definition holds.
const char* const FORMAT_SCHLUESSEL[] = {"MinLaenge",
                                         "MaxLaenge",
                                         "Feldtyp",
                                         "Muster",
                                         "Fehlertext",
                                         "Zeilenumbruch",
                                         "Nachkommastellen",
                                         "MaxNachkommastellen",
                                         "Vorzeichen",
                                         "Vorkommastellen",
                                         "NullErlaubt",
                                         "FuehrendeNullen",
                                         "Format",
                                         "Zusatzpruefung",
                                         "WertWahr",
                                         "WertFalsch",
                                         "EnumerationWerte",
                                         "EnumerationOberflaechenwerte",
                                         "TeilBekanntArt",
                                         "EnumerationCategoryValues",
                                         "NoValueValidation",
                                         "SValue",
                                         nullptr};

// Whether the format holds the value of `key`. Every value a field is asked
// for passes this test; the keys grouped by length leave one to three texts
// to compare.
bool istFormatSchluessel(const std::string& key) {
    // The index is the key's length, so "Muster", "Format" and "SValue" share group 6. The table
    // is built on the first call; the language makes other threads wait for it.
    static const std::vector<std::vector<std::string>> nachLaenge = [] {
        std::vector<std::vector<std::string>> tabelle;
        for (const char* const* k = FORMAT_SCHLUESSEL; *k != nullptr; ++k) {
            const std::size_t laenge = std::char_traits<char>::length(*k);
            // The keys come in no order of length, so the table grows only for a new longest one;
            // lengths without a key keep an empty group.
            if (tabelle.size() <= laenge) tabelle.resize(laenge + 1);
            tabelle[laenge].emplace_back(*k);
        }
        return tabelle;
    }();
    // The longest format key has 28 characters, giving 29 groups; a key of 29 or more, such as
    // "EnumerationFreitextBezeichnung" with 30, must be turned away before it is used as an index.
    if (key.size() >= nachLaenge.size()) return false;
    for (const std::string& k : nachLaenge[key.size()]) {
        if (k == key) return true;
    }
    return false;
}

const char* const TYP_ENUMERATION = "Enumeration";
const char* const TYP_STRING = "String";

// Unset texts in a record are null pointers, from which a std::string must not be built; they
// become empty texts.
std::string text(const char* t) { return t != nullptr ? std::string(t) : std::string(); }

// A null array or a count of 0 gives an empty vector, so the key is still set and holds a list of
// the expected type.
template <typename T, typename Q>
std::vector<T> liste(const Q* werte, int anzahl) {
    std::vector<T> ergebnis;
    if (werte != nullptr) {
        for (int i = 0; i < anzahl; ++i) {
            ergebnis.push_back(static_cast<T>(werte[i]));
        }
    }
    return ergebnis;
}

// True if 0 is among the numbers: {0, 3} gives true, {3} and an empty list give false. The value
// must hold exactly a vector of unsigned long, as the constructor stores it; for any other type
// the pointer cast yields null and the answer is false.
bool enthaeltNull(const boost::any& liste) {
    const auto* werte = boost::any_cast<std::vector<unsigned long>>(&liste);
    return werte != nullptr && std::find(werte->begin(), werte->end(), 0UL) != werte->end();
}

// Only an unset value becomes an empty text; a value of another type throws boost::bad_any_cast.
std::string textWert(const boost::any& wert) {
    return wert.empty() ? std::string() : boost::any_cast<std::string>(wert);
}

// The formats answer their numeric properties as int or long.
int zahlWert(const boost::any& wert) {
    // any_cast matches the stored type exactly and never widens an int to long, so both types are
    // tried. A value that is neither, or is empty, ends in boost::bad_any_cast from the cast
    // below.
    if (const int* i = boost::any_cast<int>(&wert)) {
        return *i;
    }
    return static_cast<int>(boost::any_cast<long>(wert));
}

// The field types that pruefeWert leaves unchecked when the caller supplies no
// IDefdatenSteuernummer.
bool istSteuernummernTyp(const std::string& feldtyp) {
    return feldtyp == "Steuernummer" || feldtyp == "Laenderkuerzel" || feldtyp == "Bundesfinanzamtsnummer" ||
           feldtyp == "Bundessteuernummer";
}

// getSbKz returns a reference, so its misses need a pair that outlives the call.
const std::pair<std::string, std::string>& leeresPaar() {
    static const std::pair<std::string, std::string> paar;
    return paar;
}

// A rule set has some hundred fields, all with the keys of one table: each
// starts as a copy of one empty store instead of matching the table again.
const MetaEntity& leererFeldEintrag() {
    // A copy shares the set of keys but has its own row of values, so filling a field leaves this
    // store empty.
    static const MetaEntity leer(FELD_SCHLUESSEL);
    return leer;
}

// The objects a single-value check runs with; they live as long as the check.
struct Pruefumgebung {
    Pruefumgebung(const std::string& wert, const RtExternalIdentifier& feld, const KonvertierungsInformation& info,
                  const IDefdatenSteuernummer* defdaten, const IMetaDataValidierung& meta)
        : identifier(feld),
          validationLogger(&logger),
          kontext(wert, &identifier, &ergebnis, false, &info, defdaten, &validationLogger, &daten,
                  meta.isQuelldatenart(), meta.isEncodingUTF8()) {}

    // The order of the members matters: they are constructed as declared, and the later ones take
    // the addresses of the earlier ones. kontext comes last because it points to nearly all the
    // others; a copy of this struct would still point into the object it was copied from.
    RtExternalIdentifier identifier;
    LoggerImpl logger;
    ValidationLogger validationLogger;
    DatenImpl daten;
    ErgebnisFacade ergebnis;
    FormatPruefKontext kontext;
};

}  // namespace

// The extra records are kept only as a pointer and read in initIndizes, so their array has to live
// at least until then. MaxIndices and SbKz stay unset here. The datenart is asked for its encoding
// during construction, so it must be non-null and able to answer.
MetaFeld::MetaFeld(const MetaDatenartVZApp* datenart, const MetaFeldEintrag& eintrag)
    : datenart_(datenart),
      format_(nullptr),
      entity_(leererFeldEintrag()),
      anzahlZusatzEintraege_(eintrag.anzahlZusatzEintraege),
      zusatzEintraege_(eintrag.zusatzEintraege) {
    const std::string pfad = text(eintrag.pfadName);
    // The name is the last segment of the path: "/A/B/F" gives "F", and a path without a slash is
    // its own name.
    const std::string::size_type letzter = pfad.rfind('/');
    entity_.setWert(fk::KEY_Name, letzter == std::string::npos ? pfad : pfad.substr(letzter + 1));
    entity_.setWert(fk::KEY_UniqueName, text(eintrag.uniqueName));
    entity_.setWert(fk::KEY_PfadName, pfad);
    // Stored as long because initIndizes reads it back with any_cast<long>, which would throw for
    // an int.
    entity_.setWert(fk::KEY_MaxZeile, static_cast<long>(eintrag.maxZeile));
    // The store keeps the whole list for getPflichtfeldListe, while getWert reduces it to a bool
    // under the same key.
    entity_.setWert(fk::KEY_Pflichtfeld, liste<unsigned long>(eintrag.pflichtfeld, eintrag.anzahlPflichtfeld));
    entity_.setWert(fk::KEY_VordruckPflichtfeld,
                    liste<unsigned long>(eintrag.vordruckPflichtfeld, eintrag.anzahlVordruckPflichtfeld));
    entity_.setWert(fk::KEY_Validierung, eintrag.interneFeldnummer);
    entity_.setWert(fk::KEY_FormatKennzeichen, text(eintrag.formatKennzeichen));
    entity_.setWert(fk::KEY_EingefuegtKennzeichen, text(eintrag.eingefuegtKennzeichen));
    entity_.setWert(fk::KEY_Sonderdruck, text(eintrag.sonderdruck));
    entity_.setWert(fk::KEY_ErsteSeiteFeld, eintrag.ersteSeiteFeld);
    entity_.setWert(fk::KEY_VordruckZeilennummer, text(eintrag.vordruckZeilennummer));
    entity_.setWert(fk::KEY_DruckText, text(eintrag.druckText));
    entity_.setWert(fk::KEY_OberflaechenText, text(eintrag.oberflaechenText));
    entity_.setWert(fk::KEY_GlobalesFeld, eintrag.globalesFeld);
    entity_.setWert(fk::KEY_TransientField, eintrag.transientField);
    entity_.setWert(fk::KEY_ExplicitlyMandatory, eintrag.explicitlyMandatory);
    // This copies the value the datenart has now; isUtf8 asks the datenart anew on each call.
    entity_.setWert(fk::KEY_EncodingUTF8, datenart->getWert(KEY_EncodingUTF8));
    entity_.setWert(fk::KEY_IndexFieldRequired4SbKzQuery, text(eintrag.indexFieldRequired4SbKzQuery));
    entity_.setWert(fk::KEY_IndexField, eintrag.indexField);
    // With no array the key stays unset, and getSbKz then leaves the indices as they are.
    if (eintrag.sbKzRepetition1 != nullptr) {
        entity_.setWert(fk::KEY_SbKzRepetition1, liste<long>(eintrag.sbKzRepetition1, eintrag.anzahlSbKzRepetition1));
    }
    // The field owns the format. As it is created last, an exception from the steps above, after
    // which the destructor would not run, leaves no format behind.
    format_ = createFormatDefinition(eintrag.formatTyp, eintrag.formatEintrag);
}

// Only the format belongs to the field; the datenart is merely referred to. References that
// getWert returned to members of the field end here as well.
MetaFeld::~MetaFeld() {
    delete format_;
    format_ = nullptr;
    datenart_ = nullptr;
}

// Derives the highest index of each level above and including the field, then builds the table
// getSbKz searches. It writes to the store without a lock, so it must finish before other threads
// read the field.
void MetaFeld::initIndizes(const MetaDatenartVZApp* datenart) {
    const std::string& pfad = boost::any_cast<const std::string&>(entity_.getWert(fk::KEY_PfadName));
    std::vector<long> maxIndices;
    // Visits each parent path from the outside in. The search starts at 1 to pass over the leading
    // slash, so "/A/B/F" yields "/A" and "/A/B" but not the field's own path.
    for (std::string::size_type pos = pfad.find('/', 1); pos != std::string::npos; pos = pfad.find('/', pos + 1)) {
        const IMetaContainer* container = datenart->getContainerNachPfad(pfad.substr(0, pos));
        if (container != nullptr) {
            const boost::any& maxIndex = container->getWert(MetaContainerSchluessel::KEY_MaxIndex);
            // A container that is unknown or has no MaxIndex adds no level, so there can be fewer
            // levels than path segments.
            if (!maxIndex.empty()) {
                maxIndices.push_back(boost::any_cast<long>(maxIndex));
            }
        }
    }
    // The field's own rows form the last level: containers with maxima 1 and 3 and a MaxZeile of 1
    // give {1, 3, 1}.
    maxIndices.push_back(boost::any_cast<long>(entity_.getWert(fk::KEY_MaxZeile)));
    entity_.setWert(fk::KEY_MaxIndices, maxIndices);

    // One entry per extra record, keyed by a full row of indices, one for each level. Without
    // extra records the table is stored empty, which getSbKz answers with the empty pair.
    SbKzTabelle sbKz;
    for (int i = 0; zusatzEintraege_ != nullptr && i < anzahlZusatzEintraege_; ++i) {
        const MetaZusatzEintrag& zusatz = zusatzEintraege_[i];
        std::vector<long> schluessel;
        // Counts only repeatable levels, since indexMuster has no entry for the others. With
        // maxima {1, 3, 1} and a pattern starting with 2 the key becomes {1, 2, 1}.
        std::size_t naechster = 0;
        for (const long maximum : maxIndices) {
            // A level that does not repeat gets the fixed index 1, the one index getSbKz accepts
            // where the maximum is 1.
            if (maximum < 2) {
                schluessel.push_back(1);
            } else if (naechster < 5) {
                schluessel.push_back(zusatz.indexMuster[naechster++]);
            } else {
                // More repeatable levels than an extra record describes.
                schluessel.push_back(-1);
            }
        }
        // If two records lead to the same key, the later one replaces the earlier.
        sbKz[schluessel] = std::make_pair(text(zusatz.ersterText), text(zusatz.zweiterText));
    }
    entity_.setWert(fk::KEY_SbKz, sbKz);
}

// Hands out the list of numbers itself; getWert with the same key tells only whether it contains
// 0.
boost::any MetaFeld::getPflichtfeldListe() const { return entity_.getWert(fk::KEY_Pflichtfeld); }

boost::any MetaFeld::getVordruckPflichtfeldListe() const { return entity_.getWert(fk::KEY_VordruckPflichtfeld); }

const IMetaContainer* MetaFeld::getVordruckContainer() const {
    const std::string& pfad = boost::any_cast<const std::string&>(entity_.getWert(fk::KEY_PfadName));
    if (pfad.empty()) {
        return nullptr;
    }
    // The outermost container is the path up to its second slash: "/A/B/F" gives "/A". The search
    // begins at 1 because the leading slash would otherwise match and leave an empty path.
    const std::string::size_type pos = pfad.find('/', 1);
    const std::string form = pos == std::string::npos ? pfad : pfad.substr(0, pos);
    // The cast asks for exactly this pointer type; an answer of another type throws
    // boost::bad_any_cast.
    return boost::any_cast<const IMetaContainer*>(datenart_->getWertParams(KEY_MetaContainer, {boost::any(form)}));
}

const std::set<std::string>& MetaFeld::getSchluessel() const { return entity_.getSchluessel(); }

// Reads the store directly and not through getWert: berechneName calls this method inside
// call_once, and getWert would enter the same flag again.
const std::string& MetaFeld::getName() const {
    return boost::any_cast<const std::string&>(entity_.getWert(fk::KEY_Name));
}

// Asks the format directly, because getWert calls this method for format keys and would recurse
// without end.
const std::string& MetaFeld::getFeldtyp() const {
    // Serves a field without a format, or one whose format gives no text as its type; callers can
    // compare the result without a null test.
    static const std::string keinTyp;
    if (format_ == nullptr) {
        return keinTyp;
    }
    const std::string* typ = boost::any_cast<std::string>(&format_->getWert(fk::KEY_Feldtyp));
    return typ != nullptr ? *typ : keinTyp;
}

// An unset encoding counts as not UTF-8.
bool MetaFeld::isUtf8() const {
    const boost::any& wert = datenart_->getWert(KEY_EncodingUTF8);
    return !wert.empty() && boost::any_cast<bool>(wert);
}

int MetaFeld::getErgaenzungsjahr() const {
    const boost::any& vz = datenart_->getWert(KEY_VZ);
    if (!vz.empty()) {
        try {
            // The whole text must be a number: "2021" gives 2021, while "2021a" or an empty text
            // ends up at the default of 2000. Only this conversion error is caught; a value that
            // is not a std::string still throws.
            return boost::lexical_cast<int>(boost::any_cast<const std::string&>(vz));
        } catch (const boost::bad_lexical_cast&) {
        }
    }
    return 2000;
}

// An unset separator, or one not stored as a char, throws boost::bad_any_cast.
char MetaFeld::getDezimaltrenner() const { return boost::any_cast<char>(datenart_->getWert(KEY_Dezimaltrenner)); }

void MetaFeld::berechneName() const { name_ = std::string(getName()); }

void MetaFeld::berechnePflichtfeld() const { pflichtfeld_ = enthaeltNull(entity_.getWert(fk::KEY_Pflichtfeld)); }

void MetaFeld::berechneVordruckPflichtfeld() const {
    vordruckPflichtfeld_ = enthaeltNull(entity_.getWert(fk::KEY_VordruckPflichtfeld));
}

// Resolves the stored field name to the field itself. The result is kept, so the first request
// must come after the datenart knows its fields; a null pointer found earlier would remain.
void MetaFeld::berechneIndexFeld() const {
    const boost::any& name = entity_.getWert(fk::KEY_IndexFieldRequired4SbKzQuery);
    indexFeld_ = boost::any_cast<const IMetaFeld*>(datenart_->getWertParams(KEY_MetaFeld, {name}));
}

void MetaFeld::berechneKategorien() const {
    // The type test also covers a missing format, whose type is the empty text, so format_ is not
    // null inside the branch.
    if (getFeldtyp() == TYP_ENUMERATION) {
        kategorien_ = format_->getWert(fk::KEY_EnumerationCategoryValues);
    }
    // Other types and enumerations without categories get an empty KategorieWerte in place of an
    // empty boost::any, so callers can cast the answer without checking first.
    if (kategorien_.empty()) {
        kategorien_ = FormatDefinitionString::KategorieWerte();
    }
}

void MetaFeld::berechneEnumFehlertext() const {
    const auto* string = dynamic_cast<const FormatDefinitionString*>(format_);
    // If the format is not a FormatDefinitionString, the text stays an empty boost::any.
    if (string != nullptr) {
        enumFehlertext_ = string->getFehlertext(false, isUtf8());
    }
}

// Called by getWert only for the type Enumeration, which implies a format. One pass yields both
// lengths, so they share a single once flag.
void MetaFeld::berechneEnumLaengen() const {
    // An enumeration without values has neither a shortest nor a longest
    // value; 0 keeps every later length comparison well defined.
    int kuerzeste = 0;
    int laengste = 0;
    const auto* werte = boost::any_cast<std::vector<std::string>>(&format_->getWert(fk::KEY_EnumerationWerte));
    if (werte != nullptr && !werte->empty()) {
        const bool utf8 = isUtf8();
        // -1 means that no value has been measured yet; starting the minimum at 0 would keep it at
        // 0. Lengths 3, 1 and 4 give a shortest of 1 and a longest of 4.
        kuerzeste = laengste = -1;
        for (const std::string& wert : *werte) {
            // size() counts bytes, which exceeds the number of characters as soon as a UTF-8 text
            // holds one outside ASCII.
            const int laenge = utf8 ? getUtf8Laenge(wert) : static_cast<int>(wert.size());
            kuerzeste = kuerzeste < 0 ? laenge : std::min(kuerzeste, laenge);
            laengste = std::max(laengste, laenge);
        }
    }
    enumMinLaenge_ = kuerzeste;
    enumMaxLaenge_ = laengste;
}

// The static_cast relies on getWert having tested the format with dynamic_cast before it comes
// here; the same holds for the maximum.
void MetaFeld::berechneStringMinLaenge() const {
    stringMinLaenge_ = static_cast<const FormatDefinitionString*>(format_)->getMinLaenge();
}

void MetaFeld::berechneStringMaxLaenge() const {
    stringMaxLaenge_ = static_cast<const FormatDefinitionString*>(format_)->getMaxLaenge();
}

// The order of the tests decides the answer, since several keys handled first also have a raw
// value in the store. If a computation throws, its flag stays unset and the next request tries
// again; once computed, a value does not change, so its reference holds as long as the field.
const boost::any& MetaFeld::getWert(const std::string& key) const {
    // The field's own slot for this key is never filled; the separator belongs to the datenart.
    if (key == fk::KEY_DezimalTrenner) {
        return datenart_->getWert(KEY_Dezimaltrenner);
    }
    if (key == fk::KEY_Name) {
        std::call_once(nameFlag_, [this] { berechneName(); });
        return name_;
    }
    // Under this key callers receive a bool, not the list the store holds.
    if (key == fk::KEY_Pflichtfeld) {
        std::call_once(pflichtfeldFlag_, [this] { berechnePflichtfeld(); });
        return pflichtfeld_;
    }
    if (key == fk::KEY_VordruckPflichtfeld) {
        std::call_once(vordruckPflichtfeldFlag_, [this] { berechneVordruckPflichtfeld(); });
        return vordruckPflichtfeld_;
    }
    // Here the answer is a pointer to the index field, possibly null, while the store keeps that
    // field's name.
    if (key == fk::KEY_IndexFieldRequired4SbKzQuery) {
        std::call_once(indexFeldFlag_, [this] { berechneIndexFeld(); });
        return indexFeld_;
    }
    if (istFormatSchluessel(key)) {
        // Comes ahead of the tests on type and format because this key has an answer even for a
        // field without a format.
        if (key == fk::KEY_EnumerationCategoryValues) {
            std::call_once(kategorienFlag_, [this] { berechneKategorien(); });
            return kategorien_;
        }
        const std::string& typ = getFeldtyp();
        const bool laenge = key == fk::KEY_MinLaenge || key == fk::KEY_MaxLaenge;
        if (typ == TYP_ENUMERATION && key == fk::KEY_Fehlertext) {
            std::call_once(enumFehlertextFlag_, [this] { berechneEnumFehlertext(); });
            return enumFehlertext_;
        }
        // For an enumeration both lengths are measured on its values and not taken from the
        // format.
        if (typ == TYP_ENUMERATION && laenge) {
            std::call_once(enumLaengenFlag_, [this] { berechneEnumLaengen(); });
            return key == fk::KEY_MinLaenge ? enumMinLaenge_ : enumMaxLaenge_;
        }
        // The dynamic_cast establishes what the two berechneString methods assume; a "String"
        // field with another kind of format falls through to that format's own answer.
        if (typ == TYP_STRING && laenge && dynamic_cast<const FormatDefinitionString*>(format_) != nullptr) {
            if (key == fk::KEY_MinLaenge) {
                std::call_once(stringMinLaengeFlag_, [this] { berechneStringMinLaenge(); });
                return stringMinLaenge_;
            }
            std::call_once(stringMaxLaengeFlag_, [this] { berechneStringMaxLaenge(); });
            return stringMaxLaenge_;
        }
        // Without a format the type is empty, so none of the branches above applied. The remaining
        // format keys then read as unset and raise no exception.
        if (format_ == nullptr) {
            static const boost::any keinFormat;
            return keinFormat;
        }
        return format_->getWert(key);
    }
    // The store throws SchluesselNichtDefiniertException for a key outside FELD_SCHLUESSEL and
    // returns an empty value for one that is allowed but unset.
    return entity_.getWert(key);
}

// The second text of the pair; the reference points into the field's table or to the shared empty
// pair, so nothing is copied.
const std::string& MetaFeld::getKz(const std::vector<long>& indizes, const std::string& wert) const {
    return getSbKz(indizes, wert).second;
}

boost::any MetaFeld::getWertParams(const std::string& key, const std::vector<boost::any>& params) const {
    if (key == fk::KEY_WertZuordnung) {
        // A missing argument is reported with the same exception as one of the wrong type.
        if (params.empty()) {
            throw boost::bad_any_cast();
        }
        const std::string& pfad = boost::any_cast<const std::string&>(entity_.getWert(fk::KEY_PfadName));
        return datenart_->getEnumerationCategoryValues(pfad, boost::any_cast<const std::string&>(params[0]));
    }
    // The unqualified name is the constant of this class, since class scope is searched before the
    // namespace.
    if (key == KEY_Validierung) {
        return pruefeWert(params);
    }
    if (key == fk::KEY_WertTransformation) {
        return wertTransformationAbfrage(*this, params);
    }
    if (key == fk::KEY_MaxLaenge || key == fk::KEY_MinLaenge) {
        // The count is checked before the type, so a second argument is an error even for fields
        // whose length does not depend on the display.
        if (params.size() > 1) {
            throw std::runtime_error(
                "Anzahl der zusaetzlich zum Schluessel uebergebenen Parameter darf hoechstens 1 sein");
        }
        const std::string& typ = getFeldtyp();
        // The prefixes also take in "DatumBereich" and "JaNein". For other types the argument is
        // ignored and getWert gives the length.
        if (params.size() == 1 && (startsWith(typ, "Datum") || startsWith(typ, "Ja"))) {
            return displayLaenge(key, params[0]);
        }
    }
    // Keys without a rule for arguments are answered as if none had been passed.
    return getWert(key);
}

int MetaFeld::displayLaenge(const std::string& key, const boost::any& parameter) const {
    const auto* darstellung = boost::any_cast<DarstellungsInformation>(&parameter);
    if (darstellung == nullptr) {
        throw std::runtime_error("Falscher Datentyp fuer Parameter (erwartet: DarstellungsInformation).");
    }
    // Joins the caller's display form with the separator and completion year of the datenart, so
    // the length fits the text as it would be shown.
    const KonvertierungsInformation info(getDezimaltrenner(), *darstellung, getErgaenzungsjahr());
    const bool utf8 = isUtf8();
    const auto laenge = [utf8](const std::string& t) { return utf8 ? getUtf8Laenge(t) : static_cast<int>(t.size()); };
    const std::string& typ = getFeldtyp();
    const bool maximum = key == fk::KEY_MaxLaenge;
    // A "Ja" field has a single text, so its minimum and maximum are equal. "null" means that the
    // display form sets no text of its own, and the format's length applies.
    if (typ == "Ja") {
        if (info.getWertWahr() == "null") {
            return zahlWert(getWert(key));
        }
        return laenge(info.getWertWahr());
    }
    if (typ == "JaNein") {
        // Each text falls back on its own to the format's value. With "Ja" and "Nein" the lengths
        // are 2 and 4, so MaxLaenge gives 4 and MinLaenge 2.
        const int a = laenge(info.getWertWahr() == "null" ? textWert(getWert(fk::KEY_WertWahr)) : info.getWertWahr());
        const int b =
            laenge(info.getWertFalsch() == "null" ? textWert(getWert(fk::KEY_WertFalsch)) : info.getWertFalsch());
        return maximum ? std::max(a, b) : std::min(a, b);
    }
    if (typ == "DatumBereich") {
        // A range is measured from its pattern and its separator; if the format is of another
        // class, the plain length at the end is used.
        if (const auto* bereich = dynamic_cast<const FormatDefinitionDatumBereich*>(format_)) {
            return maximum ? info.getMaxLaengeDatumBereich(bereich->getMuster(), bereich->getTrenner())
                           : info.getMinLaengeDatumBereich(bereich->getMuster(), bereich->getTrenner());
        }
    } else if (const auto* datum = dynamic_cast<const FormatDefinitionDatum*>(format_)) {
        return maximum ? info.getMaxLaengeDatum(datum->getMuster()) : info.getMinLaengeDatum(datum->getMuster());
    }
    return zahlWert(getWert(key));
}

// Never returns false: an invalid value throws, a valid one gives true, and a value that could not
// be checked gives ValidType::NICHT_GEPRUEFT. Callers must look at the type of the result before
// casting it to bool.
boost::any MetaFeld::pruefeWert(const std::vector<boost::any>& params) const {
    if (params.empty()) {
        throw std::runtime_error("Unerwarteter Fehler beim Aufruf des internen Schluessels MetaFeld::KEY_Validierung.");
    }
    const std::string& wert = boost::any_cast<const std::string&>(params[0]);
    // A missing second argument counts as null. One that is present must hold exactly this pointer
    // type, or the cast throws.
    const IDefdatenSteuernummer* defdaten =
        params.size() > 1 ? boost::any_cast<const IDefdatenSteuernummer*>(params[1]) : nullptr;
    if (defdaten == nullptr && istSteuernummernTyp(getFeldtyp())) {
        return ValidType::NICHT_GEPRUEFT;
    }
    // With no format there is no rule to break, so any value passes.
    if (format_ == nullptr) {
        return true;
    }
    const std::string& pfad = boost::any_cast<const std::string&>(entity_.getWert(fk::KEY_PfadName));
    const IMetaDataValidierung& meta = *datenart_->getMetaDataValidierung();
    // The default display form is the one konvertiereInIntern uses for internal values, so the
    // value is expected in internal form here.
    const KonvertierungsInformation info(getDezimaltrenner(), DarstellungsInformation(), getErgaenzungsjahr());
    Pruefumgebung umgebung(wert, RtExternalIdentifier(pfad, 1, 1, 1), info, defdaten, meta);
    // Only the result 1 counts as invalid. The messages collected in umgebung are dropped; the
    // exception names the value and the path.
    if (format_->check(umgebung.kontext, &meta) == 1) {
        throw std::runtime_error("Der Wert '" + wert + "' ist fuer das Feld '" + pfad + "' nicht gueltig.");
    }
    return true;
}

// An empty result means there is nothing to report. The caller supplies the display form, so
// display texts can be checked as well as internal values.
std::string MetaFeld::pruefeMitMeldung(const std::string& wert, const KonvertierungsInformation& info,
                                       const IDefdatenSteuernummer* defdaten) const {
    if (format_ == nullptr) {
        return std::string();
    }
    const IMetaDataValidierung& meta = *datenart_->getMetaDataValidierung();
    Pruefumgebung umgebung(wert, RtExternalIdentifier(getName(), 1, 1, -2), info, defdaten, meta);
    // front() needs at least one entry, hence the second test. If there are several messages, only
    // the first is returned.
    if (format_->check(umgebung.kontext, &meta) == 1 && !umgebung.ergebnis.getEintraege().empty()) {
        return umgebung.ergebnis.getEintraege().front().text;
    }
    return std::string();
}

// Turns the indices into a key of the SbKz table: check them, put in the position of the index
// field's value, set the positions listed in SbKzRepetition1 to 1, then search exactly and by
// pattern. Whatever does not fit gives the empty pair.
const std::pair<std::string, std::string>& MetaFeld::getSbKz(const std::vector<long>& indizes,
                                                             const std::string& wert) const {
    const IMetaFeld* indexFeld = boost::any_cast<const IMetaFeld*>(getWert(fk::KEY_IndexFieldRequired4SbKzQuery));
    const auto* maxIndices = boost::any_cast<std::vector<long>>(&entity_.getWert(fk::KEY_MaxIndices));
    const auto* sbKz = boost::any_cast<SbKzTabelle>(&entity_.getWert(fk::KEY_SbKz));
    // Both pointers are null until initIndizes has run. The count must match as well, because the
    // loop below reads both lists with one index.
    if (maxIndices == nullptr || sbKz == nullptr || sbKz->empty() || indizes.size() != maxIndices->size()) {
        return leeresPaar();
    }
    for (std::size_t i = 0; i < indizes.size(); ++i) {
        // Indices count from 1 up to the maximum of their level, so a caller cannot pass the -1
        // that patterns use.
        if (indizes[i] < 1 || indizes[i] > (*maxIndices)[i]) {
            return leeresPaar();
        }
    }
    std::vector<long> schluessel = indizes;
    if (indexFeld != nullptr) {
        const auto* werte = boost::any_cast<std::vector<std::string>>(&indexFeld->getWert(fk::KEY_EnumerationWerte));
        // With an index field the value is what selects the record, so it must be given and must
        // be one of that field's enumeration values.
        if (wert.empty() || werte == nullptr) {
            return leeresPaar();
        }
        const auto treffer = std::find(werte->begin(), werte->end(), wert);
        if (treffer == werte->end()) {
            return leeresPaar();
        }
        // The level of the container that holds the index field.
        const int ebene = countSlashes(boost::any_cast<const std::string&>(indexFeld->getWert(fk::KEY_PfadName))) - 2;
        // For an index field at "/A/B/F" three slashes give level 1, that of "/A/B". If wert is
        // its third value, {1, 1, 1} becomes {1, 3, 1}. A level outside the key leaves it
        // unchanged.
        if (ebene >= 0 && static_cast<std::size_t>(ebene) < schluessel.size()) {
            schluessel[static_cast<std::size_t>(ebene)] = (treffer - werte->begin()) + 1;
        }
    } else if (!wert.empty()) {
        // Without an index field a value has nothing to refer to, so the query is answered as a
        // miss.
        return leeresPaar();
    }
    if (const auto* wiederholt = boost::any_cast<std::vector<long>>(&entity_.getWert(fk::KEY_SbKzRepetition1))) {
        for (const long position : *wiederholt) {
            // These positions count from 0, unlike the indices themselves. Setting an index to 1
            // makes all repetitions of that level use the record of the first.
            if (position >= 0 && static_cast<std::size_t>(position) < schluessel.size()) {
                schluessel[static_cast<std::size_t>(position)] = 1;
            }
        }
    }
    // The exact search comes first so that a record for this very index wins over one with -1.
    const auto it = sbKz->find(schluessel);
    if (it != sbKz->end()) return it->second;
    // A record's -1 stands for any index at its position (a field repeated
    // over rows has one record for all of them).
    for (const auto& eintrag : *sbKz) {
        const std::vector<long>& muster = eintrag.first;
        // The lengths are compared first, so the loop never reads past the shorter list. The
        // pattern {1, -1} fits the key {1, 4} but not {2, 4}.
        bool passt = muster.size() == schluessel.size();
        for (std::size_t i = 0; passt && i < muster.size(); ++i) {
            passt = muster[i] == -1 || muster[i] == schluessel[i];
        }
        if (passt) return eintrag.second;
    }
    return leeresPaar();
}

// Checks the value and then converts it, both with the same display form; a value that fails the
// check throws FormalUngueltigException.
std::string MetaFeld::konvertiereInIntern(const std::string& wert, const DarstellungsInformation& darstellung,
                                          bool bereitsIntern, const IDefdatenSteuernummer* defdaten) const {
    const auto* string = dynamic_cast<const FormatDefinitionString*>(format_);
    // Without a format, or with value validation switched off, the value is returned exactly as
    // given, line breaks included.
    if (format_ == nullptr || (string != nullptr && string->isNoValueValidation())) {
        return wert;
    }
    const KonvertierungsInformation info(getDezimaltrenner(), darstellung, getErgaenzungsjahr());
    // A value already in internal form is neither read nor converted as a
    // display text.
    const KonvertierungsInformation intern(getDezimaltrenner(), DarstellungsInformation(), getErgaenzungsjahr());
    // Each line break becomes one character before checking and converting, so it counts once
    // towards a length: "a\r\nb" shrinks from 4 bytes to 3.
    const std::string eingabe = wert.empty() ? wert : replaceAll(wert, "\r\n", "\n");

    std::string vorab;
    // This type is converted ahead of the check, but the result is held back until the check has
    // passed.
    if (!bereitsIntern && getFeldtyp() == "Steuernummer") {
        vorab = format_->konvertiere(eingabe, info, false, defdaten);
    }
    const std::string meldung = pruefeMitMeldung(eingabe, bereitsIntern ? intern : info, defdaten);
    if (!meldung.empty()) {
        // Quotes the value as the caller passed it, not the form with replaced line breaks.
        throw FormalUngueltigException("Der Wert '" + wert +
                                       "' ist mit der gegebenen Darstellungsinformation formal ungueltig: " + meldung);
    }
    // vorab is empty if the early conversion did not run or produced nothing; in both cases the
    // conversion below supplies the result.
    if (!vorab.empty()) {
        return vorab;
    }
    return format_->konvertiere(eingabe, bereitsIntern ? intern : info, false, defdaten);
}

}  // namespace tamrinrules_37_0
