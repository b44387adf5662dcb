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

const std::string OHNE = "GewSt_40020";

std::vector<std::string> dateien(const std::string& dir, const std::string& endung) {
    std::vector<std::string> out;
    DIR* d = opendir(dir.c_str());
    if (d == nullptr) return out;
    while (dirent* e = readdir(d)) {
        const std::string n = e->d_name;
        if (n.size() > endung.size() && n.compare(n.size() - endung.size(), endung.size(), endung) == 0)
            out.push_back(n);
    }
    closedir(d);
    return out;
}

// A copy of the real tables and rule source. With a probe, the record of the
// rule OHNE is left out and the probe is one more source file, which may
// bring a record of OHNE of its own.
void kopiereQuelle(const ScratchDir& ziel, const std::string& zusatz) {
    mkdir(ziel.file("tables").c_str(), 0755);
    mkdir(ziel.file("rules").c_str(), 0755);
    for (const std::string& n : dateien(TABLES, ".tsv")) {
        writeWholeFile(ziel.file("tables/" + n), readWholeFile(TABLES + "/" + n));
    }
    for (const std::string& n : dateien(RULES, ".regeln")) {
        std::string inhalt = readWholeFile(RULES + "/" + n);
        const std::size_t satz = inhalt.find("\n" + OHNE + ":");
        if (!zusatz.empty() && satz != std::string::npos) inhalt.erase(satz + 1, inhalt.find("\n\n", satz) - satz);
        writeWholeFile(ziel.file("rules/" + n), inhalt);
    }
    if (!zusatz.empty()) writeWholeFile(ziel.file("rules/zz_probe.regeln"), zusatz);
}

HostRun generiere(const ScratchDir& dir) {
    return runProgram(KAVO_GEN_REGELN, {dir.file("tables"), dir.file("rules"), dir.file("out.cpp"), dir.file("out.inc"),
                                        dir.path(), "kavo_20_2018", "R_kavo_20_2018", "kavo_20_2018/R_kavo_20_2018.h"});
}

const std::string KOPF = "abschnitt /GewSt1A/Allgemeine_Angaben\n";

TEST(GenRegeln, RefusesABadRecordWithFileAndLine) {
    struct Fall {
        const char* name;
        std::string quelle;
        std::string meldung;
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
        {"another reported field than the tables say",
         KOPF + "GewSt_40020: fehler \"40020\" auf \"4002801\"; einmal; frei\n  wenn alleVorhanden(4002807[1,1])\n"
                "  meldung \"m\"\n",
         "gen_regeln: zz_probe.regeln:2: rule GewSt_40020 reports at 4002807 in regeln.tsv\n"},
        {"a rule given twice",
         KOPF + "GewSt_40080: fehler \"40080\" auf \"4000501\"; einmal; frei\n  wenn alleNichtVorhanden(4000501[1,1])\n"
                "  meldung \"m\"\n",
         "is given twice"},
        {"a rule of the tables without a record", KOPF,
         "gen_regeln: regeln.tsv: rule GewSt_40020 has no record in the rule source\n"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        ScratchDir dir;
        kopiereQuelle(dir, f.quelle);
        const HostRun lauf = generiere(dir);
        EXPECT_EQ(1, lauf.exitStatus);
        if (f.meldung.back() == '\n') {
            EXPECT_EQ(f.meldung, lauf.err);
        } else {
            EXPECT_NE(std::string::npos, lauf.err.find(f.meldung)) << lauf.err;
        }
        struct stat st;
        EXPECT_NE(0, stat(dir.file("out.cpp").c_str(), &st)) << "nothing is written";
    }
}

// The generator's output does not depend on the order in which the file
// system lists the rule source: a copy of the tree's source in another folder
// gives, byte for byte, the code the build generated from the tree.
TEST(GenRegeln, WritesTheBuildsCodeFromACopyOfTheSource) {
    ScratchDir dir;
    kopiereQuelle(dir, "");
    const HostRun lauf = generiere(dir);
    ASSERT_EQ(0, lauf.exitStatus) << lauf.err;
    const std::string gebaut = KAVO_RULESET_GENERATED_DIR;
    EXPECT_EQ(readWholeFile(gebaut + "/GenerierteRegeln.cpp"), readWholeFile(dir.file("out.cpp")));
    EXPECT_EQ(readWholeFile(gebaut + "/R_kavo_20_2018_Regeln.inc"), readWholeFile(dir.file("out.inc")));
    const std::vector<std::string> quellen = dateien(RULES, ".regeln");
    ASSERT_FALSE(quellen.empty());
    for (const std::string& n : quellen) {
        const std::string datei = "Regeln_" + n.substr(0, n.size() - std::string(".regeln").size()) + ".cpp";
        SCOPED_TRACE(datei);
        const std::string erzeugt = readWholeFile(dir.file(datei));
        EXPECT_FALSE(erzeugt.empty());
        EXPECT_EQ(readWholeFile(gebaut + "/" + datei), erzeugt);
    }
}

}  // namespace
