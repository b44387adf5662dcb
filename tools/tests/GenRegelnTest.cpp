// The rule generator refuses, with file and line, a rule record it cannot
// turn into correct code, and a source that disagrees with the rule tables;
// it stops with exit status 1 and writes nothing it was asked to write.

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "HostRun.h"

namespace {

const std::string TABLES = KAVO_RULESET_TABLES_DIR;
const std::string RULES = KAVO_RULESET_RULES_DIR;

// The one rule whose real record gives way to the probe's. Were it left in the copied source, a
// probe with a record of this name would be refused as given twice, before the mistake under test
// could show.
const std::string OHNE = "GewSt_40020";

// Returns bare file names, not paths, in the order readdir gives them, which is not sorted. A
// folder that cannot be opened gives an empty list and no error, so a caller that relies on
// finding files has to check for that.
std::vector<std::string> dateien(const std::string& dir, const std::string& endung) {
    std::vector<std::string> out;
    DIR* d = opendir(dir.c_str());
    if (d == nullptr) return out;
    while (dirent* e = readdir(d)) {
        const std::string n = e->d_name;
        // The name must be longer than the ending, which also keeps the subtraction from wrapping
        // below zero. A file named just ".regeln" is therefore passed over.
        if (n.size() > endung.size() && n.compare(n.size() - endung.size(), endung.size(), endung) == 0)
            out.push_back(n);
    }
    closedir(d);
    return out;
}

// A copy of the real tables and rule source with its shared lists. With a
// probe, the record of the rule OHNE is left out and the probe is one more
// source file, which may bring a record of OHNE of its own.
void kopiereQuelle(const ScratchDir& ziel, const std::string& zusatz) {
    mkdir(ziel.file("tables").c_str(), 0755);
    mkdir(ziel.file("rules").c_str(), 0755);
    for (const std::string& n : dateien(TABLES, ".tsv")) {
        writeWholeFile(ziel.file("tables/" + n), readWholeFile(TABLES + "/" + n));
    }
    for (const std::string& n : dateien(RULES, ".regeln")) {
        std::string inhalt = readWholeFile(RULES + "/" + n);
        // The newline in front ties the match to the start of a line, and the colon ends the name,
        // so neither a mention inside another record nor a longer rule name is taken for the
        // record.
        const std::size_t satz = inhalt.find("\n" + OHNE + ":");
        // Removes the record up to and including its own last newline. In "a\nGewSt_40020: x\n\nb"
        // satz is 1 and the blank line is found at 16, so 15 characters from 2 on go and "a\n\nb"
        // stays. A record at the end of the file has no blank line behind it; the count is then
        // far too large and erase stops at the end of the text.
        if (!zusatz.empty() && satz != std::string::npos) inhalt.erase(satz + 1, inhalt.find("\n\n", satz) - satz);
        writeWholeFile(ziel.file("rules/" + n), inhalt);
    }
    for (const std::string& n : dateien(RULES, ".listen")) {
        writeWholeFile(ziel.file("rules/" + n), readWholeFile(RULES + "/" + n));
    }
    if (!zusatz.empty()) writeWholeFile(ziel.file("rules/zz_probe.regeln"), zusatz);
}

// Runs the generator on the copied folders. Besides out.cpp and out.inc it writes one Regeln_ file
// for each rule source into the folder given as the fifth argument, here the scratch directory
// itself, which is where the tests below look for them.
HostRun generiere(const ScratchDir& dir) {
    return runProgram(KAVO_GEN_REGELN, {dir.file("tables"), dir.file("rules"), dir.file("out.cpp"), dir.file("out.inc"),
                                        dir.path(), "kavo_20_2018", "R_kavo_20_2018", "kavo_20_2018/R_kavo_20_2018.h"});
}

const std::string KOPF = "abschnitt /GewSt1A/Allgemeine_Angaben\n";
const std::string SATZ = "GewSt_40020: fehler \"40020\" auf \"4002807\"; einmal; frei\n";

TEST(GenRegeln, RefusesABadRecordWithFileAndLine) {
    // One faulty source and the complaint it must give. The two lists have defaults, so a case
    // names them only when it needs more than the probe file.
    struct Fall {
        const char* name;
        std::string quelle;
        std::string meldung;
        std::vector<std::pair<std::string, std::string>> weitere = {};   // more files of the rules folder
        std::vector<std::pair<std::string, std::string>> tabellen = {};  // tables in place of the tree's
    };
    const Fall faelle[] = {
        {"unknown operator",
         KOPF + "GewSt_40020: fehler \"40020\" auf \"4002807\"; einmal; frei\n  wenn alleDa(4002807[1,1])\n  meldung "
                "\"m\"\n",
         "gen_regeln: zz_probe.regeln:3: unknown operator 'alleDa'\n"},
        {"unknown field",
         KOPF + "GewSt_40020: fehler \"40020\" auf \"4002807\"; einmal; frei\n  wenn alleVorhanden(4999999[1,1])\n"
                "  meldung \"m\"\n",
         "gen_regeln: zz_probe.regeln:3: unknown field 4999999\n"},
        {"a value read from several occurrences",
         KOPF + "GewSt_40020: fehler \"40020\" auf \"4002807\"; einmal; frei\n"
                "  wenn [Zahl(4002801[1,1..5]) > 0]\n  meldung \"m\"\n",
         "gen_regeln: zz_probe.regeln:3: the template 4002801[-2..-2;1..1,1..5,] names more than one occurrence "
         "here\n"},
        {"an operator with too many arguments",
         KOPF + "GewSt_40020: fehler \"40020\" auf \"4002807\"; einmal; frei\n"
                "  wenn [Zahl(4002807[1,1], 4002801[1,1]) > 0]\n  meldung \"m\"\n",
         "gen_regeln: zz_probe.regeln:3: ')' expected at ','\n"},
        {"a row placeholder in the instance position",
         KOPF + "GewSt_40020: fehler \"40020\" auf \"4002807\"; einmal; frei\n  wenn alleVorhanden(4002807[j,1])\n"
                "  meldung \"m\"\n",
         "gen_regeln: zz_probe.regeln:3: 'j' stands in the wrong position of a template\n"},
        {"no message",
         KOPF + "GewSt_40020: fehler \"40020\" auf \"4002807\"; einmal; frei\n  wenn alleVorhanden(4002807[1,1])\n",
         "gen_regeln: zz_probe.regeln:2: rule GewSt_40020 has no message ('meldung')\n"},
        {"a rule the tables do not know",
         KOPF + "GewSt_49999: fehler \"49999\" auf \"4002807\"; einmal; frei\n  wenn alleVorhanden(4002807[1,1])\n"
                "  meldung \"m\"\n",
         "gen_regeln: zz_probe.regeln:2: rule GewSt_49999 is not in regeln.tsv\n"},
        {"a partial-check order with a rule of another field",
         KOPF + SATZ + "  wenn alleVorhanden(4002807[1,1])\n  meldung \"m\"\n",
         "gen_regeln: teilvalidierung.tsv:2: rule GewSt_40080 reports at 4000501, not at 4002807\n",
         {},
         {{"teilvalidierung.tsv", "name\tregeln\n4002807\tGewSt_40020,GewSt_40080\n"}}},
        {"a partial-check order that leaves out a rule of its field",
         KOPF + SATZ + "  wenn alleVorhanden(4002807[1,1])\n  meldung \"m\"\n",
         "gen_regeln: teilvalidierung.tsv:2: field 4000905 has 3 rules, the order lists 2\n",
         {},
         {{"teilvalidierung.tsv", "name\tregeln\n4000905\tGewSt_40098,GewSt_40092\n"}}},
        {"a rule given twice",
         KOPF + "GewSt_40080: fehler \"40080\" auf \"4000501\"; einmal; frei\n  wenn alleNichtVorhanden(4000501[1,1])\n"
                "  meldung \"m\"\n",
         "is given twice"},
        {"a rule of the tables without a record", KOPF,
         "gen_regeln: regeln.tsv: rule GewSt_40020 has no record in the rule source\n"},
        {"an unknown list", KOPF + SATZ + "  wenn alleVorhanden(4002807[1,1], Zeilen)\n  meldung \"m\"\n",
         "gen_regeln: zz_probe.regeln:3: unknown list 'Zeilen'\n"},
        {"a list of another rule file",
         KOPF + SATZ + "  wenn alleVorhanden(Zeilen)\n  meldung \"m\"\n",
         "gen_regeln: zz_probe.regeln:3: unknown list 'Zeilen'\n",
         {{"zz_andere.regeln", "liste Zeilen = 4002807[1,1]\n"}}},
        {"a list defined twice",
         KOPF + SATZ +
             "  wenn alleVorhanden(Zeilen)\n  meldung \"m\"\n\nliste Zeilen = 4002807[1,1]\n"
             "liste Zeilen = 4002801[1,1]\n",
         "gen_regeln: zz_probe.regeln:7: list Zeilen is defined twice (first at zz_probe.regeln:6)\n"},
        {"a shared list defined again in a rule file",
         KOPF + SATZ + "  wenn alleVorhanden(Zeilen)\n  meldung \"m\"\n\nliste Zeilen = 4002807[1,1]\n",
         "gen_regeln: zz_probe.regeln:6: list Zeilen is defined twice (first at zz_probe.listen:2)\n",
         {{"zz_probe.listen", "# shared\nliste Zeilen =\n  4002801[1,1]\n"}}},
        {"a list of texts where templates stand",
         KOPF + SATZ + "  wenn alleVorhanden(Gruppen)\n  meldung \"m\"\n\nliste Gruppen = \"a\", \"b\"\n",
         "gen_regeln: zz_probe.regeln:3: the list Gruppen holds texts, not templates\n"},
        {"a list of templates and texts",
         KOPF + SATZ + "  wenn alleVorhanden(4002807[1,1])\n  meldung \"m\"\n\nliste Zeilen = 4002807[1,1],\n  \"a\"\n",
         "gen_regeln: zz_probe.regeln:6: a list holds templates or texts, not both\n"},
        {"a bad template in a list",
         KOPF + SATZ + "  wenn alleVorhanden(Zeilen)\n  meldung \"m\"\n\nliste Zeilen = 4999999[1,1]\n",
         "gen_regeln: zz_probe.regeln:6: unknown field 4999999\n"},
        {"a range bound beyond int",
         KOPF + "GewSt_40020: fehler \"40020\" auf \"4002807\"; (-2, 1, 1)..(-2, 4294967296, 1); frei\n"
                "  wenn alleVorhanden(4002807[1,1])\n  meldung \"m\"\n",
         "zz_probe.regeln:2: a bound within the int range expected"},
        {"a cap beyond int",
         KOPF + "GewSt_40020: fehler \"40020\" auf \"4002807\"; instanzen(4294967296); frei\n"
                "  wenn alleVorhanden(4002807[1,1])\n  meldung \"m\"\n",
         "zz_probe.regeln:2: a bound within the int range expected"},
        {"a rule in a file of shared lists",
         KOPF,
         "gen_regeln: zz_probe.listen:1: a file of lists holds only lists ('liste')\n",
         {{"zz_probe.listen", KOPF}}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // A fresh directory for each case, so that an out.cpp found at the end can only come from
        // this run.
        ScratchDir dir;
        kopiereQuelle(dir, f.quelle);
        for (const auto& w : f.weitere) writeWholeFile(dir.file("rules/" + w.first), w.second);
        // Written after the copy, so that a table of the same name replaces the real one.
        for (const auto& t : f.tabellen) writeWholeFile(dir.file("tables/" + t.first), t.second);
        const HostRun lauf = generiere(dir);
        EXPECT_EQ(1, lauf.exitStatus);
        // A message that ends in a newline is the whole of standard error, which also proves that
        // nothing else was reported. One without it is only a part: the place of the real
        // GewSt_40080 record, for instance, depends on the rule source and is not fixed here.
        if (f.meldung.back() == '\n') {
            EXPECT_EQ(f.meldung, lauf.err);
        } else {
            EXPECT_NE(std::string::npos, lauf.err.find(f.meldung)) << lauf.err;
        }
        struct stat st;
        EXPECT_NE(0, stat(dir.file("out.cpp").c_str(), &st)) << "nothing is written";
    }
}

// A list name stands for the list's entries in its place: templates in an
// operator's list, texts among the members of a set, a list in another list.
// The rule file's own lists (also defined after the record that uses them)
// and the shared ones of a *.listen file give the code of the record written
// out in full.
TEST(GenRegeln, ANamedListGivesTheCodeOfItsEntriesWrittenOut) {
    // The reference: the same conditions as in the next text, with every list entry in its place
    // and in the same order, because the generated files are compared byte for byte.
    const std::string ausgeschrieben =
        KOPF + SATZ +
        "  wenn mindestensEinerVorhanden(4002801[1,1..5], 4002802[1,1..5], 4002807[1,1])\n"
        "    und [summe(4002801[1,1..5], 4002802[1,1..5]) > 0]\n"
        "    und wertInMenge(4000501[1,1] als Rechtsformgruppe; \"Personengesellschaften\", "
        "\"Ausl_Personengesellschaft\", \"Kapitalgesellschaften\")\n"
        "  meldung \"m\"\n";
    // Zeilen is used twice before it is defined and takes its first entry from another list,
    // Erste. Gruppen comes from the shared file written below and stands beside a plain text, so
    // its two entries and "Kapitalgesellschaften" have to give the same three members as above.
    const std::string benannt =
        KOPF + SATZ +
        "  wenn mindestensEinerVorhanden(Zeilen, 4002807[1,1])\n"
        "    und [summe(Zeilen) > 0]\n"
        "    und wertInMenge(4000501[1,1] als Rechtsformgruppe; Gruppen, \"Kapitalgesellschaften\")\n"
        "  meldung \"m\"\n"
        "\n"
        "# The lists of this file.\n"
        "liste Erste = 4002801[1,1..5]\n"
        "liste Zeilen = Erste,\n"
        "  4002802[1,1..5]\n";
    ScratchDir voll;
    kopiereQuelle(voll, ausgeschrieben);
    const HostRun erwartet = generiere(voll);
    // Without the reference code there is nothing to compare with, so the test ends here.
    ASSERT_EQ(0, erwartet.exitStatus) << erwartet.err;
    ScratchDir dir;
    kopiereQuelle(dir, benannt);
    writeWholeFile(dir.file("rules/zz_probe.listen"),
                   "liste Gruppen = \"Personengesellschaften\",\n  \"Ausl_Personengesellschaft\"\n");
    const HostRun lauf = generiere(dir);
    ASSERT_EQ(0, lauf.exitStatus) << lauf.err;
    const std::string code = readWholeFile(dir.file("Regeln_zz_probe.cpp"));
    // A missing file reads as an empty text, so two missing files would pass the comparison below.
    // This field comes into the source only through the second entry of Zeilen, so finding it
    // shows that the code exists and the list was taken in full.
    EXPECT_NE(std::string::npos, code.find(".setName(\"4002802\")")) << code;
    EXPECT_EQ(readWholeFile(voll.file("Regeln_zz_probe.cpp")), code);
    EXPECT_EQ(readWholeFile(voll.file("out.cpp")), readWholeFile(dir.file("out.cpp")));
}

// The generator's output does not depend on the order in which the file
// system lists the rule source: a copy of the tree's source in another folder
// gives, byte for byte, the code the build generated from the tree.
TEST(GenRegeln, WritesTheBuildsCodeFromACopyOfTheSource) {
    ScratchDir dir;
    // An empty probe leaves the real record of GewSt_40020 in place and adds no file.
    kopiereQuelle(dir, "");
    const HostRun lauf = generiere(dir);
    ASSERT_EQ(0, lauf.exitStatus) << lauf.err;
    const std::string gebaut = KAVO_RULESET_GENERATED_DIR;
    EXPECT_EQ(readWholeFile(gebaut + "/GenerierteRegeln.cpp"), readWholeFile(dir.file("out.cpp")));
    EXPECT_EQ(readWholeFile(gebaut + "/R_kavo_20_2018_Regeln.inc"), readWholeFile(dir.file("out.inc")));
    const std::vector<std::string> quellen = dateien(RULES, ".regeln");
    // An empty list would let the loop below pass without comparing anything.
    ASSERT_FALSE(quellen.empty());
    for (const std::string& n : quellen) {
        // The ending gives way to .cpp and the stem gets a prefix: zz_probe.regeln would become
        // Regeln_zz_probe.cpp.
        const std::string datei = "Regeln_" + n.substr(0, n.size() - std::string(".regeln").size()) + ".cpp";
        SCOPED_TRACE(datei);
        const std::string erzeugt = readWholeFile(dir.file(datei));
        // Keeps a file missing on both sides, which reads as empty twice, from passing as equal.
        EXPECT_FALSE(erzeugt.empty());
        EXPECT_EQ(readWholeFile(gebaut + "/" + datei), erzeugt);
    }
}

}  // namespace
