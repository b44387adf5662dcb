// Census of the generated GewSt 2018 tables: the counts, names, paths and
// telling rows that the metadata model and the formal checks rely on, and the
// permitted characters of values.

#include "kavo_20_2018/GenerierteTabellen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace tamrinrules_37_0;
using kavo_20_2018::anzahlFelder;
using kavo_20_2018::containerTabelle;
using kavo_20_2018::feldTabelle;

// Streaming or constructing a std::string from a null pointer is undefined, so a null name becomes
// the visible text "<null>" and a trace can still be printed for a broken record.
std::string text(const char* s) { return s ? std::string(s) : std::string("<null>"); }

// Walks the table up to the record whose path is null, without using anzahlFelder. That makes its
// size an independent count, which the first test compares with the generated constant. The
// pointers refer to the static table itself, so they stay valid after the returned vector is gone.
std::vector<const MetaFeldEintrag*> felder() {
    std::vector<const MetaFeldEintrag*> list;
    for (const MetaFeldEintrag* f = feldTabelle; f->pfadName; ++f) list.push_back(f);
    return list;
}

// Linear search by text, giving the first record with that name or null if there is none. It is
// unambiguous because a test below requires the names to be unique across all forms.
const MetaFeldEintrag* feld(const std::string& name) {
    for (const MetaFeldEintrag* f : felder())
        if (name == f->uniqueName) return f;
    return nullptr;
}

// Paths start with a slash, so the search for the second one begins at position 1. For
// "/GewSt1A/Kuerzungen/4002801" it is found at 8 and substr(1, 7) gives "GewSt1A". Without a
// second slash the count becomes huge and substr returns the rest, so "/OHG" gives "OHG".
std::string formOf(const std::string& pfad) { return pfad.substr(1, pfad.find('/', 1) - 1); }
// Cuts at the last slash, so one level is removed:
// "/OHG/Ermittlung_des_Gewerbeertrages/Kuerzungen" gives "/OHG/Ermittlung_des_Gewerbeertrages". A
// form path such as "/OHG" gives the empty string.
std::string parentOf(const std::string& pfad) { return pfad.substr(0, pfad.rfind('/')); }

// The result is a set, so expected names can be listed in any order. Its size equals the number of
// matching records as long as the names are unique.
template <typename Pred>
std::set<std::string> namesWhere(Pred pred) {
    std::set<std::string> names;
    for (const MetaFeldEintrag* f : felder())
        if (pred(*f)) names.insert(f->uniqueName);
    return names;
}

// Both ends belong to the range. An unknown start name gives an empty set, and so does an end name
// that stands before the start; an unknown end name lets the range run to the end of the table.
// Callers therefore check the size of the result before relying on it.
std::set<std::string> kennzahlRange(const std::string& von, const std::string& bis) {
    // Consecutive records from one name to another, as the telling rows name them.
    std::set<std::string> names;
    bool inside = false;
    for (const MetaFeldEintrag* f : felder()) {
        // The flag is set before the insert and the end name is tested after it; this order is
        // what includes both the first and the last record, and lets a range of one name work.
        if (von == f->uniqueName) inside = true;
        if (inside) names.insert(f->uniqueName);
        if (bis == f->uniqueName) break;
    }
    return names;
}

TEST(GenerierteTabellen, FieldTableHolds354RecordsAndAZeroTerminatorWithTypeCode9) {
    // These two stop the test on failure, because the lines below read index 354, which is the
    // terminator only if the table has exactly 354 records before it.
    ASSERT_EQ(354u, anzahlFelder);
    ASSERT_EQ(354u, felder().size());
    const MetaFeldEintrag& t = feldTabelle[354];
    EXPECT_EQ(nullptr, t.pfadName);
    // The type code histogram further down finds no field with code 9, so this value sets the
    // terminator apart from real records in addition to its null path.
    EXPECT_EQ(9, t.formatTyp);
    EXPECT_EQ(0, t.interneFeldnummer);
    EXPECT_EQ(nullptr, t.uniqueName);
    EXPECT_EQ(nullptr, t.formatEintrag);
    EXPECT_EQ(0, t.maxZeile);
    EXPECT_EQ(0, t.anzahlZusatzEintraege);
    EXPECT_EQ(nullptr, t.zusatzEintraege);
    // The list of tables is itself closed by a null pointer. Comparing addresses shows that the
    // list refers to this very table and not to a copy with equal content.
    EXPECT_EQ(feldTabelle, kavo_20_2018::feldTabellen[0]);
    EXPECT_EQ(nullptr, kavo_20_2018::feldTabellen[1]);
}

TEST(GenerierteTabellen, RuleTableListHoldsOneTableThatIsOnlyItsTerminator) {
    EXPECT_EQ(kavo_20_2018::regelTabelle, kavo_20_2018::regelTabellen[0]);
    EXPECT_EQ(nullptr, kavo_20_2018::regelTabellen[1]);
    // The very first record already has the null path that ends a table, so a loop over the rules
    // makes no pass at all.
    EXPECT_EQ(nullptr, kavo_20_2018::regelTabelle[0].regelPfad);
}

TEST(GenerierteTabellen, FieldNIsTheNthRecordAndItsPathIsItsContainerPlusItsName) {
    // Container paths are collected first so that each field's parent can be looked up, including
    // nested sections such as those below "/OHG/Ermittlung_des_Gewerbeertrages".
    std::set<std::string> containers;
    for (const MetaContainerEintrag* c = containerTabelle; c->pfadName; ++c) containers.insert(c->pfadName);
    std::set<std::string> names;
    for (std::size_t n = 0; n < anzahlFelder; ++n) {
        const MetaFeldEintrag& f = feldTabelle[n];
        SCOPED_TRACE(text(f.uniqueName));
        // The internal number must equal the zero-based position in the table, so a record
        // inserted or moved without renumbering is reported here. The cast avoids comparing signed
        // with unsigned.
        EXPECT_EQ(static_cast<int>(n), f.interneFeldnummer);
        const std::string pfad = f.pfadName;
        EXPECT_EQ(1u, containers.count(parentOf(pfad)));
        // The last path segment must be the unique name: record 83 is "4001703" in
        // "/GewSt1A/Gewinn_aus_Gewerbebetrieb", so its path is those two joined by a slash.
        EXPECT_EQ(parentOf(pfad) + "/" + f.uniqueName, pfad);
        // insert reports false for a name already seen. Lookups by name return the first match, so
        // a repeated name would hide the later record.
        EXPECT_TRUE(names.insert(f.uniqueName).second) << "name given twice";
    }
}

TEST(GenerierteTabellen, EachSectionHoldsItsConsecutiveRunOfFieldNumbers) {
    struct Case {
        const char* container;
        // Zero-based field numbers, both inclusive.
        int von, bis;
        const char *ersterName, *letzterName;
    };
    // The ranges join without gaps, each starting one after the previous end. They also agree with
    // the counts per form below: GewSt1A runs from 21 to 189, which is 169 fields, and OHG from
    // 200 to 296, which is 97. A field added in one section shifts all the later rows.
    const Case cases[] = {
        {"/Vorsatzdat/Vorsatzdaten", 0, 13, "ordNrArt", "Bundesfinanzamtsnummer"},
        {"/ESt1A/Allgemeine_Angaben", 14, 20, "0100070", "0100076"},
        {"/GewSt1A/Allgemeine_Angaben", 21, 70, "4000013", "4003205"},
        {"/GewSt1A/Unterschrift", 71, 82, "4002002", "4001620"},
        {"/GewSt1A/Gewinn_aus_Gewerbebetrieb", 83, 93, "4001703", "4004005"},
        {"/GewSt1A/Hinzurechnungen", 94, 116, "4003202", "4002701"},
        {"/GewSt1A/Gewinne_aus_Anteilen_an_bestimmten_Körperschaften", 117, 129, "4006104", "4006802"},
        {"/GewSt1A/Kuerzungen", 130, 150, "4002801", "4006103"},
        {"/GewSt1A/Gewerbeertrag", 151, 153, "4004202", "4007601"},
        {"/GewSt1A/Weitere_Angaben", 154, 170, "4004301", "4009901"},
        {"/GewSt1A/Angaben_zum_fortfuehrungsgebundenen_Gewerbeverlust", 171, 172, "4009403", "4009503"},
        {"/GewSt1A/Angaben_zur_Verlustfeststellung", 173, 189, "4021787", "4010901"},
        {"/EMU_B/Angaben_zu_den_Beteiligten", 190, 199, "4031730", "4030601"},
        {"/OHG/Angaben_zu_den_einzelnen_Sparten", 200, 212, "4040102", "4040905"},
        {"/OHG/Ermittlung_des_Gewerbeertrages", 213, 220, "4042101", "4042107"},
        {"/OHG/Ermittlung_des_Gewerbeertrages/Hinzurechnungen", 221, 238, "4042201", "4044001"},
        {"/OHG/Ermittlung_des_Gewerbeertrages/Gewinne_aus_Anteilen_an_bestimmten_Koerperschaften", 239, 240, "4044003",
         "4044004"},
        {"/OHG/Ermittlung_des_Gewerbeertrages/Kuerzungen", 241, 247, "4044101", "4044901"},
        {"/OHG/Ermittlung_des_Gewerbeertrages/Weitere_Angaben", 248, 254, "4045001", "4045403"},
        {"/OHG/Ermittlung_des_Gewerbeertrages/Korrekturen", 255, 260, "4045501", "4045901"},
        {"/OHG/Ermittlung_des_Gewerbeertrages/Gewerbeertrag_vor_Verlustabzug", 261, 268, "4046001", "4046801"},
        {"/OHG/Ermittlung_des_abziehbaren_Verlustes_und_des_Verlustvortrags", 269, 290, "4046901", "4048401"},
        {"/OHG/Fortfuehrungsgebundener_Gewerbeverlust", 291, 296, "4048501", "4049301"},
        {"/BEG/Allgemeine_Angaben", 297, 306, "4050101", "4050503"},
        {"/BEG/Angaben_zur_Ausschuettung", 307, 312, "4050601", "4051101"},
        {"/BEG/Angaben_fuer_Koerperschaften", 313, 321, "4051201", "4052001"},
        {"/BEG/Angaben_fuer_Einzelunternehmen", 322, 330, "4052101", "4052801"},
        {"/SIG_GewSt/Allgemeine_Angaben", 331, 333, "4060101", "4060201"},
        {"/SIG_GewSt/Anwendung_nach_45_Abs1_Satz1", 334, 345, "4060301", "4061301"},
        {"/SIG_GewSt/Anwendung_nach_45_Abs1_Satz2", 346, 352, "4061501", "4062201"},
        {"/SIG_GewSt/Korrekturbetrag", 353, 353, "4062301", "4062301"},
    };
    // Each row names a different container, so overlapping ranges would already fail the parent
    // check. A sum equal to the field count therefore means that no field lies outside the listed
    // sections.
    std::size_t covered = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.container);
        // The comparison is with the direct parent, so fields in a nested section do not count for
        // the outer one: "/OHG/Ermittlung_des_Gewerbeertrages" itself owns just 213 to 220, its
        // sub-sections the numbers from 221 to 268.
        for (int n = c.von; n <= c.bis; ++n) EXPECT_EQ(std::string(c.container), parentOf(feldTabelle[n].pfadName));
        EXPECT_STREQ(c.ersterName, feldTabelle[c.von].uniqueName);
        EXPECT_STREQ(c.letzterName, feldTabelle[c.bis].uniqueName);
        covered += static_cast<std::size_t>(c.bis - c.von + 1);
    }
    EXPECT_EQ(anzahlFelder, covered);
}

TEST(GenerierteTabellen, FieldsPerForm) {
    std::map<std::string, int> perForm;
    // The map starts a form at zero on first access. An unexpected form name would appear as an
    // extra key and fail the comparison of the whole maps.
    for (const MetaFeldEintrag* f : felder()) ++perForm[formOf(f->pfadName)];
    const std::map<std::string, int> expected = {{"GewSt1A", 169},   {"OHG", 97},   {"BEG", 34}, {"SIG_GewSt", 23},
                                                 {"Vorsatzdat", 14}, {"EMU_B", 10}, {"ESt1A", 7}};
    EXPECT_EQ(expected, perForm);
}

TEST(GenerierteTabellen, ContainersInTableOrderWithTheirMaximumCounts) {
    struct Case {
        const char* pfad;
        int maxIndex, maxUsb;
    };
    // Rows are compared by position, so the order counts as well as the content. Paths are
    // compared byte by byte: the section on shares in corporations is spelled with "ö" under
    // GewSt1A but with "oe" under OHG, and the two must not be made alike.
    const Case cases[] = {
        {"/Vorsatzdat", 1, -1},
        {"/Vorsatzdat/Vorsatzdaten", 0, -1},
        {"/ESt1A", 1, -1},
        {"/ESt1A/Allgemeine_Angaben", 0, -1},
        {"/GewSt1A", 1, -1},
        {"/GewSt1A/Allgemeine_Angaben", 0, -1},
        {"/GewSt1A/Unterschrift", 0, -1},
        {"/GewSt1A/Gewinn_aus_Gewerbebetrieb", 0, -1},
        {"/GewSt1A/Hinzurechnungen", 0, -1},
        {"/GewSt1A/Gewinne_aus_Anteilen_an_bestimmten_Körperschaften", 0, -1},
        {"/GewSt1A/Kuerzungen", 0, -1},
        {"/GewSt1A/Gewerbeertrag", 0, -1},
        {"/GewSt1A/Weitere_Angaben", 0, -1},
        {"/GewSt1A/Angaben_zum_fortfuehrungsgebundenen_Gewerbeverlust", 0, -1},
        {"/GewSt1A/Angaben_zur_Verlustfeststellung", 0, -1},
        {"/EMU_B", 1, 99999},
        {"/EMU_B/Beteiligter", 0, -1},
        {"/EMU_B/Angaben_zu_den_Beteiligten", 0, -1},
        {"/OHG", 99999, -1},
        {"/OHG/Angaben_zu_den_einzelnen_Sparten", 0, -1},
        {"/OHG/Ermittlung_des_Gewerbeertrages", 0, -1},
        {"/OHG/Ermittlung_des_Gewerbeertrages/Hinzurechnungen", 0, -1},
        {"/OHG/Ermittlung_des_Gewerbeertrages/Gewinne_aus_Anteilen_an_bestimmten_Koerperschaften", 0, -1},
        {"/OHG/Ermittlung_des_Gewerbeertrages/Kuerzungen", 0, -1},
        {"/OHG/Ermittlung_des_Gewerbeertrages/Weitere_Angaben", 0, -1},
        {"/OHG/Ermittlung_des_Gewerbeertrages/Korrekturen", 0, -1},
        {"/OHG/Ermittlung_des_Gewerbeertrages/Gewerbeertrag_vor_Verlustabzug", 0, -1},
        {"/OHG/Ermittlung_des_abziehbaren_Verlustes_und_des_Verlustvortrags", 0, -1},
        {"/OHG/Fortfuehrungsgebundener_Gewerbeverlust", 0, -1},
        {"/BEG", 99, -1},
        {"/BEG/Allgemeine_Angaben", 0, -1},
        {"/BEG/Angaben_zur_Ausschuettung", 0, -1},
        {"/BEG/Angaben_fuer_Koerperschaften", 0, -1},
        {"/BEG/Angaben_fuer_Einzelunternehmen", 0, -1},
        {"/SIG_GewSt", 99, -1},
        {"/SIG_GewSt/Allgemeine_Angaben", 0, -1},
        {"/SIG_GewSt/Anwendung_nach_45_Abs1_Satz1", 0, -1},
        {"/SIG_GewSt/Anwendung_nach_45_Abs1_Satz2", 0, -1},
        {"/SIG_GewSt/Korrekturbetrag", 0, -1},
    };
    // Must stop the test on a mismatch, since the loop and the terminator check after it index
    // both arrays with the fixed number 39.
    ASSERT_EQ(39u, kavo_20_2018::anzahlContainer);
    std::set<std::string> before;
    for (std::size_t i = 0; i < 39; ++i) {
        const MetaContainerEintrag& c = containerTabelle[i];
        SCOPED_TRACE(cases[i].pfad);
        EXPECT_STREQ(cases[i].pfad, c.pfadName);
        EXPECT_EQ(cases[i].maxIndex, c.maxIndex);
        EXPECT_EQ(cases[i].maxUsb, c.maxUsb);
        // Sections and forms alike carry empty strings here, not null; null is found in the
        // terminator.
        EXPECT_STREQ("", c.indexFelder);
        EXPECT_STREQ("", c.usbIndexFeld);
        const std::string pfad = c.pfadName;
        // A form path has no slash after the leading one, so "/BEG" is a form and
        // "/BEG/Allgemeine_Angaben" a section.
        const bool istFormular = pfad.find('/', 1) == std::string::npos;
        // Forms report a maximum instance count, sections none; only EMU_B has sub-areas.
        EXPECT_EQ(istFormular, c.maxIndex != 0);
        if (!istFormular) {
            EXPECT_EQ(1u, before.count(parentOf(pfad))) << "parent stands before the child";
        }
        // Added after the parent check, so the set holds earlier rows only and a child placed
        // before its parent is reported.
        before.insert(pfad);
    }
    // The end record differs from a section in every value: -1 where a section has a maximum index
    // of 0, and null where it has empty strings.
    const MetaContainerEintrag& t = containerTabelle[39];
    EXPECT_EQ(nullptr, t.pfadName);
    EXPECT_EQ(-1, t.maxIndex);
    EXPECT_EQ(nullptr, t.indexFelder);
    EXPECT_EQ(-1, t.maxUsb);
    EXPECT_EQ(nullptr, t.usbIndexFeld);
}

TEST(GenerierteTabellen, TypeCodeAndDistinctFormatRecordHistograms) {
    std::map<int, int> perCode;
    // Keyed by the address of the format record, so fields that share one record are counted once,
    // with the type code of the first field that uses it.
    std::map<const void*, int> records;
    for (const MetaFeldEintrag* f : felder()) {
        ++perCode[f->formatTyp];
        ASSERT_NE(nullptr, f->formatEintrag) << f->uniqueName;
        // emplace leaves an existing entry alone and returns it, so the stored code is that of the
        // first user. A second field with another code would make the same memory be cast to a
        // different record type, which is why sharing across codes is an error.
        auto it = records.emplace(f->formatEintrag, f->formatTyp).first;
        EXPECT_EQ(it->second, f->formatTyp) << "one record shared by two type codes: " << f->uniqueName;
    }
    // The counts add up to all 354 fields, and no field has code 3. Adding or retyping a field
    // changes this map, and possibly the one for the records as well.
    const std::map<int, int> expectedFields = {{0, 225}, {1, 80}, {2, 6}, {4, 19}, {5, 5}, {6, 14}, {7, 3}, {8, 2}};
    EXPECT_EQ(expectedFields, perCode);

    std::map<int, int> recordsPerCode;
    for (const auto& r : records) ++recordsPerCode[r.second];
    // Many fields share a record: the 80 fields with code 1 use 27 records and the 225 with code 0
    // use 11. The values add up to the 50 checked below.
    const std::map<int, int> expectedRecords = {{0, 11}, {1, 27}, {2, 2}, {4, 2}, {5, 1}, {6, 3}, {7, 3}, {8, 1}};
    EXPECT_EQ(expectedRecords, recordsPerCode);
    EXPECT_EQ(50u, records.size());
}

TEST(GenerierteTabellen, FormatMarksInsertedMarksAndLabels) {
    std::map<std::string, int> marks, inserted;
    int sameLabel = 0;
    for (const MetaFeldEintrag* f : felder()) {
        // The marks become std::string keys, so they must not be null; a field without an inserted
        // mark carries the empty string and is counted under the key "".
        ++marks[f->formatKennzeichen];
        ++inserted[f->eingefuegtKennzeichen];
        EXPECT_STREQ("", f->sonderdruck) << f->uniqueName;
        EXPECT_NE(std::string(), f->druckText) << f->uniqueName;
        // Compares the text, not the pointers. The expected 350 means that four fields have a
        // print text that differs from the text of the user interface.
        if (std::string(f->druckText) == f->oberflaechenText) ++sameLabel;
    }
    const std::map<std::string, int> expectedMarks = {{"U", 115}, {"N", 77}, {"C", 75}, {"G", 18}, {"X", 16}, {"O", 14},
                                                      {"A", 9},   {"Y", 5},  {"D", 5},  {"%", 5},  {"H", 3},  {"I", 3},
                                                      {"J", 3},   {"P", 3},  {"M", 2},  {"T", 1}};
    EXPECT_EQ(expectedMarks, marks);
    const std::map<std::string, int> expectedInserted = {{"E", 15}, {"J", 8}, {"S", 3}, {"P", 1}, {"", 327}};
    EXPECT_EQ(expectedInserted, inserted);
    EXPECT_EQ(350, sameLabel);
}

TEST(GenerierteTabellen, MandatoryAndFormMandatoryFields) {
    const std::set<std::string> pflicht = {"ordNrArt", "unterfallart", "vorgang", "Zeitraum", "AbsName", "AbsStr",
                                           "AbsOrt",   "4000101",      "4000201", "4000501",  "4001506", "4001507"};
    // Starts from the general mandatory fields and adds nine more, since a generally mandatory
    // field is also mandatory within its form: 12 + 9 = 21.
    std::set<std::string> vordruckPflicht = pflicht;
    for (const char* n :
         {"4031730", "4031710", "4040102", "4040201", "4042101", "4042107", "4050201", "4050601", "4060201"})
        vordruckPflicht.insert(n);
    ASSERT_EQ(21u, vordruckPflicht.size());

    // The flag and the count are separate members of the record, so both are checked against the
    // same set; a field with one but not the other fails one of the two lines.
    EXPECT_EQ(pflicht, namesWhere([](const MetaFeldEintrag& f) { return f.pflicht; }));
    EXPECT_EQ(pflicht, namesWhere([](const MetaFeldEintrag& f) { return f.anzahlPflichtfeld != 0; }));
    EXPECT_EQ(vordruckPflicht, namesWhere([](const MetaFeldEintrag& f) { return f.anzahlVordruckPflichtfeld != 0; }));
    for (const MetaFeldEintrag* f : felder()) {
        SCOPED_TRACE(f->uniqueName);
        if (f->anzahlPflichtfeld) {
            // Stops the test before the list is read if the count is not one. Here a mandatory
            // list holds the single entry 0, while a count of zero goes with a null pointer, so
            // code must check the count before reading the list.
            ASSERT_EQ(1, f->anzahlPflichtfeld);
            EXPECT_EQ(0UL, f->pflichtfeld[0]);
        } else {
            EXPECT_EQ(nullptr, f->pflichtfeld);
        }
        if (f->anzahlVordruckPflichtfeld) {
            ASSERT_EQ(1, f->anzahlVordruckPflichtfeld);
            EXPECT_EQ(0UL, f->vordruckPflichtfeld[0]);
        } else {
            EXPECT_EQ(nullptr, f->vordruckPflichtfeld);
        }
    }
}

TEST(GenerierteTabellen, MaximumRowCounts) {
    // Five groups of three consecutive fields each, merged into one set of 15.
    std::set<std::string> rows99;
    for (const auto& r :
         {kennzahlRange("4001402", "4001404"), kennzahlRange("4002320", "4002322"), kennzahlRange("4003020", "4003022"),
          kennzahlRange("4004320", "4004322"), kennzahlRange("4004920", "4004922")})
        rows99.insert(r.begin(), r.end());
    const std::set<std::string> rows5 = kennzahlRange("4002801", "4002806");
    // Checks the helper's results first: a misspelled or moved end name would give an empty or
    // overlong range and make the comparisons below misleading.
    ASSERT_EQ(15u, rows99.size());
    ASSERT_EQ(6u, rows5.size());

    EXPECT_EQ(rows99, namesWhere([](const MetaFeldEintrag& f) { return f.maxZeile == 99; }));
    EXPECT_EQ(rows5, namesWhere([](const MetaFeldEintrag& f) { return f.maxZeile == 5; }));
    // With the 15 and 6 fields above this makes 354, so no field has a maximum other than 1, 5 or
    // 99.
    EXPECT_EQ(333u, namesWhere([](const MetaFeldEintrag& f) { return f.maxZeile == 1; }).size());
    EXPECT_EQ(5, feld("4002801")->maxZeile);
    EXPECT_EQ(99, feld("4001402")->maxZeile);
    EXPECT_EQ(1, feld("4002807")->maxZeile);
}

TEST(GenerierteTabellen, FlagsOfTheTellingRows) {
    // The extra parentheses keep the commas inside the braces from being read as separators
    // between macro arguments.
    EXPECT_EQ((std::set<std::string>{"4001507", "4002002"}),
              namesWhere([](const MetaFeldEintrag& f) { return f.ersteSeiteFeld; }));
    EXPECT_EQ((std::set<std::string>{"Bundesfinanzamtsnummer"}),
              namesWhere([](const MetaFeldEintrag& f) { return f.transientField; }));
    EXPECT_EQ((std::set<std::string>{"4001506", "4001507"}),
              namesWhere([](const MetaFeldEintrag& f) { return f.explicitlyMandatory; }));
    // The conditions are joined by "or", so an empty result proves that each of these features is
    // unused in all records of this data kind.
    EXPECT_TRUE(namesWhere([](const MetaFeldEintrag& f) {
                    return f.globalesFeld || f.indexField || f.indexFieldRequired4SbKzQuery != nullptr ||
                           f.anzahlSbKzRepetition1 != 0 || f.sbKzRepetition1 != nullptr;
                }).empty());
    for (const MetaFeldEintrag* f : felder()) EXPECT_NE(std::string(), f->vordruckZeilennummer) << f->uniqueName;
    // Row numbers are text because they can carry a letter, as in "39a"; they cannot be sorted or
    // compared as integers.
    EXPECT_STREQ("0", feld("ordNrArt")->vordruckZeilennummer);
    EXPECT_STREQ("9", feld("4000501")->vordruckZeilennummer);
    EXPECT_STREQ("39a", feld("4003903")->vordruckZeilennummer);
}

TEST(GenerierteTabellen, SbKzRecords) {
    int fieldsWithSbKz = 0;
    for (const MetaFeldEintrag* f : felder()) {
        // A count of zero must go with a null pointer. The loop moves on here, because the checks
        // below read the first entry.
        if (f->anzahlZusatzEintraege == 0) {
            EXPECT_EQ(nullptr, f->zusatzEintraege) << f->uniqueName;
            continue;
        }
        ++fieldsWithSbKz;
        SCOPED_TRACE(f->uniqueName);
        ASSERT_EQ(1, f->anzahlZusatzEintraege);
        // Every position of the index pattern is -1 in all these entries, so none of them is tied
        // to a particular index.
        for (int i : f->zusatzEintraege[0].indexMuster) EXPECT_EQ(-1, i);
        EXPECT_NE(std::string(), f->zusatzEintraege[0].ersterText);
        EXPECT_NE(std::string(), f->zusatzEintraege[0].zweiterText);
    }
    EXPECT_EQ(98, fieldsWithSbKz);

    struct Case {
        const char *name, *erster, *zweiter;
    };
    // Three samples pin down which text comes first; the loop above only requires both to be
    // non-empty and would not notice them swapped.
    for (const Case& c : {Case{"4001420", "10", "40"}, Case{"4001703", "21", "10"}, Case{"4031730", "17", "30"}}) {
        SCOPED_TRACE(c.name);
        const MetaFeldEintrag* f = feld(c.name);
        ASSERT_NE(nullptr, f);
        ASSERT_EQ(1, f->anzahlZusatzEintraege);
        EXPECT_STREQ(c.erster, f->zusatzEintraege[0].ersterText);
        EXPECT_STREQ(c.zweiter, f->zusatzEintraege[0].zweiterText);
    }
}

TEST(GenerierteTabellen, PredefinedDateAndYesRecords) {
    // Maps a key made of minimum length, maximum length and type name to the fields that use such
    // a format, for example "11/11/IDNr" to three fields.
    std::map<std::string, std::set<std::string>> vordefiniert;
    std::set<std::string> datum;
    std::set<std::string> ja, jaNein;
    for (const MetaFeldEintrag* f : felder()) {
        if (f->formatTyp == 6) {
            // The format pointer has no type of its own, so each cast in this chain is valid only
            // under the type code tested just before it.
            auto* v = static_cast<const MetaFormatVordefiniertEintrag*>(f->formatEintrag);
            vordefiniert[std::to_string(v->minLaenge) + "/" + std::to_string(v->maxLaenge) + "/" + v->typName].insert(
                f->uniqueName);
        } else if (f->formatTyp == 2) {
            auto* d = static_cast<const MetaFormatDatumEintrag*>(f->formatEintrag);
            // Joins the pattern, the 1900 limit if set and the kind number into one text, for
            // example "dd.MM.yyyy ab 1900 Art 0", so one set comparison covers all three members.
            datum.insert(std::string(d->muster) + (d->ab1900 ? " ab 1900" : "") + " Art " +
                         std::to_string(d->teilBekanntArt));
        } else if (f->formatTyp == 4) {
            ja.insert(static_cast<const MetaFormatJaEintrag*>(f->formatEintrag)->wertWahr);
        } else if (f->formatTyp == 5) {
            auto* j = static_cast<const MetaFormatJaNeinEintrag*>(f->formatEintrag);
            jaNein.insert(std::string(j->wertWahr) + "/" + j->wertFalsch);
        }
    }
    // Has to come before the lookups with square brackets, which would add an empty set for a
    // missing key and change the size.
    ASSERT_EQ(3u, vordefiniert.size());
    EXPECT_EQ(1u, vordefiniert.count("13/13/Steuernummer"));
    EXPECT_EQ(1u, vordefiniert.count("11/11/IDNr"));
    // This group has 2 fields and the next 3. Fourteen fields have type code 6, so the remaining 9
    // belong to the tax number format, for which just the key is checked.
    EXPECT_EQ((std::set<std::string>{"Bundesfinanzamtsnummer", "4030601"}), vordefiniert["4/4/Bundesfinanzamtsnummer"]);
    EXPECT_EQ((std::set<std::string>{"ID", "IDEhefrau", "4031728"}), vordefiniert["11/11/IDNr"]);
    EXPECT_EQ((std::set<std::string>{"dd.MM.yyyy ab 1900 Art 0", "dd.MM. Art 0"}), datum);
    EXPECT_EQ((std::set<std::string>{"X", "1"}), ja);
    EXPECT_EQ((std::set<std::string>{"1/2"}), jaNein);
    // The rules read these fields as dates.
    for (const char* n : {"4000602", "4001103", "4002103"}) EXPECT_EQ(2, feld(n)->formatTyp) << n;
}

TEST(GenerierteTabellen, EveryTextFormatWithAPatternCarriesAnErrorText) {
    for (const MetaFeldEintrag* f : felder()) {
        if (f->formatTyp != 1) continue;
        auto* s = static_cast<const MetaFormatStringEintrag*>(f->formatEintrag);
        // A format without a pattern has an empty string here and may leave its error text empty
        // too; it is skipped.
        if (std::strlen(s->muster) != 0) {
            EXPECT_NE(std::string(), s->fehlertext) << f->uniqueName;
        }
    }
}

// Copies the strings up to the closing null pointer. A null list gives an empty vector, so a
// missing list and an empty one look the same to the caller.
std::vector<std::string> nullTerminated(const char* const* list) {
    std::vector<std::string> out;
    for (; list && *list; ++list) out.push_back(*list);
    return out;
}

TEST(GenerierteTabellen, LegalFormIsAClosedEnumerationGroupedByRechtsformgruppe) {
    const MetaFeldEintrag* f = feld("4000501");
    ASSERT_NE(nullptr, f);
    // Guards the cast on the next line, which is valid for type code 7 only.
    ASSERT_EQ(7, f->formatTyp);
    auto* e = static_cast<const MetaFormatEnumerationEintrag*>(f->formatEintrag);
    const std::vector<std::string> werte = nullTerminated(e->werte);
    const std::vector<std::string> anzeige = nullTerminated(e->oberflaechenwerte);
    ASSERT_EQ((std::vector<std::string>{"Rechtsformgruppe"}), nullTerminated(e->kategorieNamen));
    // The value, display and category lists are parallel: entry i of each belongs to the same
    // legal form. Equal lengths are required up front because the loop below indexes all of them
    // with one counter.
    ASSERT_EQ(46u, werte.size());
    ASSERT_EQ(werte.size(), anzeige.size());
    ASSERT_EQ(werte.size(), nullTerminated(e->kategorieWerte).size());

    std::map<std::string, std::string> gruppe, textOf;
    for (std::size_t i = 0; i < werte.size(); ++i) {
        // A repeated key would overwrite the earlier entry without notice, so the maps hold the
        // last group and text given for it.
        gruppe[werte[i]] = e->kategorieWerte[i];
        textOf[werte[i]] = anzeige[i];
    }
    struct Case {
        const char *key, *group;
    };
    // The keys the rules use, and one of each family.
    const Case cases[] = {
        {"11", "nat_Personen_nur_Hausgewerbetreibende"},
        {"12", "nat_Personen_und_Einzelunternehmen_ausser_Hausgewerbetreibende"},
        {"19", "nat_Personen_und_Einzelunternehmen_ausser_Hausgewerbetreibende"},
        {"20", "Personengesellschaften"},
        {"22", "Personengesellschaften"},
        {"28", "Personengesellschaften"},
        {"32", "Kapitalgesellschaften"},
        {"35", "Kapitalgesellschaften"},
        {"49", "Erwerbs_und_Wirtschaftsgenossenschaften"},
        {"59", "sonstige_juristische_Personen_privates_Recht"},
        {"61", "Personenvereinigungen_und_Vermoegensmassen"},
        {"79", "Betrieb_gewerbl_Art_Koerperschaften_oeffentl_Rechts"},
        {"81", "Koerperschaften_oeffentlichen_Rechts"},
        {"90", "Ausl_Rechtsformen_sonstige_ausl_Rechtsformen"},
        {"91", "Ausl_Rechtsformen_ausl_Koerperschaft"},
        {"92", "Ausl_Personengesellschaft"},
        {"99", "Ausl_Rechtsformen_sonstige_ausl_Rechtsformen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Ensures that the key exists before the lookup with square brackets, which would
        // otherwise insert an empty group.
        ASSERT_EQ(1u, gruppe.count(c.key));
        EXPECT_EQ(c.group, gruppe[c.key]);
    }
    EXPECT_EQ("Gesellschaft mit beschränkter Haftung", textOf["35"]);
    EXPECT_EQ("Kommanditgesellschaft", textOf["22"]);
    // The numbering has gaps: 18 and 30 are not in the list although 19 and 32 are, so a range
    // test on the key cannot replace a lookup.
    EXPECT_EQ(0u, gruppe.count("18"));
    EXPECT_EQ(0u, gruppe.count("30"));
}

TEST(GenerierteTabellen, DescriptorRecord) {
    const MetaDatenartEintrag& d = kavo_20_2018::datenartEintrag;
    EXPECT_STREQ("37.0.1", d.trVersion);
    // The format test hands this separator and the assessment year to its conversion settings, so
    // a change here also changes how the test values there are checked.
    EXPECT_EQ(',', d.dezimaltrenner);
    EXPECT_FALSE(d.zielDatenart);
    EXPECT_FALSE(d.quelldatenart);
    EXPECT_EQ((std::vector<std::string>{"GewSt_SummeEinheitswert"}), nullTerminated(d.applikationsBedingungen));
    // The sort information is present but empty: the pointer is set, and its first record already
    // has the null group name.
    ASSERT_NE(nullptr, d.sortInfo);
    EXPECT_EQ(nullptr, d.sortInfo[0].gruppenName);
    EXPECT_STREQ("20", d.datenart);
    EXPECT_STREQ("20", d.langName);
    EXPECT_EQ(2018, d.vz);
    EXPECT_EQ(2018, d.vzFuerDatumsErgaenzung);
    EXPECT_STREQ("", d.appVersion);
    EXPECT_STREQ("kavo", d.anwendung);
    EXPECT_STREQ("2.4", d.version);
    EXPECT_STREQ("", d.branchUrsprung);
    EXPECT_TRUE(d.vzBasiert);
    // The same limit as the sub-area maximum of "/EMU_B" in the container table, the one container
    // that has such a maximum.
    EXPECT_EQ(99999, d.maxAnzahlUsb);
    EXPECT_STREQ("generator version 7.0.2 (Build: 2020-02-03T16:56:28CET)", d.trServletname);
    // Required to be non-empty, with no fixed value expected.
    EXPECT_NE(std::string(), d.trHostname);
    EXPECT_TRUE(d.feldnamenEindeutig);
    EXPECT_FALSE(d.teilgenerierung);
    EXPECT_FALSE(d.mitOberflaeche);
    EXPECT_TRUE(d.jahressteuer);
    EXPECT_TRUE(d.encodingUtf8);
    EXPECT_FALSE(d.xmlRootGroupLevelAsRoot);
    EXPECT_STREQ("", d.xmlRootElementName);
    EXPECT_STREQ("", d.xmlSchemaSpecificationVersion);
    EXPECT_STREQ("", d.dvlNamespace);
    EXPECT_STREQ("1", d.anhaengeVersion);
    EXPECT_NE(std::string(), d.anhaengeNamespace);
}

// The binary search needs the table in ascending order, which the test below verifies. The
// parameter has 16 bits, so a character above 0xFFFF cannot be asked for.
bool erlaubt(unsigned short c) {
    const unsigned short* end = kavo_20_2018::erlaubteZeichen + kavo_20_2018::anzahlErlaubteZeichen;
    return std::binary_search(kavo_20_2018::erlaubteZeichen, end, c);
}

TEST(GenerierteTabellen, PermittedCharacters) {
    ASSERT_EQ(188u, kavo_20_2018::anzahlErlaubteZeichen);
    const unsigned short* end = kavo_20_2018::erlaubteZeichen + kavo_20_2018::anzahlErlaubteZeichen;
    // Looks for the first neighbours where the left is not smaller than the right. Reaching the
    // end means strictly ascending, which covers both the order and the absence of repeats.
    EXPECT_EQ(end, std::adjacent_find(kavo_20_2018::erlaubteZeichen, end,
                                      [](unsigned short a, unsigned short b) { return a >= b; }))
        << "ascending without repeats";
    struct Case {
        unsigned short c;
        bool in;
    };
    // The cases sit mostly at the edges of permitted runs: 0x0020 and 0x007E are in, 0x001F and
    // 0x007F just outside are not. Line feed and carriage return are allowed but the tab is not,
    // and 0x20AC is in while 0x20AD is out.
    const Case cases[] = {
        {0x0009, false}, {0x000A, true},  {0x000D, true},  {0x001F, false}, {0x0020, true},  {0x007E, true},
        {0x007F, false}, {0x00A0, false}, {0x00A1, true},  {0x00A4, false}, {0x00A6, false}, {0x00A8, false},
        {0x00A9, false}, {0x00AD, false}, {0x00B4, false}, {0x00B6, false}, {0x00B7, false}, {0x00B8, false},
        {0x00BC, false}, {0x00BF, true},  {0x00FF, true},  {0x0152, true},  {0x0153, true},  {0x0160, true},
        {0x0161, true},  {0x0178, true},  {0x017D, true},  {0x017E, true},  {0x0100, false}, {0x20AC, true},
        {0x20AD, false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.in, erlaubt(c.c)) << std::hex << c.c;
}

}  // namespace
