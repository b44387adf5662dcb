/*
 * Checks the framework's building blocks without a plug-in: reference counting, the factory,
 * exception texts, variable stores and their contexts, list splitting, the export of data fields
 * and the built-in variable comparison. Small local classes serve where a concrete type is needed.
 * Each test builds its own objects; the count of live instances is shared, so the tests that use
 * it must bring it back to zero.
 */
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "print2/BaseObject.h"
#include "print2/DataSetService.h"
#include "print2/FormatFixationExternalClass.h"
#include "print2/FormatState.h"
#include "print2/PrintException.h"
#include "print2/Variablenvergleich.h"

namespace kavo::print2 {
namespace {

// Counts its live instances, so a test sees when the last release deletes.
class Gezaehlt : public BaseObject {
public:
    Gezaehlt() { ++lebend; }
    ~Gezaehlt() override { --lebend; }
    // Static, so it runs on from test to test: an instance left alive in one would upset the
    // expected counts of the next.
    static int lebend;
};
int Gezaehlt::lebend = 0;

// Shares only the base BaseObject with Gezaehlt, which makes it the wrong kind in the factory
// test.
class Anderes : public BaseObject {};

TEST(Print2ObjectTest, TheLastReleaseDeletesTheObject) {
    {
        BaseIntrusivePtr<Gezaehlt> erster(new Gezaehlt());
        EXPECT_EQ(1, Gezaehlt::lebend);
        {
            // The second pointer has the base type, so the last release goes through BaseObject
            // and must still reach the destructor of Gezaehlt.
            BaseIntrusivePtr<BaseObject> zweiter(erster);
            EXPECT_EQ(2, erster->getReferenceCount());
            // Gives up one of two references; zweiter keeps the object alive until the inner block
            // ends.
            erster.reset();
            EXPECT_EQ(1, Gezaehlt::lebend);
        }
        // Zero already here, because erster was emptied and has nothing left to release.
        EXPECT_EQ(0, Gezaehlt::lebend);
    }
    EXPECT_EQ(0, Gezaehlt::lebend);
}

TEST(Print2ObjectTest, TheFactoryCreatesByRegisteredName) {
    ObjectFactory factory;
    factory.registerClass("a::Gezaehlt", new ObjectAllocator<Gezaehlt>());
    factory.registerClass("a::Anderes", new ObjectAllocator<Anderes>());
    {
        BaseIntrusivePtr<Gezaehlt> objekt = factory.create<Gezaehlt>("a::Gezaehlt");
        ASSERT_TRUE(objekt);
        // The one reference is objekt's own; creation leaves no extra one behind that would keep
        // the object alive.
        EXPECT_EQ(1, objekt->getReferenceCount());
        BaseIntrusivePtr<Gezaehlt> zweites = factory.create<Gezaehlt>("a::Gezaehlt");
        // Each call makes a new instance instead of handing out a shared one.
        EXPECT_NE(objekt.get(), zweites.get());
        EXPECT_EQ(2, Gezaehlt::lebend);
    }
    EXPECT_EQ(0, Gezaehlt::lebend);
    EXPECT_FALSE(factory.create<Gezaehlt>("a::Unbekannt"));
    // An object of another kind is not handed out, and not kept alive.
    EXPECT_FALSE(factory.create<Gezaehlt>("a::Anderes"));
    // The same name works when asked for as BaseObject, so the refusal above came from the type
    // and not from a missing registration.
    EXPECT_TRUE(factory.createObject("a::Anderes"));
    EXPECT_EQ(0, Gezaehlt::lebend);
}

TEST(Print2ExceptionTest, CarriesMessagePathAndLine) {
    try {
        // Thrown as the derived type and caught by reference to the base, so message, path and
        // line must all come through there.
        throw IllegalStateException("Nachricht mit ü", "comp/x/Klasse", 42);
    } catch (const PrintException& e) {
        EXPECT_EQ("Nachricht mit ü", e.getMessage());
        EXPECT_EQ("comp/x/Klasse", e.getSourcePath());
        EXPECT_EQ(42, e.getLine());
        EXPECT_STREQ("Nachricht mit ü (comp/x/Klasse:42)", e.what());
    }
}

TEST(Print2StateTest, ReadsFallBackThroughTheContextsAndWritesStayLocal) {
    FormatState state;
    BaseIntrusivePtr<FormatStateVariables> global, block, feld;
    // The scopes are written as plain numbers in this test: 1 for the document's store, 2 for the
    // innermost context.
    ASSERT_TRUE(state.getVariables(1, global));
    EXPECT_FALSE(state.getVariables(2, block)) << "no context open yet";
    global->setStringVariable("export.meta.veranlagungszeitraum", "2018");

    state.openContext();
    ASSERT_TRUE(state.getVariables(2, block));
    block->setIntVariable("flag", 1);
    const unsigned feldId = state.openContext();
    ASSERT_TRUE(state.getVariables(2, feld));
    EXPECT_EQ(feldId, feld->getContextId());
    EXPECT_NE(block->getContextId(), feld->getContextId());

    std::string text;
    int zahl = 0;
    EXPECT_TRUE(feld->getStringVariable("export.meta.veranlagungszeitraum", text));
    EXPECT_EQ("2018", text);
    EXPECT_TRUE(feld->getIntVariable("flag", zahl));
    EXPECT_EQ(1, zahl);
    EXPECT_TRUE(feld->hasVariable("flag"));
    // hasVariable searches outward and finds flag in the block; hasOwnVariable looks at the
    // field's own store.
    EXPECT_FALSE(feld->hasOwnVariable("flag"));

    feld->setStringVariable("wert", "x");
    // Hides the document's value for reads from this context only; the read from global below must
    // still give 2018.
    feld->setStringVariable("export.meta.veranlagungszeitraum", "2017");
    EXPECT_FALSE(block->hasVariable("wert"));
    EXPECT_TRUE(global->getStringVariable("export.meta.veranlagungszeitraum", text));
    EXPECT_EQ("2018", text);

    // The parent of the field context is the block context: a reset there is
    // what the field's later siblings read.
    BaseIntrusivePtr<FormatStateVariables> eltern;
    ASSERT_TRUE(state.getParentVariables(2, eltern));
    EXPECT_EQ(block.get(), eltern.get());
    eltern->setIntVariable("flag", 0);
    state.closeContext();
    // Opens a sibling of the closed context: the same block around it, but a new and empty store.
    state.openContext();
    BaseIntrusivePtr<FormatStateVariables> geschwister;
    ASSERT_TRUE(state.getVariables(2, geschwister));
    EXPECT_TRUE(geschwister->getIntVariable("flag", zahl));
    EXPECT_EQ(0, zahl);
    EXPECT_FALSE(geschwister->hasVariable("wert")) << "the closed context's values are gone";

    // Leaves only the block open, so it has no parent context although its reads still reach the
    // document's store.
    state.closeContext();
    EXPECT_FALSE(state.getParentVariables(2, eltern)) << "the document store is no context's parent";
}

TEST(Print2StateTest, ValuesReadAcrossTheirTypes) {
    // Lives on the stack, which works because no counting pointer takes hold of it. Without an
    // enclosing store a missing name is missing at once.
    FormatStateVariables store(1, nullptr);
    store.setIntVariable("i", -7);
    // Larger than 2147483647, so it can be kept as unsigned but not read as int.
    store.setUnsignedVariable("u", 4000000000u);
    store.setStringVariable("s", "12");
    store.setStringVariable("t", "12a");
    std::string text;
    int zahl = 5;
    EXPECT_TRUE(store.getStringVariable("i", text));
    EXPECT_EQ("-7", text);
    EXPECT_TRUE(store.getIntVariable("s", zahl));
    EXPECT_EQ(12, zahl);
    // Set back to 5, so the check after the three failing reads shows that none of them wrote to
    // zahl.
    zahl = 5;
    EXPECT_FALSE(store.getIntVariable("t", zahl));
    EXPECT_FALSE(store.getIntVariable("u", zahl));
    EXPECT_FALSE(store.getIntVariable("fehlt", zahl));
    EXPECT_EQ(5, zahl);
    EXPECT_FALSE(store.getStringVariable("fehlt", text));
    // Still the text of the first read, because a missing name leaves the output alone.
    EXPECT_EQ("-7", text);
}

TEST(Print2UtilTest, SplitsListsAtTheSeparator) {
    struct Fall {
        std::string text;
        std::vector<std::string> teile;
    };
    // Covers the edges: an empty text gives no pieces, the blank after a comma goes, and an empty
    // middle piece stays.
    const Fall faelle[] = {
        {"", {}}, {"a", {"a"}}, {"4000101, 4000102", {"4000101", "4000102"}}, {"a,,b", {"a", "", "b"}}};
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.text);
        EXPECT_EQ(fall.teile, PrintUtil_splitStringX(fall.text, ","));
    }
}

// An empty evaluate is enough, as the test uses only the inherited exportDataField.
class Fixation : public FormatFixationExternalClass {
public:
    void evaluate(FormatState*, std::list<std::string>, SimplyTypedMap*, SimplyTypedMap*) override {}
};

TEST(Print2FixationTest, ExportsDataFieldsFoundByKennungOrKennzahl) {
    FormatState state;
    // Null print data give a service without fields, so the one added by hand is the only one that
    // can be found.
    BaseIntrusivePtr<DataSetServiceKAVODataImpl> service(new DataSetServiceKAVODataImpl(nullptr));
    auto* feld = new DataField();
    feld->setKennung("/GewSt1A/Allgemeine_Angaben/4001620");
    feld->setValueText("Musterstadt");
    service->addDataField(feld);
    // exportDataField reaches the service only through the state and this name, so this has to
    // come before the first export.
    state.registerService(DataSetServiceKAVODataImpl::getDataSetServiceName(), service.get());

    Fixation fixation;
    SimplyTypedMap ziel;
    std::string text;
    EXPECT_TRUE(fixation.exportDataField(&state, "4001620", &ziel, "ort", true, "in "));
    EXPECT_TRUE(ziel.getStringVariable("ort", text));
    EXPECT_EQ("in Musterstadt", text);
    EXPECT_TRUE(fixation.exportDataField(&state, "/GewSt1A/Allgemeine_Angaben/4001620", &ziel, "ganz", true, ""));
    // A Kennzahl only matches a whole last step of the path.
    EXPECT_FALSE(fixation.exportDataField(&state, "001620", &ziel, "teil", true, ""));
    EXPECT_FALSE(ziel.hasVariable("teil"));
    // Here optional is false: the result is still false, but the variable now exists with the
    // empty text. In the case before, with optional true, it was not created.
    EXPECT_FALSE(fixation.exportDataField(&state, "4001619", &ziel, "pflicht", false, ""));
    EXPECT_TRUE(ziel.getStringVariable("pflicht", text));
    EXPECT_EQ("", text);

    // Without a registered service the export fails before any field is searched, even for a name
    // that was found above.
    FormatState ohneService;
    EXPECT_FALSE(fixation.exportDataField(&ohneService, "4001620", &ziel, "ohne", true, ""));
}

TEST(Print2ConditionTest, TheVariableComparisonOfEveryFactory) {
    using formatting::finder::FormatConditionalAssignmentPredicate;
    // Nothing is registered by hand, so creating the condition by name shows that the constructor
    // put it there.
    ObjectFactory factory;
    FormatState state;
    BaseIntrusivePtr<FormatStateVariables> dokument;
    ASSERT_TRUE(state.getVariables(FormatState::SCOPE_GLOBAL, dokument));
    dokument->setStringVariable("typ", "KE");
    dokument->setStringVariable("modus", "LIVE");
    dokument->setStringVariable("leer", "");
    // With a context open, typ, modus and leer are found by falling back to the document's store,
    // while beschreibung stands in the context itself.
    state.openContext();
    BaseIntrusivePtr<FormatStateVariables> feld;
    ASSERT_TRUE(state.getVariables(FormatState::SCOPE_LOCAL, feld));
    feld->setStringVariable("beschreibung", "-");

    struct Fall {
        std::map<std::string, std::string> parameter;
        bool gilt;
    };
    // Besides plain matches the cases cover letter case ("JA"), a "negiert" that does not negate
    // ("nein"), an existing empty variable against an absent one, lists of unequal length and no
    // parameters at all.
    const std::vector<Fall> faelle = {
        {{{"variablen", "typ"}, {"werte", "KE"}}, true},
        {{{"variablen", "typ,modus"}, {"werte", "KE,LIVE"}}, true},
        {{{"variablen", "typ,modus"}, {"werte", "KE,PREVIEW"}}, false},
        {{{"variablen", "beschreibung"}, {"werte", "-"}}, true},  // the field's context
        {{{"variablen", "beschreibung"}, {"werte", "-"}, {"negiert", "JA"}}, false},
        {{{"variablen", "typ"}, {"werte", "FZD"}, {"negiert", "ja"}}, true},
        {{{"variablen", "typ"}, {"werte", "FZD"}, {"negiert", "nein"}}, false},
        {{{"variablen", "leer"}, {"werte", ""}}, true},
        // An absent variable is not the empty text.
        {{{"variablen", "fehlt"}, {"werte", ""}}, false},
        {{{"variablen", "fehlt"}, {"werte", "x"}, {"negiert", "ja"}}, true},
        {{{"variablen", "typ,modus"}, {"werte", "KE"}}, false},
        {{}, false},
    };
    for (const Fall& fall : faelle) {
        // A new condition for each case, so no parameter of an earlier one can linger.
        BaseIntrusivePtr<FormatConditionalAssignmentPredicate> bedingung =
            factory.create<FormatConditionalAssignmentPredicate>("Variablenvergleich");
        ASSERT_TRUE(bedingung);
        bedingung->setParameters(fall.parameter);
        std::string beschreibung;
        // Lists the parameters for the failure message, since the cases have no names of their
        // own.
        for (const auto& p : fall.parameter) beschreibung += p.first + "=" + p.second + " ";
        EXPECT_EQ(fall.gilt, bedingung->evaluate(&state, nullptr)) << beschreibung;
    }
    BaseIntrusivePtr<FormatConditionalAssignmentPredicate> ohneZustand =
        factory.create<FormatConditionalAssignmentPredicate>("Variablenvergleich");
    // The same parameters hold in the first case above, so only the null state can make the answer
    // false.
    ohneZustand->setParameters({{"variablen", "typ"}, {"werte", "KE"}});
    EXPECT_FALSE(ohneZustand->evaluate(nullptr, nullptr));
}

}  // namespace
}  // namespace kavo::print2
