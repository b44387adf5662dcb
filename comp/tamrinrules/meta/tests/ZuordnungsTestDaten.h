#pragma once

// A source and a target data kind for the assignment tests, built through
// the generated-table records, and a source data kind's assignment
// definition as the generated code of such a data kind would provide it.
//
//   source "Quelle": /QF (99 instances) /Angaben: Q_BETRAG (amount with
//     cents), Q_ZAHL (number, at most 2 places), Q_TEXT, Q_NAME (texts of
//     25), each with 9 rows
//   target "Ziel":   /ZF (99 instances) /Angaben: Z_BETRAG (amount with
//     cents), Z_GANZ (whole amount), Z_TEXT (text of 5), Z_LANG (text of 25),
//     each with 9 rows
//
// Field names are unique, so every occurrence has two indices (instance,
// row); occurrence lists name fields by their unique names.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <boost/any.hpp>

#include "tamrinrules/base/ITRValidator.h"
#include "tamrinrules/base/MetaInterfaces.h"
#include "tamrinrules/meta/MetaDatenartVZApp.h"
#include "tamrinrules/meta/ZuordnungsAbfrage.h"

namespace metatest {

using namespace tamrinrules_37_0;

// The source data kind's metadata as its definition hands it out: the data
// kind built from the source tables, answering "ZielDatenart" with the
// target and any key of `werte` with that value.
class TestQuellMetaDaten : public IMetaDatenartVZApp {
public:
    TestQuellMetaDaten(const IMetaDatenartVZApp& innen, const IMetaDatenartVZApp* ziel);

    std::map<std::string, boost::any> werte;

    const std::set<std::string>& getSchluessel() const override { return innen_.getSchluessel(); }
    const std::string& getName() const override { return innen_.getName(); }
    const boost::any& getWert(const std::string& key) const override;
    boost::any getWertParams(const std::string& key, const std::vector<boost::any>& params) const override;

private:
    const IMetaDatenartVZApp& innen_;
};

// The validator of the source data kind: reports the findings set in
// `befunde` (id, category), logs `warnung` as a warning when it is set, and
// records what it was called with (the logger only while the call runs).
class TestQuellValidator : public ITRValidator {
public:
    std::vector<std::pair<std::string, int>> befunde;
    std::string warnung;
    int aufrufe = 0;
    IDaten* daten = nullptr;
    std::size_t anzahlBedingungen = 99;
    int pruefungsart = -1;
    int regelart = -1;
    bool mitLogger = false;

    void checkAll(IDaten* daten, const std::map<std::string, IApplikationsBed*>& bedingungen, IErgebnis* ergebnis,
                  const ValidierungsModus& modus, ILogger* logger) override;
    void check(IDaten*, const std::set<const IIdentifier*>&, const std::map<std::string, IApplikationsBed*>&,
               IErgebnis*, const ValidierungsModus&, ILogger*) override {}
    const IMetaDatenartVZApp* getMetaDatenart() override { return nullptr; }
    boost::any getInfo(const std::string&) const override { return boost::any(); }
};

// The assignment definition of the test source data kind. The evaluation of
// a query is `auswertung` when set, else the result stored for its id in
// `ergebnisse` (none: an empty result, the query does not apply).
class TestQuelldatenart : public IQuelldatenartDefinition {
public:
    TestQuelldatenart();

    std::vector<std::unique_ptr<ZuordnungsAbfrage>> abfragen;
    std::map<int, AbfrageErgebnis> ergebnisse;
    std::function<AbfrageErgebnis(int, const InterneWerte&, const InterneWerte&)> auswertung;
    std::vector<int> befragt;
    const IMetaDatenartVZApp* metaDaten;
    ITRValidator* validator;

    AbfrageErgebnis werteAbfrageAus(int abfrageId, const InterneWerte* quellwerte,
                                    const InterneWerte* zielwerte) override;
    void getAbfragen(std::vector<const ZuordnungsAbfrage*>& out) override;
    const IMetaDatenartVZApp* getMetaDaten() override { return metaDaten; }
    ITRValidator* getValidator() override { return validator; }
};

// Both data kinds and a definition over them.
struct ZuordnungsUmgebung {
    ZuordnungsUmgebung();

    MetaDatenartVZApp ziel;
    MetaDatenartVZApp quelleIntern;
    TestQuellMetaDaten quelle;
    TestQuellValidator validator;
    TestQuelldatenart definition;

    // A query over the two data kinds, owned by the definition; the source
    // metadata is set. `gruppen` holds one occurrence list per source group,
    // `varianten` one target-group list per variant.
    ZuordnungsAbfrage& neueAbfrage(int id, const std::vector<std::string>& gruppen,
                                   const std::vector<std::vector<ZielGruppe>>& varianten,
                                   const std::vector<int>& wiederholungsarten, const std::vector<int>& indexPositionen,
                                   bool werteKopieren = false, const std::string& benoetigt = "",
                                   const std::string& weitere = "");
};

// A target field definition with the conversion kind NONE unless given.
ZielFeldDefinition ziel(const std::string& text, const IfCondition& bedingung = IfCondition(),
                        bool nurBeiAbweichung = false, bool fehlerIgnorieren = false,
                        int konvertierungsart = Konvertierungsart::NONE);
ZielGruppe gruppe(const std::vector<ZielFeldDefinition>& definitionen, int benutzerEntscheidet = 0);

AbfrageErgebnis ergebnis(int zielIndex, const std::map<int, std::vector<long>>& wiederholungen);

// The field tables of the source data kind (null-terminated list).
const MetaFeldEintrag* const* quellFeldtabellen();

}  // namespace metatest
