// The renumbering of rows by an index field, over a small metadata of its
// own: the rule set of this plug-in has no index field.
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <boost/any.hpp>

#include "kavooxa2/OXADaten.h"
#include "kavooxa2/print/PrintDaten.h"
#include "tamrinrules/base/ITRValidator.h"
#include "tamrinrules/base/MetaInterfaces.h"
#include "util/BlockPool.h"

namespace kavo::oxa2 {
namespace {

using namespace tamrinrules_37_0;

// An entity answering from a map; unknown keys throw, as the real ones do.
template <typename Basis>
class Entity : public Basis {
public:
    // The set stays empty even when werte has entries, so a caller cannot list the keys here. It
    // has to ask for a key by name through getWert.
    const std::set<std::string>& getSchluessel() const override { return schluessel_; }
    const std::string& getName() const override { return name_; }
    // The result refers to the entry inside werte and is valid only while that entry stays in the
    // map. The fixture fills the maps once in its constructor and leaves them alone afterwards.
    const boost::any& getWert(const std::string& key) const override {
        const auto it = werte.find(key);
        if (it == werte.end()) throw std::runtime_error("Schluessel nicht definiert: " + key);
        return it->second;
    }
    std::map<std::string, boost::any> werte;

private:
    std::set<std::string> schluessel_;
    std::string name_;
};

class Feld : public Entity<IMetaFeld> {
public:
    // Hands out a reference, so the empty text has to be a member; a local one would be gone when
    // the caller reads it.
    const std::string& getKz(const std::vector<long>&, const std::string&) const override { return leer_.second; }
    boost::any getWertParams(const std::string& key, const std::vector<boost::any>&) const override {
        return getWert(key);
    }
    const std::pair<std::string, std::string>& getSbKz(const std::vector<long>&, const std::string&) const override {
        return leer_;
    }
    // The text comes back unchanged, so an index value such as "C" is the same in its internal
    // form and can be compared with EnumerationWerte directly.
    std::string konvertiereInIntern(const std::string& wert, const DarstellungsInformation&, bool,
                                    const IDefdatenSteuernummer*) const override {
        return wert;
    }

private:
    std::pair<std::string, std::string> leer_;
};

class Container : public Entity<IMetaContainer> {};

class Datenart : public Entity<IMetaDatenartVZApp> {
public:
    // The first parameter is the path and has to be a std::string, otherwise any_cast throws. An
    // unknown path gives a null pointer of the interface type, not an exception as getWert does.
    // Any key other than "MetaContainer" is looked up among the fields.
    boost::any getWertParams(const std::string& key, const std::vector<boost::any>& params) const override {
        const std::string name = boost::any_cast<std::string>(params.at(0));
        if (key == "MetaContainer") {
            const auto it = container.find(name);
            return static_cast<const IMetaContainer*>(it == container.end() ? nullptr : it->second);
        }
        const auto it = felder.find(name);
        return static_cast<const IMetaFeld*>(it == felder.end() ? nullptr : it->second);
    }
    std::map<std::string, const IMetaContainer*> container;
    std::map<std::string, const IMetaFeld*> felder;
};

class Validator : public ITRValidator {
public:
    explicit Validator(const IMetaDatenartVZApp* meta) : meta_(meta) {}
    void checkAll(IDaten*, const std::map<std::string, IApplikationsBed*>&, IErgebnis*, const ValidierungsModus&,
                  ILogger*) override {}
    void check(IDaten*, const std::set<const IIdentifier*>&, const std::map<std::string, IApplikationsBed*>&,
               IErgebnis*, const ValidierungsModus&, ILogger*) override {}
    const IMetaDatenartVZApp* getMetaDatenart() override { return meta_; }
    boost::any getInfo(const std::string&) const override { return boost::any(); }

private:
    // Not owned. It points at the fixture's own metadata, which lives as long as the validator
    // does.
    const IMetaDatenartVZApp* meta_;
};

// The declaration's map on the heap, or on blocks of a pool as a read one's.
class PrintDatenIndexTest : public ::testing::TestWithParam<bool> {
protected:
    PrintDatenIndexTest() {
        // The two lists run in parallel, and the position in them, counted from 1, is the target
        // row. "C" is third, so its row becomes row 3 and its shown text is "Gamma".
        index.werte = {{"PfadName", std::string("/F/Liste/idx")},
                       {"EnumerationWerte", std::vector<std::string>{"A", "B", "C"}},
                       {"EnumerationOberflaechenwerte", std::vector<std::string>{"Alpha", "Beta", "Gamma"}}};
        // boost::any gives a value back only under its exact type. The cast makes the stored type
        // a pointer to a const vector; a plain &indexFelder would be stored as a pointer to a
        // non-const one. ContainerListe, in contrast, holds the vector itself.
        liste.werte = {{"PfadName", std::string("/F/Liste")},
                       {"IndexFields", static_cast<const std::vector<const IMetaFeld*>*>(&indexFelder)},
                       {"ContainerListe", std::vector<const IMetaContainer*>{}}};
        // The form without index fields still needs an entry with an empty list, because getWert
        // throws for a key that is not there.
        formular.werte = {{"PfadName", std::string("/F")},
                          {"IndexFields", static_cast<const std::vector<const IMetaFeld*>*>(&keineFelder)},
                          {"ContainerListe", std::vector<const IMetaContainer*>{&liste}}};
        meta.werte = {{"ContainerListe", std::vector<const IMetaContainer*>{&formular}},
                      {"Feldnamen_Eindeutig", false}};
        meta.container = {{"/F", &formular}, {"/F/Liste", &liste}};
        meta.felder = {{"/F/Liste/idx", &index}};
    }

    // The row is the second of the three indices; the first and the last stay 1.
    void setze(const std::string& feld, long zeile, const std::string& wert) {
        daten.setWert(OXAIdentifier("/F/Liste/" + feld, std::vector<long>{1, zeile, 1}), wert);
    }
    std::string wert(const std::string& feld, long zeile) {
        return daten.getWert(OXAIdentifier("/F/Liste/" + feld, std::vector<long>{1, zeile, 1}));
    }

    Feld index;
    std::vector<const IMetaFeld*> indexFelder{&index};
    std::vector<const IMetaFeld*> keineFelder;
    Container liste, formular;
    Datenart meta;
    Validator validator{&meta};
    // A null pool stands for the heap variant. GetParam can be used here because the framework
    // sets the parameter before it constructs the fixture.
    OXADaten daten{"block", GetParam() ? std::make_shared<util::BlockPool>() : nullptr};
};

TEST_P(PrintDatenIndexTest, RowsMoveToThePositionOfTheirIndexValue) {
    // Row 1 goes to 3 and row 2 goes to 1, so the first row is both a source and a target. Moving
    // values one after the other without care could overwrite "drei" with "eins".
    setze("idx", 1, "C");
    setze("wert", 1, "drei");
    setze("idx", 2, "A");
    setze("wert", 2, "eins");
    // The constructor does the renumbering and changes the block behind the pointer, so the checks
    // below read daten again.
    const PrintDaten printDaten(&daten, 0, 1, &validator, nullptr, "", nullptr);
    EXPECT_EQ(4u, daten.getWerte().size());
    // The index field itself now holds the shown text instead of the raw value.
    EXPECT_EQ("Gamma", wert("idx", 3));
    EXPECT_EQ("drei", wert("wert", 3));
    EXPECT_EQ("Alpha", wert("idx", 1));
    EXPECT_EQ("eins", wert("wert", 1));
    // The raw value stays available for the fields of the row, under the identifier with the new
    // row number.
    EXPECT_EQ("C", printDaten.getIndexWerte().at(OXAIdentifier("/F/Liste/wert", std::vector<long>{1, 3, 1})));
}

TEST_P(PrintDatenIndexTest, TwoRowsWithOneIndexValueKeepTheFirst) {
    setze("idx", 1, "B");
    setze("wert", 1, "erster");
    // Both rows want position 2. The first one gets it, and the values of the second are not shown
    // there.
    setze("idx", 2, "B");
    setze("wert", 2, "zweiter");
    setze("idx", 3, "X");
    setze("wert", 3, "ohne Platz");
    const PrintDaten printDaten(&daten, 0, 1, &validator, nullptr, "", nullptr);
    EXPECT_EQ("erster", wert("wert", 2));
    EXPECT_EQ("Beta", wert("idx", 2));
    EXPECT_EQ("ohne Platz", wert("wert", 3)) << "a value outside the list keeps its row";
    // Row 1 has moved to row 2, and reading the vacated place gives an empty text.
    EXPECT_EQ("", wert("wert", 1));
}

// Bool() yields false and true, so each test runs once on the heap and once on pool blocks, with
// the variant in its name.
INSTANTIATE_TEST_SUITE_P(Speicher, PrintDatenIndexTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Bloecke" : "Heap"; });

}  // namespace
}  // namespace kavo::oxa2
