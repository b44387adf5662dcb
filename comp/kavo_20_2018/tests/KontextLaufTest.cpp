// The dispatcher bound to a real rule context over the loaded metadata: form
// instances read off the data store (the same as probing every number), the
// timing lines of the run's logger, the rules passed over by their opening
// presence test, and the refusals of the three entry points.

#include "kavo_20_2018/KontextLauf.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include <boost/date_time/posix_time/posix_time.hpp>

#include "kavo_20_2018/Meta_kavo_20_2018.h"
#include "kavo_20_2018/R_kavo_20_2018.h"
#include "kavo_20_2018/TVCheck_kavo_20_2018.h"
#include "tamrinrules/base/ValidationLogger.h"
#include "tamrinrules/core/MainValidatorController.h"
#include "tamrinrules/core/RuntimeDataStore.h"
#include "tamrinrules/formats/KonvertierungsInformation.h"
#include "tamrinrules/meta/TestSchalter.h"
#include "testsupport/RecordingErgebnis.h"
#include "testsupport/RecordingLogger.h"

namespace {

using namespace tamrinrules_37_0;
using kavo_20_2018::KontextLauf;
using kavo_20_2018::Meta_kavo_20_2018;
using kavo_20_2018::R_kavo_20_2018;
using testsupport::RecordingLogger;

// The cast from the interface pointer to the concrete class yields null if the instance is of
// another type. Lauf dereferences the result at once, so both the view and the dispatcher depend
// on it succeeding.
const Meta_kavo_20_2018* meta() { return dynamic_cast<const Meta_kavo_20_2018*>(Meta_kavo_20_2018::getInstance()); }

// One run's objects around a rule context.
struct Lauf {
    // Members are built in the order they are declared below, not in the order of this list. That
    // order is needed: modus is absent from the list and default-constructed, yet must exist
    // before daten takes it, and logger, ergebnis and daten must stand before the objects that
    // receive them. Moving a declaration can hand over an object that is not built yet.
    Lauf()
        : sicht(meta()->getMetaDataValidierung()),
          konvertierung(',', DarstellungsInformation(), 2018),
          daten(sicht, modus, konvertierung),
          validationLogger(&logger),
          kontext(&ergebnis, daten, validationLogger, modus, sicht, nullptr),
          dispatcher(meta()) {}

    // Stores one occurrence of a field under its full index vector. The text is the same "1" for
    // each field because these tests depend on which occurrences exist and not on their content. A
    // call without usb stores under -2, the number the identifiers built by hand in this file also
    // use.
    void wert(const std::string& feld, std::vector<int> indizes, int usb = -2) {
        daten.addValue(RtInternalIdentifier(feld, indizes, usb), "1", "1");
    }

    IMetaDataValidierung* sicht;
    ValidierungsModus modus;
    KonvertierungsInformation konvertierung;
    RuntimeDataStore daten;
    RecordingLogger logger;
    ValidationLogger validationLogger;
    testsupport::RecordingErgebnis ergebnis;
    MainValidatorController kontext;
    R_kavo_20_2018 dispatcher;
};

TEST(KontextLauf, InstancesFromTheDataStoreAreThoseThatProbingFinds) {
    Lauf l;
    // Stored out of order and with one instance above the highest bound asked for, so the expected
    // lists also show that the answer is ascending and cut off at the bound.
    for (int i : {7, 1, 5, 100000}) l.wert("4040102", {i, 1});  // OHG
    l.wert("4050201", {100, 1});                                // BEG
    l.wert("4031730", {1, 1}, 3);                               // EMU_B under sub-areas 3 and 1
    l.wert("4031730", {1, 1}, 1);
    l.wert("4060201", {2, 1}, 4);  // SIG_GewSt under a sub-area
    l.wert("4060201", {2, 1});
    KontextLauf lauf(l.kontext, l.dispatcher);
    struct Fall {
        const char* vordruck;
        long hoechste;
        std::vector<long> vorhanden;
    };
    // The bound is inclusive: BEG instance 100 is absent for 99 and present for 100, and OHG with
    // bound 6 drops the stored 7. EMU_B has instance 1 under two sub-areas and must list it once.
    // The forms without a stored value give an empty list.
    const Fall faelle[] = {
        {"OHG", 99999, {1, 5, 7}}, {"OHG", 6, {1, 5}},     {"BEG", 99, {}},    {"BEG", 100, {100}},
        {"EMU_B", 1, {1}},         {"SIG_GewSt", 99, {2}}, {"GewSt1A", 1, {}}, {"Vorsatzdat", 1, {}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.vordruck) + " " + std::to_string(f.hoechste));
        EXPECT_EQ(f.vorhanden, lauf.vorhandeneInstanzen(f.vordruck, f.hoechste));
        // The qualified name runs the base class's own version instead of the one in KontextLauf,
        // so both ways of finding instances are held to the same list in each case.
        EXPECT_EQ(f.vorhanden, lauf.RegelLauf::vorhandeneInstanzen(f.vordruck, f.hoechste));
    }
}

TEST(KontextLauf, TimingLinesNameTheRuleAndItsInstanceUnlessItIsOne) {
    Lauf l;
    // Trace has to be on before the walk is built, because the walk asks for it at its start and
    // would otherwise write no line at all.
    l.logger.setEnabled(RecordingLogger::Level::Trace, true);
    KontextLauf lauf(l.kontext, l.dispatcher);
    // Which rule is taken does not matter, since only its id reaches the expected text. The third
    // form group must have at least one error rule for this access to be valid.
    const kavo_20_2018::RegelEintrag& regel = *kavo_20_2018::formgruppen[2].fehler.eintraege[0];
    // Instance 1 is left out of the line, while 5 and also 0 are written in brackets, so a global
    // rule run with instance 0 stays recognisable. The helper gruppen further down relies on
    // exactly this "(0):".
    for (int instanz : {5, 1, 0}) lauf.logRegelDauer(regel, instanz, lauf.jetzt());
    const std::vector<std::string> zeilen = l.logger.getTexte(RecordingLogger::Level::Trace);
    // Stops the test here on a wrong count, because the loop below reads three elements.
    ASSERT_EQ(3u, zeilen.size());
    const std::string id = regel.id;
    const std::vector<std::string> anfang = {id + "(5): ", id + ": ", id + "(0): "};
    for (std::size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(zeilen[k]);
        EXPECT_EQ(0u, zeilen[k].find(anfang[k]));
        // The unit with its leading blank is 9 characters long. The measured number before it
        // differs from run to run and is left unchecked.
        EXPECT_EQ(" microsec", zeilen[k].substr(zeilen[k].size() - 9));
    }
}

TEST(KontextLauf, AWalkAsksForTraceOnceWhenItBegins) {
    // Trace switched on after the walk began: the walk keeps to what it was
    // told at its start, reads no clock and writes no timing line.
    Lauf l;
    // The walk is built while trace is still off; swapping this line with the next would turn the
    // test into its opposite.
    KontextLauf lauf(l.kontext, l.dispatcher);
    l.logger.setEnabled(RecordingLogger::Level::Trace, true);
    const kavo_20_2018::RegelEintrag& regel = *kavo_20_2018::formgruppen[2].fehler.eintraege[0];
    EXPECT_TRUE(lauf.jetzt().is_not_a_date_time());
    // A real start time is passed, so the absence of a line must come from the walk's own setting
    // and not from an invalid time value.
    lauf.logRegelDauer(regel, 1, boost::posix_time::microsec_clock::local_time());
    EXPECT_TRUE(l.logger.getTexte(RecordingLogger::Level::Trace).empty());
}

namespace {

// Looks a rule up by comparing ids as text, from the start of the table. The reference points into
// the table itself, so a caller may take its address for a rule list. An unknown id throws and
// carries the id as its message, which makes a misspelt rule name fail the test instead of
// checking nothing.
const kavo_20_2018::RegelEintrag& eintrag(const std::string& id) {
    for (std::size_t i = 0; i < kavo_20_2018::anzahlRegeln; ++i)
        if (id == kavo_20_2018::regelEintraege[i].id) return kavo_20_2018::regelEintraege[i];
    throw std::invalid_argument(id);
}

}  // namespace

TEST(KontextLauf, ARuleWhoseOpeningPresenceTestCannotHoldIsPassedOver) {
    // OHG_40850 opens with alleVorhanden(4044901[i,1]), OHG_40852 with
    // mindestensEinerVorhanden(4045501[i,1], 4045601[i,1], 4045701[i,1],
    // 4045801[i,1]), BEG_40943 (global, over every BEG instance) with
    // alleVorhanden(4051201[i,1], 4006201[1,1]); OHG_40822 opens with
    // alleNichtVorhanden and always runs.
    const struct {
        // Whether 4006201[1,1] is stored as well. BEG_40943 needs it at the fixed index 1,
        // whichever instance the rule is dispatched for.
        bool mit4006201;
        const char* regel;
        // 0 stands for the global run. With 4006201 stored, BEG_40943 must then run, because
        // instance 2 has 4051201; dispatched for instance 3 it is passed over, since 4051201[3,1]
        // is not there.
        long instanz;
        // True where the rule is passed over. OHG_40852 at instance 3 gives false because
        // 4045701[3,1] alone is enough for "at least one"; at instance 2 none of its four fields
        // is stored and the answer is true.
        bool findetNichts;
    } faelle[] = {
        {false, "OHG_40850", 3, false},
        {false, "OHG_40850", 4, true},
        {false, "OHG_40852", 3, false},
        {false, "OHG_40852", 2, true},
        {false, "BEG_40943", 0, true},
        {true, "BEG_40943", 0, false},
        {false, "OHG_40822", 4, false},
        // Instances on either side of 64 bits, and past every stored one.
        {false, "OHG_40850", 63, true},
        {false, "OHG_40850", 64, false},
        {false, "OHG_40850", 65, true},
        {false, "OHG_40850", 128, true},
        {false, "OHG_40850", 130, false},
        {false, "OHG_40850", 5000, true},
        {false, "OHG_40852", 130, true},
        {false, "OHG_40852", 64, false},
        // Dispatched for an instance, with a field at a fixed one.
        {false, "BEG_40943", 2, true},
        {true, "BEG_40943", 2, false},
        {true, "BEG_40943", 3, true},
        {true, "BEG_40943", 700, true},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(std::string(f.regel) + " " + std::to_string(f.instanz) + (f.mit4006201 ? " mit 4006201" : ""));
        // Each case gets a fresh context and walk, so that no answer remembered from an earlier
        // case can decide a later one.
        Lauf l;
        l.wert("4044901", {3, 1});
        l.wert("4045701", {3, 1});
        l.wert("4051201", {2, 1});
        // With 4044901 at 3, 64 and 130, neighbours such as 63, 65 and 128 must still come out as
        // absent. Counted in groups of 64 from 0, the number 64 opens the second group, while 128
        // and 130 share the third with only 130 stored.
        l.wert("4044901", {64, 1});
        l.wert("4044901", {130, 1});
        l.wert("4045801", {64, 1});
        if (f.mit4006201) l.wert("4006201", {1, 1});
        KontextLauf lauf(l.kontext, l.dispatcher);
        // The first call tests the fields, a later one reads the rule's bits;
        // a list is answered as its rules are.
        const std::vector<long> instanzen(1, f.instanz);
        EXPECT_EQ(f.findetNichts, lauf.findetNichts(eintrag(f.regel), instanzen));
        EXPECT_EQ(f.findetNichts, lauf.findetNichts(eintrag(f.regel), instanzen));
        // OHG_40822 has no opening presence test, so its place in the answer is 0 in each case,
        // next to a first entry that varies.
        const kavo_20_2018::RegelEintrag* const liste[] = {&eintrag(f.regel), &eintrag("OHG_40822")};
        std::vector<char> nichts;
        // The answer has one element per rule in list order. OHG_40850 at instance 4, for example,
        // gives 1 and then 0.
        lauf.findenNichts(kavo_20_2018::RegelListe{liste, 2}, instanzen, nichts);
        EXPECT_EQ(nichts, (std::vector<char>{f.findetNichts ? char(1) : char(0), 0}));
    }
}

TEST(KontextLauf, TheGeneratedOpeningPresenceTestsNameTheirFields) {
    // A field: name, number of indices, first index (0 the dispatched
    // instance). No test: a condition that opens with a disjunction, a range
    // in a template, another operator.
    using Feld = std::tuple<std::string, int, int>;
    // The flag hat says whether the rule has an opening presence test at all. Then alle tells "all
    // fields" (true) from "at least one field" (false). Where hat is false, the other two columns
    // are placeholders that are not compared.
    const struct {
        const char* regel;
        bool hat;
        bool alle;
        std::vector<Feld> felder;
    } faelle[] = {
        {"OHG_40850", true, true, {Feld{"4044901", 2, 0}}},
        {"BEG_40943", true, true, {Feld{"4051201", 2, 0}, Feld{"4006201", 2, 1}}},
        {"OHG_40852",
         true,
         false,
         {Feld{"4045501", 2, 0}, Feld{"4045601", 2, 0}, Feld{"4045701", 2, 0}, Feld{"4045801", 2, 0}}},
        {"SIG_40636", false, false, {}},
        {"GewSt_2018_40362", false, false, {}},
        {"GewSt_40277", false, false, {}},
        {"GewSt_40551", false, false, {}},
        {"OHG_40822", false, false, {}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.regel);
        const kavo_20_2018::Vorbedingung* v = eintrag(f.regel).vorbedingung;
        // Must stop the test on a mismatch: a rule expected to have no test but carrying one would
        // otherwise be compared with placeholder values.
        ASSERT_EQ(f.hat, v != nullptr);
        if (v == nullptr) continue;
        EXPECT_EQ(f.alle, v->alle);
        // The table entries are copied into tuples so that names, index counts, fixed instances
        // and their order are compared in one step. For BEG_40943 the second field must show
        // instance 1, the first 0.
        std::vector<Feld> felder;
        for (std::size_t i = 0; i < v->anzahl; ++i)
            felder.emplace_back(v->felder[i].name, v->felder[i].anzahlIndizes, v->felder[i].instanz);
        EXPECT_EQ(f.felder, felder);
    }
    // Equal fields share one number, and every number has its place.
    EXPECT_EQ(eintrag("OHG_40852").vorbedingung->felder[0].nummer, eintrag("OHG_40853").vorbedingung->felder[0].nummer);
    // Two different fields of one rule must not share a number, or one would answer for the other.
    EXPECT_NE(eintrag("OHG_40852").vorbedingung->felder[0].nummer, eintrag("OHG_40852").vorbedingung->felder[1].nummer);
    for (std::size_t i = 0; i < kavo_20_2018::anzahlRegeln; ++i) {
        const kavo_20_2018::Vorbedingung* v = kavo_20_2018::regelEintraege[i].vorbedingung;
        // A rule without a presence test ends the loop before its first step. The cast to an
        // unsigned type makes a negative number very large, so it fails the upper bound as well.
        for (std::size_t k = 0; v != nullptr && k < v->anzahl; ++k)
            EXPECT_LT(static_cast<std::size_t>(v->felder[k].nummer), kavo_20_2018::anzahlVorbedingungsFelder);
    }
}

TEST(KontextLauf, EveryRuleRunsWhenProbesAreNotAnsweredFromTheValuesTable) {
    // Switched off, under trace (every rule keeps its timing line), and with
    // a marked occurrence.
    const std::vector<long> vier(1, 4);
    {
        Lauf l;
        l.wert("4044901", {3, 1});
        KontextLauf lauf(l.kontext, l.dispatcher);
        // This is the basis for the two checks that follow: the rule really is passed over at
        // instance 4 under normal conditions. Without it their false answers would prove nothing.
        ASSERT_TRUE(lauf.findetNichts(eintrag("OHG_40850"), vier));
        // The switch is not part of the walk and has to be set back afterwards. The check in
        // between is an EXPECT, which does not leave the test on failure, so the line that
        // switches it on again is reached either way.
        testschalter::setSchnelleProben(false);
        EXPECT_FALSE(lauf.findetNichts(eintrag("OHG_40850"), vier));
        testschalter::setSchnelleProben(true);
        // The marked occurrence belongs to instance 3, while the question is about instance 4. One
        // marked occurrence is enough to make the rule run for other instances too.
        l.daten.markFaulty(RtInternalIdentifier("4044901", {3, 1}, -2));
        EXPECT_FALSE(lauf.findetNichts(eintrag("OHG_40850"), vier));
    }
    // A second context is needed because trace must be on before its walk begins. Here 4044901 is
    // not stored at all, and the rule still has to run.
    Lauf l;
    l.logger.setEnabled(RecordingLogger::Level::Trace, true);
    KontextLauf lauf(l.kontext, l.dispatcher);
    EXPECT_FALSE(lauf.findetNichts(eintrag("OHG_40850"), vier));
}

TEST(KontextLauf, AFailingRuleReportsOneEvaluationFailureAndTheNextRuleRuns) {
    // Without a check command a formal error cannot be reported: each
    // preliminary rule fails at its report, reports that once at the first
    // combination of its range, and the next rule still runs.
    Lauf l;
    l.wert("4000101", {1, 1});
    l.dispatcher.pruefeVorabRegeln(l.kontext);
    // The literal is split after the two bytes of the umlaut because a hex escape takes in all hex
    // digits that follow it, and the f of the next syllable is one.
    const std::string text =
        "Es trat ein Fehler beim Auswerten der Datenpr\xC3\xBC"
        "fung auf: Kein Pruefkommando fuer formale Fehler vorhanden";
    std::vector<std::string> gefunden;
    // Each finding becomes one line of rule, id, path, two indices and text. The access with at
    // throws if a finding carries fewer than two indices, so a shortened index vector cannot pass
    // unnoticed.
    for (const testsupport::Befund& b : l.ergebnis.getBefunde())
        gefunden.push_back(b.regel + " " + b.id + " " + b.pfad + " " + std::to_string(b.indizes.at(0)) + "," +
                           std::to_string(b.indizes.at(1)) + " " + b.text);
    // Exactly two findings in this order: the one for 4001507 shows that the failure at 4001506
    // did not end the run, and the single entry per rule shows that the failure was not repeated.
    EXPECT_EQ(
        (std::vector<std::string>{
            "/GewSt1A/Allgemeine_Angaben/vk_vk4001506_req mandatoryField /GewSt1A/Allgemeine_Angaben/4001506 1,1 " +
                text,
            "/GewSt1A/Allgemeine_Angaben/vk_vk4001507_req mandatoryField /GewSt1A/Allgemeine_Angaben/4001507 1,1 " +
                text}),
        gefunden);
}

TEST(KontextLauf, EntryPointsRefuseAnUnknownRuleKindAndAnUnknownField) {
    Lauf l;
    // The full run below uses the kinds 0, 1 and 2, so 3 is the first number past them.
    l.modus.setRegelart(3);
    try {
        l.dispatcher.pruefeRegeln(l.kontext, l.modus);
        // Without this line a call that returns normally would let the test pass.
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ("Regelart 3 wird nicht unterstuetzt.", e.what());
    }
    std::map<std::string, RtInternalIdentifier> felder;
    // The map of fields is still empty and the kind is still 3, so the refusal can only be due to
    // the kind.
    EXPECT_THROW(l.dispatcher.pruefeTeilValidierung(l.kontext, l.modus, felder), std::runtime_error);

    // A supported kind again, so that the next refusal comes from the unknown field. It is an
    // invalid_argument, which does not derive from runtime_error, and callers can tell the two
    // refusals apart by type.
    l.modus.setRegelart(2);
    felder.emplace("4999999", RtInternalIdentifier("4999999", {1, 1}, -2));
    try {
        l.dispatcher.pruefeTeilValidierung(l.kontext, l.modus, felder);
        ADD_FAILURE() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ("Feld <4999999> in Regelmenge nicht definiert", e.what());
    }
}

TEST(KontextLauf, ACheckerWithoutDispatcherRefusesToRunThroughTheRuntimeInterface) {
    Lauf l;
    kavo_20_2018::TVCheckAlle_kavo_20_2018 alle;
    // The call goes through the interface, the way the runtime reaches a checker.
    ITeilValidierungChecker& checker = alle;
    // The same arguments are used again after the dispatcher is set; the dispatcher is the only
    // difference between the refusal and the accepted call.
    EXPECT_THROW(checker.check(l.kontext, 219, {1, 1}), std::logic_error);
    // The checker receives a pointer. Being declared after l, it is destroyed first, so the
    // dispatcher outlives it.
    alle.setDispatcher(&l.dispatcher);
    EXPECT_NO_THROW(checker.check(l.kontext, 219, {1, 1}));
    EXPECT_THROW(R_kavo_20_2018(nullptr), std::invalid_argument);
}

}  // namespace

namespace {

// The rule ids of the timing lines, each with its group: "vorab", "global"
// (instance vector {0}) or the rule's form, then its kind.
std::map<std::string, int> gruppen(const RecordingLogger& logger) {
    std::map<std::string, int> out;
    for (const std::string& zeile : logger.getTexte(RecordingLogger::Level::Trace)) {
        // The id ends at the first bracket or colon: "X(5): " and "X: " both give X.
        const std::size_t ende = zeile.find_first_of("(:");
        const std::string id = zeile.substr(0, ende);
        // Only instance 0 counts as global here. A line with neither character would make compare
        // throw, so text that is not a timing line does not slip into the counts.
        const bool global = zeile.compare(ende, 4, "(0):") == 0;
        for (std::size_t i = 0; i < kavo_20_2018::anzahlRegeln; ++i) {
            const kavo_20_2018::RegelEintrag& r = kavo_20_2018::regelEintraege[i];
            if (id != r.id) continue;
            const char* art = r.art == kavo_20_2018::RegelArt::Hinweis ? " hinweis" : " fehler";
            // The kind is appended only in the second branch, because + binds tighter than the
            // conditional. The keys are therefore "vorab" alone, "global fehler" or, for instance,
            // "OHG hinweis", the same spelling the full run builds for its expected counts.
            ++out[r.art == kavo_20_2018::RegelArt::Vorab ? std::string("vorab")
                                                         : (global ? std::string("global") : r.vordruck) + art];
        }
    }
    return out;
}

// Keeps order and repeats, unlike gruppen, so the partial check can compare the exact sequence of
// rules.
std::vector<std::string> ids(const RecordingLogger& logger) {
    std::vector<std::string> out;
    for (const std::string& zeile : logger.getTexte(RecordingLogger::Level::Trace))
        out.push_back(zeile.substr(0, zeile.find_first_of("(:")));
    return out;
}

}  // namespace

TEST(KontextLauf, AFullRunRunsEveryRuleOfEachKindAndFormGroup) {
    // One instance of each form group: each list runs once, all of it.
    using Zaehler = std::map<std::string, int>;
    Zaehler fehler, hinweise;
    // An empty list gets no entry at all. The counts read from the log have keys only for groups
    // that wrote a line, and a key with 0 would make the two maps unequal.
    const auto zaehle = [](Zaehler& z, const std::string& gruppe, const kavo_20_2018::RegelListe& liste) {
        if (!liste.empty()) z[gruppe] = static_cast<int>(liste.anzahl);
    };
    // The preliminary rules go into both expectations because each run below calls them, whatever
    // its kind.
    for (Zaehler* z : {&fehler, &hinweise}) zaehle(*z, "vorab", kavo_20_2018::vorabRegeln);
    zaehle(fehler, "global fehler", kavo_20_2018::globaleFehlerRegeln);
    zaehle(hinweise, "global hinweis", kavo_20_2018::globaleHinweisRegeln);
    for (std::size_t g = 0; g < kavo_20_2018::anzahlFormgruppen; ++g) {
        const kavo_20_2018::Formgruppe& gruppe = kavo_20_2018::formgruppen[g];
        zaehle(fehler, std::string(gruppe.vordruck) + " fehler", gruppe.fehler);
        zaehle(hinweise, std::string(gruppe.vordruck) + " hinweis", gruppe.hinweise);
    }
    Zaehler alle = fehler;
    // Assigning instead of adding keeps "vorab", the one key both maps share, from being counted
    // twice.
    for (const auto& h : hinweise) alle[h.first] = h.second;
    int gezaehlt = 0;
    for (const auto& a : alle) gezaehlt += a.second;
    // Checks the expectation itself before any run: the lists together must hold as many entries
    // as the rule table.
    ASSERT_EQ(kavo_20_2018::anzahlRegeln, static_cast<std::size_t>(gezaehlt));
    const std::pair<int, Zaehler> faelle[] = {{0, fehler}, {1, hinweise}, {2, alle}};
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.first);
        Lauf l;
        // The counts are read from the timing lines, so trace is required; it also keeps rules
        // from being passed over for absent fields.
        l.logger.setEnabled(RecordingLogger::Level::Trace, true);
        l.wert("Zeitraum", {1, 1});
        l.wert("4000101", {1, 1});
        l.wert("4040102", {1, 1});
        l.wert("4050201", {1, 1});
        l.wert("4060101", {1, 1});
        l.wert("4031730", {1, 1}, 1);
        l.modus.setRegelart(fall.first);
        l.dispatcher.pruefeVorabRegeln(l.kontext);
        l.dispatcher.pruefeRegeln(l.kontext, l.modus);
        EXPECT_EQ(fall.second, gruppen(l.logger));
    }
}

TEST(KontextLauf, ThePartialCheckOfEveryFieldRunsExactlyItsRules) {
    int felderMitRegeln = 0;
    for (std::size_t n = 0; n < kavo_20_2018::anzahlFeldRegeln; ++n) {
        const kavo_20_2018::FeldRegeln& feld = kavo_20_2018::feldRegeln[n];
        std::vector<std::string> erwartet;
        // The expected sequence is preliminary rules first, then errors, then hints, each in table
        // order.
        for (const kavo_20_2018::RegelListe* liste : {&feld.vorab, &feld.fehler, &feld.hinweise})
            for (const kavo_20_2018::RegelEintrag* r : *liste) erwartet.push_back(r->id);
        if (erwartet.empty()) continue;
        ++felderMitRegeln;
        SCOPED_TRACE(feld.name);
        Lauf l;
        l.logger.setEnabled(RecordingLogger::Level::Trace, true);
        l.modus.setRegelart(2);
        std::map<std::string, RtInternalIdentifier> felder;
        // No value is stored for the field. Under trace its rules run all the same and leave their
        // lines.
        felder.emplace(feld.name, RtInternalIdentifier(feld.name, {1, 1}, -2));
        l.dispatcher.pruefeTeilValidierung(l.kontext, l.modus, felder);
        EXPECT_EQ(erwartet, ids(l.logger));
    }
    // Guards against a table without rules, for which the loop would skip each field and the test
    // would pass having checked nothing.
    EXPECT_LT(0, felderMitRegeln);
}
