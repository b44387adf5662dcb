/*
 * Checks the path from a query to finished assignments. A query is expanded against source values,
 * target values and a definition, which answers with repetition values per variant; each resulting
 * instance then files its assignments in a collector. The fixture offers two routes: one drives
 * the first instance directly, so a case can choose the minimum itself, the other runs the whole
 * computation over all instances. The tests before the fixture cases cover the parts a query is
 * built from: parsed identifier lists, conditions and target tables. Results are mostly compared
 * as printed lines, so one comparison covers sources, targets, text, group and user flag.
 */
#include "tamrinrules/meta/ZuordnungsAbfrage.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <stdexcept>

#include <boost/lexical_cast.hpp>

#include "ZuordnungsFakes.h"
#include "ZuordnungsTestDaten.h"

using namespace tamrinrules_37_0;
using namespace metatest;

namespace {

// Only std::runtime_error is turned into text. Another exception type, such as std::out_of_range,
// passes through and fails the test, and a call that succeeds gives "no exception", which matches
// none of the expected messages.
std::string fehlertext(const std::function<void()>& aufruf) {
    try {
        aufruf();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "no exception";
}

// The third constructor argument is -2 throughout, the value for which beschreibe prints no
// prefix, so the expected texts can be written as plain "Q_BETRAG[1,3]".
RtInternalIdentifier iid(const std::string& pfad, int instanz, int zeile) {
    return RtInternalIdentifier(pfad, {instanz, zeile}, -2);
}

// The source and target values are handed over by address together with env.definition, so a test
// may replace them freely as long as it does so before it expands the query.
class ZuordnungsAbfrageTest : public testing::Test {
protected:
    // The assignments that one instance of a one-group query makes, without
    // filtering and summation.
    std::vector<std::string> erzeuge(int art, const std::vector<long>& werte, long minimum, bool kopieren = false,
                                     const std::string& quellGruppe = "Q_BETRAG[1,1]",
                                     const std::vector<ZielFeldDefinition>& ziele = {ziel("Z_BETRAG[1,-1]")}) {
        // The nested braces read from outside in as variants, then groups of a variant. Here there
        // is one of each, so the lists of kinds and of source groups have a single entry too.
        ZuordnungsAbfrage& abfrage = env.neueAbfrage(1, {quellGruppe}, {{gruppe(ziele)}}, {art}, {1}, kopieren);
        // The result has to be stored under the same number as the query, because the definition
        // is asked by that number. Variant 0 carries the values, and the leading 1 is the target
        // index that replaces the -1 in the default target.
        env.definition.ergebnisse[1] = ergebnis(1, {{0, werte}});
        const auto instanzen = abfrage.expandiere(&quellwerte, &zielwerte, &env.definition);
        ZuordnungsSammler sammler(&env.ziel);
        // The minimum is passed in rather than derived from the instances, which lets a case
        // pretend that another instance holds a smaller first value.
        instanzen->at(0).erzeugeZuordnungen(sammler, quellwerte, zielwerte, minimum);
        ZuordnungenHalter halter;
        // The collector gives its assignments away here, so the holder must exist first: it
        // deletes them when the method returns.
        sammler.alleZuordnungen(halter.liste);
        return beschreibe(halter.liste);
    }

    // What berechneZuordnungen makes of all instances of the query.
    std::vector<std::string> berechne(const ZuordnungsAbfrage& abfrage) {
        // Declared before the computation so that whatever has reached the list is deleted even
        // when an exception leaves this method.
        ZuordnungenHalter halter;
        const auto instanzen = abfrage.expandiere(&quellwerte, &zielwerte, &env.definition);
        // Expansion returns null when the query does not apply. The list then stays empty and the
        // caller sees an empty result, not a crash.
        if (instanzen) {
            berechneZuordnungen(*instanzen, &quellwerte, &zielwerte, halter.liste);
        }
        return beschreibe(halter.liste);
    }

    ZuordnungsUmgebung env;
    // Each row has its own amount, so the text of an assignment reveals which row was read: '3,00'
    // can only come from row 3 or from a sum.
    InterneWerte quellwerte = {
        {iid("Q_BETRAG", 1, 1), "1,00"}, {iid("Q_BETRAG", 1, 2), "2,00"}, {iid("Q_BETRAG", 1, 3), "3,00"}};
    InterneWerte zielwerte;
};

}  // namespace

TEST(ZuordnungsListenTest, OccurrenceListsParseIntoIdentifiersWithoutSubArea) {
    std::vector<RtInternalIdentifier> intern;
    parseInterneIdentifierListe("A[1,2];B[3]", intern);
    ASSERT_EQ(2u, intern.size());
    EXPECT_EQ(RtInternalIdentifier("A", {1, 2}, -2), intern[0]);
    EXPECT_EQ(RtInternalIdentifier("B", {3}, -2), intern[1]);
    // Parsing appends to the given vector instead of replacing it. An empty list is valid and adds
    // nothing, so the two identifiers from the first call must still be there.
    parseInterneIdentifierListe("", intern);
    EXPECT_EQ(2u, intern.size());

    ZuordnungenHalter halter;
    std::vector<const IIdentifier*> extern_;
    parseExterneIdentifierListe("/F/A[1,-1];B[3]", extern_);
    parseExterneIdentifierListe("", extern_);
    EXPECT_EQ("/F/A[1,-1];B[3]", beschreibe(extern_));
    // The single-identifier parser returns an object the caller must delete, hence the unique_ptr
    // around it.
    const std::unique_ptr<RtExternalIdentifier> einer(parseExternenIdentifier("C[7,8]"));
    EXPECT_EQ("C[7,8]", beschreibe(*einer));

    // The last text matters most: "A[1]" is well formed and only "B[2.5]" fails. A parser that
    // appended entry by entry would leave A behind, and the size checks after the loop would find
    // three entries instead of two.
    for (const char* falsch : {"A[1,x]", "A", "A[]", "A[1];B[2.5]"}) {
        SCOPED_TRACE(falsch);
        EXPECT_THROW(parseInterneIdentifierListe(falsch, intern), boost::bad_lexical_cast);
        EXPECT_THROW(parseExterneIdentifierListe(falsch, extern_), boost::bad_lexical_cast);
    }
    EXPECT_EQ(2u, intern.size()) << "a failing list appends nothing";
    EXPECT_EQ(2u, extern_.size());
    // The external list holds owning raw pointers, so they must be released explicitly; the
    // internal list holds values and needs nothing.
    loescheIdentifier(extern_);
}

// The operators are plain int codes, so the table below pins down their behaviour at the
// boundaries. With comparison text "100", code 0 accepts 150 but refuses 100 itself, while code 1
// accepts 100 and refuses 99,99.
TEST(IfConditionTest, ComparesTheSourceValueWithTheTextAsNumbers) {
    struct Fall {
        int op;
        const char* vergleich;
        const char* wert;
        bool erwartet;
    };
    // Values are compared as numbers with a decimal comma: "1,0" equals "1" under code 4, which a
    // text comparison would deny. Codes 6, 9 and -1 let the value through whatever the comparison
    // text is; with code 6 even "x" against an empty text passes, so neither has to be a number.
    const Fall faelle[] = {
        {0, "100", "50", false},    {0, "100", "150", true}, {0, "100", "100", false}, {1, "100", "100", true},
        {1, "100", "99,99", false}, {2, "100", "50", true},  {2, "100", "100", false}, {3, "100", "100", true},
        {4, "1,0", "1", true},      {4, "1", "2", false},    {5, "1", "1", false},     {5, "1", "2", true},
        {6, "", "x", true},         {6, "100", "50", true},  {9, "100", "50", true},   {-1, "100", "50", true},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(std::to_string(fall.op) + " " + fall.vergleich + " " + fall.wert);
        EXPECT_EQ(fall.erwartet, IfCondition(fall.op, fall.vergleich).evaluate(fall.wert));
    }
    // A default condition has code 6 and therefore accepts every value in the table above. Target
    // definitions without a condition of their own rely on this.
    const IfCondition standard;
    EXPECT_EQ(6, standard.getOperator());
    EXPECT_EQ("", standard.getVergleichsText());
    const IfCondition kopie(IfCondition(0, "7"));
    EXPECT_EQ(0, kopie.getOperator());
    EXPECT_EQ("7", kopie.getVergleichsText());
}

TEST(ZuordnungsTabellenTest, TargetGroupsEndAtTheFirstUndefinedEntry) {
    // The default-constructed entry in the middle acts as the terminator. The X entry behind it is
    // well formed but must not be read, so the group ends up with one definition out of three
    // entries.
    const ZielFeldDefinition tabelle[] = {
        ZielFeldDefinition("Z[1,-1];Y[2,2]", Konvertierung(Konvertierungsart::RUNDEN), true, true, IfCondition(0, "5"),
                           true),
        ZielFeldDefinition(), ZielFeldDefinition("X[1,1]", Konvertierung(0), false, false, IfCondition(), false)};
    // The group copies its definitions from a plain array without being told a length, so a table
    // has to end with an undefined entry. The second argument becomes the user decision flag.
    const ZielGruppe gruppe(tabelle, 1);
    ASSERT_EQ(1u, gruppe.definitionen.size());
    const ZielFeldDefinition& d = gruppe.definitionen[0];
    EXPECT_EQ((std::vector<RtInternalIdentifier>{RtInternalIdentifier("Z", {1, -1}, -2),
                                                 RtInternalIdentifier("Y", {2, 2}, -2)}),
              d.zielIdentifier);
    EXPECT_TRUE(d.definiert && d.transformationsFlag && d.fehlerIgnorieren && d.nurBeiAbweichung);
    EXPECT_EQ(Konvertierungsart::RUNDEN, d.konvertierung.getArt());
    EXPECT_EQ(0, d.bedingung.getOperator());
    EXPECT_EQ(1, gruppe.benutzerEntscheidet);

    const ZielFeldDefinition ende;
    EXPECT_FALSE(ende.definiert || ende.fehlerIgnorieren || ende.nurBeiAbweichung);
    EXPECT_TRUE(ende.zielIdentifier.empty());
    EXPECT_EQ(Konvertierungsart::NONE, ende.konvertierung.getArt());
    EXPECT_EQ(6, ende.bedingung.getOperator());

    // Both a null table and one that starts with its terminator are accepted and give a group
    // without definitions.
    EXPECT_FALSE(ZielGruppe(nullptr, 0).hatDefinitionen());
    EXPECT_FALSE(ZielGruppe(&tabelle[1], 0).hatDefinitionen());

    AbfrageErgebnis e;
    e.addWiederholung(-1, 5);
    EXPECT_TRUE(e.wiederholungen.empty()) << "variant -1 is ignored";
    // Values are kept in the order they were added, 5 before 3. The order matters later, because
    // the first value of a variant has a special role in choosing the group.
    e.addWiederholung(2, 5);
    e.addWiederholung(2, 3);
    EXPECT_EQ((std::vector<long>{5, 3}), e.wiederholungen[2]);
}

TEST_F(ZuordnungsAbfrageTest, ExpansionMakesOneInstancePerApplicableVariant) {
    ZuordnungsAbfrage& abfrage = env.neueAbfrage(
        4, {"Q_BETRAG[1,1]"},
        {{gruppe({ziel("Z_BETRAG[1,1]")})}, {gruppe({ziel("Z_GANZ[1,1]")})}, {gruppe({ziel("Z_TEXT[1,1]")})}}, {1},
        {1});
    // No result is stored for query 4 yet, so the definition reports no repetitions and the
    // expansion gives null instead of an empty list.
    EXPECT_EQ(nullptr, abfrage.expandiere(&quellwerte, &zielwerte, &env.definition))
        << "an empty evaluation: the query does not apply";
    EXPECT_EQ((std::vector<int>{4}), env.definition.befragt);
    EXPECT_TRUE(berechne(abfrage).empty());

    // Variants 0 and 2 have values and variant 1 has none, so three variants give two instances.
    // They come out in ascending variant order although 2 is listed first: instance 0 has {2} and
    // instance 1 has {3,1}.
    env.definition.ergebnisse[4] = ergebnis(7, {{2, {3, 1}}, {0, {2}}});
    const auto instanzen = abfrage.expandiere(&quellwerte, &zielwerte, &env.definition);
    ASSERT_TRUE(instanzen != nullptr);
    ASSERT_EQ(2u, instanzen->size());
    EXPECT_EQ((std::vector<long>{2}), (*instanzen)[0].getWiederholungsWerte());
    EXPECT_EQ((std::vector<long>{3, 1}), (*instanzen)[1].getWiederholungsWerte());
    EXPECT_EQ(7, (*instanzen)[1].getZielIndex());
    EXPECT_EQ(&env.ziel, (*instanzen)[0].getZielMetaDaten());
    // Only the first value of each instance counts. The candidates are 2 and 3, giving 2; the 1 in
    // second place of the other instance is ignored.
    EXPECT_EQ(2L, minimalerErsterWert(*instanzen));

    // The query has variants 0 to 2, so a result for variant 3 points outside its table and must
    // be reported, not skipped.
    env.definition.ergebnisse[4] = ergebnis(1, {{3, {1}}});
    EXPECT_THROW(abfrage.expandiere(&quellwerte, &zielwerte, &env.definition), std::out_of_range);
}

TEST_F(ZuordnungsAbfrageTest, EachRepetitionKindMakesItsAssignments) {
    struct Fall {
        const char* name;
        int art;
        std::vector<long> werte;
        long minimum;
        bool kopieren;
        std::vector<std::string> erwartet;
    };
    // For kinds 2 and 3 the minimum decides. Kind 2 always reads row 1 and, unless copying is on,
    // writes its text only for the first value and only if that equals the minimum: {1,2} with
    // minimum 1 fills group 1 and leaves group 2 empty, whereas {2,1} leaves both empty. Kind 3
    // files nothing unless its first value is the minimum. Kind 0 uses the first value, not the
    // smallest, so {3,1} reads row 3 into group 3.
    const Fall faelle[] = {
        {"kind 0 takes the first value", 0, {3, 1}, 1, false, {"Q_BETRAG[1,3] -> Z_BETRAG[1,1]='3,00' | group 3"}},
        {"kind 1 one per value",
         1,
         {1, 2},
         1,
         false,
         {"Q_BETRAG[1,1] -> Z_BETRAG[1,1]='1,00' | group 1", "Q_BETRAG[1,2] -> Z_BETRAG[1,1]='2,00' | group 2"}},
        {"kind 2 empty further repetitions",
         2,
         {1, 2},
         1,
         false,
         {"Q_BETRAG[1,1] -> Z_BETRAG[1,1]='1,00' | group 1", "Q_BETRAG[1,1] -> Z_BETRAG[1,1]='' | group 2"}},
        {"kind 2 first value not the smallest",
         2,
         {2, 1},
         1,
         false,
         {"Q_BETRAG[1,1] -> Z_BETRAG[1,1]='' | group 1", "Q_BETRAG[1,1] -> Z_BETRAG[1,1]='' | group 2"}},
        {"kind 2 copies the values",
         2,
         {2, 3},
         1,
         true,
         {"Q_BETRAG[1,1] -> Z_BETRAG[1,1]='1,00' | group 2", "Q_BETRAG[1,1] -> Z_BETRAG[1,1]='1,00' | group 3"}},
        {"kind 2 a repeated first value files nothing more",
         2,
         {1, 1},
         1,
         false,
         {"Q_BETRAG[1,1] -> Z_BETRAG[1,1]='1,00' | group 1"}},
        {"kind 3 in the instance of the smallest value",
         3,
         {2},
         2,
         false,
         {"Q_BETRAG[1,1] -> Z_BETRAG[1,1]='1,00' | group 2"}},
        {"kind 3 in another instance", 3, {2}, 1, false, {}},
        {"kind 4 sums over the values",
         4,
         {1, 2},
         1,
         false,
         {"Q_BETRAG[1,1];Q_BETRAG[1,2] -> Z_BETRAG[1,1]='3,00' | group 1"}},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        EXPECT_EQ(fall.erwartet, erzeuge(fall.art, fall.werte, fall.minimum, fall.kopieren));
    }
    // An unknown kind is an error and not an instance without assignments; the message carries the
    // number.
    EXPECT_EQ("Unbekannte Wiederholungsart 7", fehlertext([this] { erzeuge(7, {1}, 1); }));
}

TEST_F(ZuordnungsAbfrageTest, TheUserDecidesWhenTheTargetGroupSaysSo) {
    ZuordnungsAbfrage& abfrage =
        env.neueAbfrage(1, {"Q_BETRAG[1,1]"}, {{gruppe({ziel("Z_BETRAG[1,-1]")}, 1)}}, {0}, {1});
    // Target index 2 and repetition value 1 differ on purpose. The index ends up in the target
    // Z_BETRAG[1,2], the repetition value in the source row and the group number, so mixing them
    // up would show.
    env.definition.ergebnisse[1] = ergebnis(2, {{0, {1}}});
    EXPECT_EQ((std::vector<std::string>{"Q_BETRAG[1,1] -> Z_BETRAG[1,2]='1,00' | group 1 user"}), berechne(abfrage))
        << "the target index replaces -1";
}

TEST_F(ZuordnungsAbfrageTest, RepetitionValuesAreFilteredByTheSourceValues) {
    struct Fall {
        const char* name;
        std::vector<int> arten;
        InterneWerte werte;
        std::vector<long> erwartet;
    };
    // The query offers values 1, 2 and 3 each time, and the present source values thin them out.
    // With kinds {1,0}, rows 1 and 3 of Q_BETRAG leave {1,3}. With both groups of kind 0, rows 3
    // and 2 of Q_TEXT leave only 2. Once a repeated group has a value, the rows of the kind 0
    // group are ignored.
    const Fall faelle[] = {
        {"rows 1 and 3 of a repeated group",
         {1, 0},
         {{iid("Q_BETRAG", 1, 1), "1"}, {iid("Q_BETRAG", 1, 3), "3"}},
         {1, 3}},
        {"a group of kind 0 gives only its smallest value",
         {0, 0},
         {{iid("Q_TEXT", 1, 3), "a"}, {iid("Q_TEXT", 1, 2), "b"}},
         {2}},
        {"a repeated group wins over kind 0", {1, 0}, {{iid("Q_BETRAG", 1, 2), "x"}, {iid("Q_TEXT", 1, 1), "y"}}, {2}},
        {"values of other fields do not count", {1, 0}, {{iid("Q_NAME", 1, 1), "x"}}, {}},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        ZuordnungsAbfrage& abfrage =
            env.neueAbfrage(1, {"Q_BETRAG[1,1]", "Q_TEXT[1,1]"},
                            {{gruppe({ziel("Z_BETRAG[1,1]")}), gruppe({ziel("Z_LANG[1,1]")})}}, fall.arten, {1, 1});
        env.definition.ergebnisse[1] = ergebnis(1, {{0, {1, 2, 3}}});
        auto instanzen = abfrage.expandiere(&fall.werte, &zielwerte, &env.definition);
        // Filtering changes the instance in place, so it has to run before the values are read or
        // used for assignments. It may leave no values at all, as in the last case.
        instanzen->at(0).filtereWiederholungswerte(fall.werte);
        EXPECT_EQ(fall.erwartet, instanzen->at(0).getWiederholungsWerte());
    }

    // A group without target definitions takes no part.
    ZuordnungsAbfrage& ohneZiele = env.neueAbfrage(2, {"Q_BETRAG[1,1]", "Q_TEXT[1,1]"},
                                                   {{gruppe({}), gruppe({ziel("Z_LANG[1,1]")})}}, {1, 1}, {1, 1});
    env.definition.ergebnisse[2] = ergebnis(1, {{0, {1, 2, 3}}});
    // Row 1 occurs only in the group without targets and row 3 only in the other one. If the first
    // group counted, the result would be {1,3} instead of {3}.
    const InterneWerte werte = {{iid("Q_BETRAG", 1, 1), "1"}, {iid("Q_TEXT", 1, 3), "3"}};
    auto instanzen = ohneZiele.expandiere(&werte, &zielwerte, &env.definition);
    instanzen->at(0).filtereWiederholungswerte(werte);
    EXPECT_EQ((std::vector<long>{3}), instanzen->at(0).getWiederholungsWerte());
}

TEST_F(ZuordnungsAbfrageTest, TargetTextsAreJoinedCutConditionedAndTransformed) {
    struct Fall {
        const char* name;
        std::string gruppe;
        InterneWerte werte;
        ZielFeldDefinition definition;
        std::string erwartet;
    };
    // Z_TEXT takes five characters, so "abc def" becomes "abc d". In the UTF-8 case those five
    // characters need six bytes, and a cut by bytes would lose the d. The literals there are split
    // because a hex escape swallows following hex digits such as b, c or f. Joined texts are cut
    // silently, while a single value goes through the conversion and may fail unless errors are
    // ignored.
    const Fall faelle[] = {
        {"two occurrences are joined with a blank",
         "Q_TEXT[1,1];Q_NAME[1,1]",
         {{iid("Q_TEXT", 1, 1), "Hans"}, {iid("Q_NAME", 1, 1), "Meier"}},
         ziel("Z_LANG[1,1]"),
         "Hans Meier"},
        {"null and empty values are left out",
         "Q_TEXT[1,1];Q_NAME[1,1];Q_BETRAG[1,1];Q_ZAHL[1,1]",
         {{iid("Q_TEXT", 1, 1), "null"},
          {iid("Q_NAME", 1, 1), "Meier"},
          {iid("Q_BETRAG", 1, 1), ""},
          {iid("Q_ZAHL", 1, 1), "7"}},
         ziel("Z_LANG[1,1]"),
         "Meier 7"},
        {"a joined text is cut to the target length",
         "Q_TEXT[1,1];Q_NAME[1,1]",
         {{iid("Q_TEXT", 1, 1), "abc"}, {iid("Q_NAME", 1, 1), "def"}},
         ziel("Z_TEXT[1,1]"),
         "abc d"},
        {"the cut counts UTF-8 characters",
         "Q_TEXT[1,1];Q_NAME[1,1]",
         {{iid("Q_TEXT", 1, 1),
           "\xC3\xA4"
           "bc"},
          {iid("Q_NAME", 1, 1),
           "d\xC3\xA9"
           "f"}},
         ziel("Z_TEXT[1,1]"),
         "\xC3\xA4"
         "bc d"},
        {"no present value gives the empty text",
         "Q_TEXT[1,1];Q_NAME[1,1]",
         {{iid("Q_TEXT", 1, 1), "null"}},
         ziel("Z_LANG[1,1]", IfCondition(0, "100")),
         ""},
        {"a failed condition gives the empty text",
         "Q_BETRAG[1,1]",
         {{iid("Q_BETRAG", 1, 1), "50,00"}},
         ziel("Z_BETRAG[1,1]", IfCondition(0, "100")),
         ""},
        {"a passed condition keeps the value",
         "Q_BETRAG[1,1]",
         {{iid("Q_BETRAG", 1, 1), "150,00"}},
         ziel("Z_BETRAG[1,1]", IfCondition(0, "100")),
         "150,00"},
        {"a single value is transformed into the target",
         "Q_ZAHL[1,1]",
         {{iid("Q_ZAHL", 1, 1), "2,5"}},
         ziel("Z_GANZ[1,1]", IfCondition(), false, false, Konvertierungsart::RUNDEN),
         "3"},
        {"a single text is truncated by the transformation",
         "Q_TEXT[1,1]",
         {{iid("Q_TEXT", 1, 1), "abcdefg"}},
         ziel("Z_TEXT[1,1]", IfCondition(), false, false, Konvertierungsart::TRUNCATE),
         "abcde"},
        {"an ignored error gives the empty text",
         "Q_TEXT[1,1]",
         {{iid("Q_TEXT", 1, 1), "abcdefg"}},
         ziel("Z_TEXT[1,1]", IfCondition(), false, true),
         ""},
        {"an unknown target with ignored errors",
         "Q_TEXT[1,1]",
         {{iid("Q_TEXT", 1, 1), "abc"}},
         ziel("Z_FEHLT[1,1]", IfCondition(), false, true),
         ""},
    };
    // A new number per case keeps each query tied to its own stored result.
    int id = 0;
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        ++id;
        ZuordnungsAbfrage& abfrage = env.neueAbfrage(id, {fall.gruppe}, {{gruppe({fall.definition})}}, {0}, {1});
        env.definition.ergebnisse[id] = ergebnis(1, {{0, {1}}});
        quellwerte = fall.werte;
        ZuordnungsSammler sammler(&env.ziel);
        auto instanzen = abfrage.expandiere(&quellwerte, &zielwerte, &env.definition);
        instanzen->at(0).erzeugeZuordnungen(sammler, quellwerte, zielwerte, 1);
        ZuordnungenHalter halter;
        sammler.alleZuordnungen(halter.liste);
        // Even a text that ends up empty is filed as a target entry. Both sizes are asserted first
        // because the next line indexes into the lists.
        ASSERT_EQ(1u, halter.liste.size());
        ASSERT_EQ(1u, getZieleinheit(halter.liste[0]).size());
        EXPECT_EQ(fall.erwartet, getZieleinheit(halter.liste[0])[0].second);
    }
}

TEST_F(ZuordnungsAbfrageTest, ErrorsOfTheValueComputationLeaveTheQueryCall) {
    quellwerte = {{iid("Q_TEXT", 1, 1), "abcdefg"}, {iid("Q_BETRAG", 1, 1), "1,00"}};
    // The first group's assignment is made before the second group fails.
    ZuordnungsAbfrage& abfrage = env.neueAbfrage(
        1, {"Q_BETRAG[1,1]", "Q_TEXT[1,1]"},
        {{gruppe({ziel("Z_BETRAG[1,1]")}), gruppe({ziel("Z_LANG[1,1]"), ziel("Z_TEXT[1,1]")})}}, {0, 0}, {1, 1});
    env.definition.ergebnisse[1] = ergebnis(1, {{0, {1}}});
    EXPECT_EQ("Der Wert 'abcdefg' ist fuer das Zielfeld '/ZF/Angaben/Z_TEXT' nicht gueltig.",
              fehlertext([&] { berechne(abfrage); }));

    // The source field is looked up because a value for it is present, and the lookup finds no
    // such field.
    ZuordnungsAbfrage& unbekannt = env.neueAbfrage(2, {"Q_FEHLT[1,1]"}, {{gruppe({ziel("Z_LANG[1,1]")})}}, {1}, {1});
    env.definition.ergebnisse[2] = ergebnis(1, {{0, {1}}});
    quellwerte = {{iid("Q_FEHLT", 1, 1), "x"}};
    EXPECT_EQ("Feld Q_FEHLT unbekannt.", fehlertext([&] { berechne(unbekannt); }));

    // The bad kind stands in the second group, which has no source value at all here. It is
    // reported nevertheless, so a wrong table does not depend on the data to be noticed.
    ZuordnungsAbfrage& falscheArt =
        env.neueAbfrage(3, {"Q_BETRAG[1,1]", "Q_TEXT[1,1]"},
                        {{gruppe({ziel("Z_BETRAG[1,1]")}), gruppe({ziel("Z_LANG[1,1]")})}}, {1, 5}, {1, 1});
    env.definition.ergebnisse[3] = ergebnis(1, {{0, {1}}});
    quellwerte = {{iid("Q_BETRAG", 1, 1), "1,00"}};
    EXPECT_EQ("Unbekannte Wiederholungsart 5", fehlertext([&] { berechne(falscheArt); }));
}

TEST_F(ZuordnungsAbfrageTest, UnchangedTargetsAreSkippedWhenTheDefinitionAsks) {
    struct Fall {
        const char* name;
        InterneWerte ziele;
        InterneWerte quellen;
        std::size_t eintraege;
    };
    // A missing target value and an empty one count as the same when there is nothing to write, so
    // neither produces an entry. Writing the empty text over "xyz" is a real change and does.
    const Fall faelle[] = {
        {"the target holds the text", {{iid("Z_LANG", 1, 1), "abc"}}, {{iid("Q_TEXT", 1, 1), "abc"}}, 0},
        {"the target holds another text", {{iid("Z_LANG", 1, 1), "xyz"}}, {{iid("Q_TEXT", 1, 1), "abc"}}, 1},
        {"the target lacks the text", {}, {{iid("Q_TEXT", 1, 1), "abc"}}, 1},
        {"nothing to write and nothing there", {}, {}, 0},
        {"nothing to write and an empty target", {{iid("Z_LANG", 1, 1), ""}}, {}, 0},
        {"nothing to write over a value", {{iid("Z_LANG", 1, 1), "xyz"}}, {}, 1},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        ZuordnungsAbfrage& abfrage =
            env.neueAbfrage(1, {"Q_TEXT[1,1]"}, {{gruppe({ziel("Z_LANG[1,1]", IfCondition(), true)})}}, {0}, {1});
        env.definition.ergebnisse[1] = ergebnis(1, {{0, {1}}});
        zielwerte = fall.ziele;
        ZuordnungsSammler sammler(&env.ziel);
        auto instanzen = abfrage.expandiere(&fall.quellen, &zielwerte, &env.definition);
        instanzen->at(0).erzeugeZuordnungen(sammler, fall.quellen, zielwerte, 1);
        ZuordnungenHalter halter;
        sammler.alleZuordnungen(halter.liste);
        // The assignment itself is filed even when its only target was skipped; just its list of
        // targets is empty.
        ASSERT_EQ(1u, halter.liste.size());
        EXPECT_EQ(fall.eintraege, getZieleinheit(halter.liste[0]).size());
    }
}

TEST_F(ZuordnungsAbfrageTest, SummedGroupsOfSeveralInstancesMergeInTheSmallestGroup) {
    ZuordnungsAbfrage& abfrage = env.neueAbfrage(1, {"Q_BETRAG[1,1]", "Q_TEXT[1,1]"},
                                                 {{gruppe({ziel("Z_BETRAG[1,1]")}), gruppe({ziel("Z_LANG[1,-1]")})},
                                                  {gruppe({ziel("Z_BETRAG[1,1]")}), gruppe({ziel("Z_LANG[1,-1]")})}},
                                                 {4, 1}, {1, 1});
    // Variant 0 yields an instance with value 1 and variant 1 one with values 2 and 3. The kind 4
    // group sums 1,50 in group 1 and 2,25 + 0,25 = 2,50 in group 2, and merging both across the
    // instances gives 4,00 in group 1.
    env.definition.ergebnisse[1] = ergebnis(1, {{0, {1}}, {1, {2, 3}}});
    quellwerte = {{iid("Q_BETRAG", 1, 1), "1,50"},
                  {iid("Q_BETRAG", 1, 2), "2,25"},
                  {iid("Q_BETRAG", 1, 3), "0,25"},
                  {iid("Q_TEXT", 1, 1), "eins"}};
    std::vector<std::string> pfade;
    // Only the source path of the kind 4 group is reported. Q_TEXT has kind 1 and must not appear,
    // otherwise its assignments would be merged as sums too.
    abfrage.expandiere(&quellwerte, &zielwerte, &env.definition)->at(0).summenPfade(pfade);
    EXPECT_EQ((std::vector<std::string>{"Q_BETRAG"}), pfade);

    EXPECT_EQ((std::vector<std::string>{
                  "Q_BETRAG[1,1];Q_BETRAG[1,2];Q_BETRAG[1,3] -> Z_BETRAG[1,1]='4,00' | group 1",
                  "Q_TEXT[1,1] -> Z_LANG[1,1]='eins' | group 1",
              }),
              berechne(abfrage))
        << "group 2 lost its summand and its text assignment has no value; group 3 likewise";
}

TEST(ZuordnungsInstanzTest, MinimalFirstValueIsTheLargestIntWithoutValues) {
    std::vector<AbfrageInstanz> keine;
    // With no first value to compare, the result is INT_MAX widened to long, which is not LONG_MAX
    // on platforms where long is wider than int.
    EXPECT_EQ(static_cast<long>(INT_MAX), minimalerErsterWert(keine));
}
