#pragma once

// Rule cases: a small declaration and the exact findings the rule set must
// give for it, written as data and run through the real validator of the
// rule set (formal check and every rule, as the pipeline runs them), and,
// where a case names occurrences, through a partial validation of those.
//
// Data lines, values in display form as a user enters them:
//   "4000101[1,1] = Muster GmbH"        Kennzahl[instance,row]
//   "4031710[2;1,1] = 95700"            Kennzahl[USB;instance,row]
//   "ordNrArt[1,1] = S"                 a field name instead of a Kennzahl
// A value may hold '=' and blanks; blanks around it are dropped.
//
// Findings, one line each, in the order they arrive:
//   "Fehler 4000501[1,1] /GewSt1A/Allgemeine_Angaben/GewSt_40080 40080 Die Rechtsform ..."
//   "Hinweis 4004004[1,1] /GewSt1A/Gewinn_aus_Gewerbebetrieb/GewSt_2018_40359 40359"
// that is kind, Feldidentifikator[Untersachbereich;LfdNrVordruck,Mehrfachzeilenindex]
// (the USB part only when it is set), RegelName, FachlicheFehlerId and the
// text. A line that ends after the id does not compare the text. Formal
// errors carry the rule name the check command gives them.
//
//   const RegelFall faelle[] = {
//       {"legal form missing", {"4000101[1,1] = Muster GmbH"},
//        {"Fehler 4000501[1,1] /GewSt1A/Allgemeine_Angaben/GewSt_40080 40080"}, {"GewSt_40080"}},
//   };
//   for (const RegelFall& f : faelle) pruefeFall(f);
//
// The rules a case observes restrict the comparison to their findings (by
// the last part of RegelName); an empty list compares every finding,
// formal errors included.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tamrinrules/base/RuntimeInterfaces.h"
#include "testsupport/RecordingErgebnis.h"

namespace regelfall {

struct RegelFall {
    RegelFall(std::string name_, std::vector<std::string> daten_, std::vector<std::string> erwartet_,
              std::vector<std::string> regeln_ = {}, std::vector<std::string> teil_ = {},
              std::vector<std::string> erwartetTeil_ = {})
        : name(std::move(name_)),
          daten(std::move(daten_)),
          erwartet(std::move(erwartet_)),
          regeln(std::move(regeln_)),
          teil(std::move(teil_)),
          erwartetTeil(std::move(erwartetTeil_)) {}

    std::string name;
    std::vector<std::string> daten;
    std::vector<std::string> erwartet;
    // Rule ids whose findings are compared; empty: all findings.
    std::vector<std::string> regeln;
    // Occurrences (as in the data lines, without value) for a partial
    // validation, and the findings it must give; no partial run when empty.
    std::vector<std::string> teil;
    std::vector<std::string> erwartetTeil;
};

// The findings of a full check (rule kind 2: errors and hints) as lines.
std::vector<std::string> pruefeAlles(
    const std::vector<std::string>& daten,
    const std::map<std::string, tamrinrules_37_0::IApplikationsBed*>& bedingungen = {});

// The same through a receiver of the caller's (for one that fails on
// purpose); the lines of what it recorded.
std::vector<std::string> pruefeAlles(const std::vector<std::string>& daten, testsupport::RecordingErgebnis& ergebnis);

// The findings of a partial check of the named occurrences.
std::vector<std::string> pruefeTeil(const std::vector<std::string>& daten, const std::vector<std::string>& teil,
                                    const std::map<std::string, tamrinrules_37_0::IApplikationsBed*>& bedingungen = {});

// While one lives, the rule context answers no probe straight from the
// store and the dispatcher passes over no rule: every probe resolves its
// identifier (the resolving path alone), every rule runs, and the formal
// phase and the store ask the metadata view about every field instead of
// reading the data kind's field table (TestSchalter.h).
struct OhneSchnelleProben {
    OhneSchnelleProben();
    ~OhneSchnelleProben();
    OhneSchnelleProben(const OhneSchnelleProben&) = delete;
    OhneSchnelleProben& operator=(const OhneSchnelleProben&) = delete;
};

// Runs the case and compares (GoogleTest expectations, traced with its name);
// then runs it again without the store's direct answers and expects the same
// findings, all of them.
void pruefeFall(const RegelFall& fall,
                const std::map<std::string, tamrinrules_37_0::IApplikationsBed*>& bedingungen = {});

// The lines of the observed rules only; a line without text is compared with
// the id part of the finding alone.
std::vector<std::string> waehle(const std::vector<std::string>& befunde, const std::vector<std::string>& regeln);

}  // namespace regelfall
