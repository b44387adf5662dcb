#pragma once

// The interfaces through which the rule-engine runtime meets everything
// outside it, and the three small records that travel with every run.
//
// - IIdentifier, IDaten, IDatenIterator: declaration data addressed by field
//   occurrences (implemented by the plug-in frame and by the runtime itself).
// - IErgebnis: the receiver of findings; ILogger: the logging interface.
// - IApplikationsBed: a named application condition; IValidatorIntern: the
//   rule set as a run sees it.
// - IterationState, IndexMaske, ValidierungsModus: plain values.
//
// Ownership never passes through an interface unless an operation says so
// (clone, createIterator). The interfaces hold no state; the records are not
// synchronised and belong to one run at a time. Nothing here throws beyond
// allocation failures.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <boost/date_time/posix_time/ptime.hpp>

#include "tamrinrules/base/DarstellungsInformation.h"
#include "tamrinrules/base/IndexVektor.h"
#include "tamrinrules/base/SeltenerWert.h"

namespace tamrinrules_37_0 {

class IDatenIterator;
class IDefdatenSteuernummer;
class MainValidatorController;
class RtInternalIdentifier;

// One field occurrence: field name, Kennzahl or path, the index vector and
// the sub-area (USB) number, -2 when there is none.
class IIdentifier {
public:
    virtual ~IIdentifier() {}
    virtual const std::string& getPfad() const = 0;
    virtual const std::vector<int>& getIndizes() const = 0;
    virtual int getUsb() const = 0;
    // A heap copy of the same dynamic type; the caller owns it.
    virtual IIdentifier* clone() const = 0;
};

// One position of an iteration over index combinations. Entry 0 of the
// indices is the USB level, entry k the k-th index level; -6 marks the
// semantic level, whose current value is held beside the indices.
// Every rule call holds one: the semantic value, which only semantic levels
// have, costs nothing until it is set.
class IterationState {
public:
    IterationState() = default;
    IterationState(const IndexVektor& indizes, const std::string& semantischerWert) : indizes_(indizes) {
        semantischerWert_.setze(semantischerWert);
    }

    // Takes these indices and this semantic value, keeping the storage it has.
    void setze(const IndexVektor& indizes, const std::string& semantischerWert) {
        indizes_ = indizes;
        if (!semantischerWert.empty() || !semantischerWert_.empty()) semantischerWert_.setze(semantischerWert);
    }
    // The same without a semantic value.
    void setze(const IndexVektor& indizes) {
        indizes_ = indizes;
        semantischerWert_.clear();
    }

    const IndexVektor& getIndizes() const { return indizes_; }
    // The index at a level; -2 (not set) for a level the state does not have.
    int getIndex(int ebene) const;
    const std::string& getSemantischerWert() const { return semantischerWert_.get(); }
    // The index of the innermost level; -2 (not set) for a state without indices.
    int getLetzterIndex() const;
    // No indices and an empty semantic value.
    bool isLeer() const;

private:
    IndexVektor indizes_;
    SeltenerWert<std::string> semantischerWert_;
};

// The declaration data as the runtime reads it.
class IDaten {
public:
    virtual ~IDaten() {}
    // The value of an occurrence, empty when there is none.
    virtual std::string getWert(const IIdentifier& feld) const = 0;
    // A text naming the occurrence, used in messages and log lines.
    virtual std::string getXPath(const IIdentifier& feld) const = 0;
    // A new iterator over all occurrences; the caller owns it.
    virtual IDatenIterator* createIterator() const = 0;
    // Stores a value; data that cannot take values ignore the call.
    virtual void setWert(const IIdentifier& feld, const std::string& wert);
};

// A forward walk over all occurrences of an IDaten. The identifier returned
// belongs to the iterator and is valid until the next call of next().
class IDatenIterator {
public:
    virtual ~IDatenIterator() {}
    virtual bool isValid() const = 0;
    virtual void next() = 0;
    virtual const IIdentifier* getIdentifier() const = 0;
    virtual std::string getWert() const = 0;
    // The same value as a text the data hold, which keeps its place and its
    // content as long as the data are not changed (a validation run does not
    // change them), so that a run may refer to it instead of copying it; none
    // where the data keep no such text.
    virtual std::optional<std::string_view> getWertText() const { return std::nullopt; }
};

// The receiver of findings. `regel` is the rule path or "formalePruefung",
// `id` the rule number or the formal message key, `kategorie` 1 for value
// errors and 0 for omissions. The sets name the referenced occurrences; their
// pointers are only valid during the call. The runtime ignores the result.
class IErgebnis {
public:
    virtual ~IErgebnis() {}
    virtual int addHinweis(const std::string& regel, const std::string& id, const IIdentifier& feld,
                           const std::string& text, int kategorie,
                           const std::set<const IIdentifier*>& referenzierteFelder,
                           const std::set<const IIdentifier*>& zweite,
                           const std::set<const IIdentifier*>& offeneFelder) = 0;
    virtual int addFehler(const std::string& regel, const std::string& id, const IIdentifier& feld,
                          const std::string& text, int kategorie,
                          const std::set<const IIdentifier*>& referenzierteFelder,
                          const std::set<const IIdentifier*>& zweite,
                          const std::set<const IIdentifier*>& offeneFelder) = 0;
    // Findings of that category received so far, hints and errors together.
    virtual int getAnzahl(int kategorie) = 0;
};

class ILogger;

// A named application condition, evaluated by the rules through the rule
// context. Implemented outside the runtime; the evaluate operation comes
// before the destructor in this interface.
class IApplikationsBed {
public:
    virtual bool evaluate(IDaten* daten, const IIdentifier& feld, const std::set<const IIdentifier*>& angefragteFelder,
                          const std::set<const IIdentifier*>& fehlerhafteFelder, ILogger* logger) = 0;
    virtual ~IApplikationsBed() {}
};

// The logging interface. Every message is one complete line. The operations
// are const so that a logger handed over as a constant pointer can log.
class ILogger {
public:
    virtual ~ILogger() {}
    virtual void debug(const std::string& text) const = 0;
    virtual void info(const std::string& text) const = 0;
    virtual void trace(const std::string& text) const = 0;
    virtual void warn(const std::string& text) const = 0;
    virtual void error(const std::string& text) const = 0;
    virtual void fatal(const std::string& text) const = 0;
    virtual bool isDebugEnabled() const = 0;
    virtual bool isInfoEnabled() const = 0;
    virtual bool isTraceEnabled() const = 0;
    virtual bool isWarnEnabled() const = 0;
    virtual bool isErrorEnabled() const = 0;
    virtual bool isFatalEnabled() const = 0;
};

class ValidierungsModus;

// The rule set as a run sees it (implemented by the rule set's dispatcher).
// Failures are exceptions.
class IValidatorIntern {
public:
    virtual ~IValidatorIntern() {}
    // The preliminary (mandatory-field) rules.
    virtual void pruefeVorabRegeln(MainValidatorController& kontext) = 0;
    // The error rules, the hint rules or all rules, by the mode's regelart.
    virtual void pruefeRegeln(MainValidatorController& kontext, const ValidierungsModus& modus) = 0;
    // The preliminary rules and the rules of the chosen kind that concern the
    // fields of the map (field path -> occurrence).
    virtual void pruefeTeilValidierung(MainValidatorController& kontext, const ValidierungsModus& modus,
                                       const std::map<std::string, RtInternalIdentifier>& felder) = 0;
};

// The bit mask of index levels that a partial run keeps: position p stands
// for level p of a template's index vector (0 the USB level). Empty by
// default, and empty means "every level counts".
class IndexMaske {
public:
    IndexMaske();

    void assign(const IndexMaske& other);
    // At least one position / no position.
    bool isAktiv() const;
    bool isLeer() const;
    // True when the mask is empty, when the position is the last position of
    // the mask or beyond, or when the position's bit is set.
    bool isIndexGesetzt(int position) const;
    // True when the mask is empty or its last bit is set.
    bool isLetzterIndexGesetzt() const;

    // Filling the mask (the rule context prepares it for a partial run).
    // setzeAnzahl gives the mask that many positions; new positions take
    // `gesetzt`, kept positions keep their bits.
    void setzeAnzahl(std::size_t anzahl, bool gesetzt);
    // A position beyond the mask is ignored.
    void setzePosition(std::size_t position, bool gesetzt);
    std::size_t getAnzahl() const { return anzahl_; }
    // The bit itself; false beyond the mask.
    bool isBitGesetzt(std::size_t position) const;

private:
    std::vector<std::uint32_t> worte_;
    std::size_t anzahl_;
};

// The mode of a run, copied by value into the run.
//   pruefungsart: 0 formal check only, 1 full check that stops after formal
//                 errors, 2 full check (default);
//   regelart:     0 error rules, 1 hint rules, 2 all rules (default);
//   aktuellesDatumFuerTest: the date the rules treat as today (default: the
//                 local time at construction, second resolution).
// The definition data are not owned; the display information is copied.
class ValidierungsModus {
public:
    ValidierungsModus();
    ValidierungsModus(const ValidierungsModus& other);
    ValidierungsModus& operator=(const ValidierungsModus& other);
    virtual ~ValidierungsModus();

    const IDefdatenSteuernummer* getDefdatenSteuernummer() const { return defdaten_; }
    void setDefdatenSteuernummer(const IDefdatenSteuernummer* defdaten) { defdaten_ = defdaten; }
    const DarstellungsInformation& getDarstellungsInformation() const { return darstellungsInformation_; }
    void setDarstellungsInformation(const DarstellungsInformation& info) { darstellungsInformation_ = info; }
    int getPruefungsart() const { return pruefungsart_; }
    void setPruefungsart(int pruefungsart) { pruefungsart_ = pruefungsart; }
    int getRegelart() const { return regelart_; }
    void setRegelart(int regelart) { regelart_ = regelart; }
    const boost::posix_time::ptime& getAktuellesDatumFuerTest() const { return aktuellesDatumFuerTest_; }
    void setAktuellesDatumFuerTest(const boost::posix_time::ptime& datum) { aktuellesDatumFuerTest_ = datum; }

    // The XML form for the test-case record: one empty element, for example
    // <Modus pruefungsart="gesamtPruefung" regelart="ALLE" aktuellesDatumFuerTest="03.04.2018"/>
    // An unknown pruefungsart or regelart gives an empty attribute; a test
    // date that is not a real time point gives an empty date.
    std::string toXml() const;

private:
    const IDefdatenSteuernummer* defdaten_;
    DarstellungsInformation darstellungsInformation_;
    int pruefungsart_;
    int regelart_;
    boost::posix_time::ptime aktuellesDatumFuerTest_;
};

}  // namespace tamrinrules_37_0
