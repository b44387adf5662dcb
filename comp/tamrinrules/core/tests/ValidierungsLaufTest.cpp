// A whole run from the data to the findings: a small hand-written rule set
// with a preliminary rule and three rules in the shape of the generated ones
// (name, range, templates, iteration, report, handler of std::runtime_error)
// over the runtime's own data object and real formats.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tamrinrules/base/GenerierteEintraege.h"
#include "tamrinrules/base/RtExternalIdentifier.h"
#include "tamrinrules/base/Vergleichsoperator.h"
#include "tamrinrules/core/IndexRange.h"
#include "tamrinrules/core/MainValidatorController.h"
#include "tamrinrules/core/RtIdentifierTemplateBuilder.h"
#include "tamrinrules/core/ValidationCommand.h"
#include "tamrinrules/core/tests/LaufTestFakes.h"
#include "tamrinrules/meta/DatenImpl.h"
#include "testsupport/RecordingErgebnis.h"
#include "testsupport/RecordingLogger.h"

namespace {

using namespace tamrinrules_37_0;
using testsupport::Befund;

// Template of a field with usb fixed at -2 and two indices. A positive index is taken as it
// stands; the -1 that V_101 passes for the row is filled from the iteration, so its first pass
// reads BETRAG at 1, 1.
RtIdentifierTemplate feld(const std::string& name, int index1, int index2) {
    return RtIdentifierTemplateBuilder()
        .setName(name)
        .setIstFeldname(true)
        .setUsb(-2)
        .addIndex(index1)
        .addIndex(index2)
        .build();
}

// Each rule catches its own std::runtime_error, so one that fails leaves a finding and the next
// one still runs: V_102 fails here and V_103 reports all the same. The rules keep no state between
// calls; what they find goes to the controller.
class DreiRegeln : public IValidatorIntern {
public:
    void pruefeVorabRegeln(MainValidatorController& k) override { vk_PFLICHT_req(k); }
    void pruefeRegeln(MainValidatorController& k, const ValidierungsModus&) override {
        V_101(k);
        V_102(k);
        V_103(k);
    }
    // Runs both phases in full, the preliminary rule first, and leaves the map of identifiers
    // unused.
    void pruefeTeilValidierung(MainValidatorController& k, const ValidierungsModus& m,
                               const std::map<std::string, RtInternalIdentifier>&) override {
        pruefeVorabRegeln(k);
        pruefeRegeln(k, m);
    }

private:
    // Lower and upper bounds are equal, so the iterator gives a single state, -2, 1, 1. Rules on
    // fields that occur once can thus keep the same loop as V_101.
    static IndexRange einDurchlauf() { return IndexRange(std::vector<int>{-2, 1, 1}, std::vector<int>{-2, 1, 1}); }

    void vk_PFLICHT_req(MainValidatorController& k) {
        k.setAktuelleRegel("/V/Angaben/vk_PFLICHT_req", 0, 0);
        const IndexRange range = einDurchlauf();
        const std::vector<RtIdentifierTemplate> pflicht{feld("PFLICHT", 1, 1)};
        IndexRangeIterator it = range.iterator();
        try {
            while (it.hasNext()) {
                IterationState state;
                it.next(state);
                int r;
                // A result of 2 means that none of the fields has a value. This rule reports on 2,
                // while V_103 reports on anything but 2, as it looks for a filled field.
                if (k.mindestensEinerVorhanden(r, state, pflicht) == 2) {
                    k.addFormalenFehler("PFLICHT", state, "mandatoryField", 83, 0);
                }
            }
        } catch (const std::runtime_error& e) {
            // The state of the failed pass is out of scope here, so the finding is placed at the
            // first state of the range, whichever pass threw. The loop is not resumed: later
            // passes of this rule are dropped.
            IterationState erster;
            range.getFirstIterationState(erster);
            k.addAuswertungsfehler("PFLICHT", erster, "mandatoryField", e);
        }
    }

    // The amount of a row above 100.
    void V_101(MainValidatorController& k) {
        const int hinweis = 0;
        // Set before the loop, since the findings of addErgebnis and addAuswertungsfehler carry
        // this path. The formal error of vk_PFLICHT_req shows formalePruefung instead.
        k.setAktuelleRegel("/V/Angaben/V_101", hinweis, 0);
        // One pass per row, at most 99: a largest row of 3 gives the rows 1 to 3, one of 250 stops
        // at 99.
        const IndexRange range(std::vector<int>{-2, 1, 1}, std::vector<int>{-2, 1, std::min(k.getMaxZeile(), 99)});
        const RtIdentifierTemplate betrag = feld("BETRAG", 1, -1);
        IndexRangeIterator it = range.iterator();
        try {
            while (it.hasNext()) {
                IterationState state;
                it.next(state);
                OXARationalNumber wert("0");
                int r;
                // Code 0 compares for greater than. Row 1 with 150 is reported; row 2 with 20
                // gives 2 and is not. Row 3 holds 12a, which is no number, and no finding 101 is
                // expected for it either.
                if (k.vergleiche(r, Vergleichsoperator(0), k.getZahlWert(wert, state, betrag),
                                 OXARationalNumber("100")) != 2) {
                    // $#1$ becomes the row of the current pass and the part ending in .Wert the
                    // value of the field, which gives "Zeile 1 (150)".
                    k.addErgebnis("BETRAG", state, "101",
                                  "Der Betrag in Zeile $#1$ ($BETRAG@-2@1@e.Wert$) ist zu hoch.");
                }
            }
        } catch (const std::runtime_error& e) {
            IterationState erster;
            range.getFirstIterationState(erster);
            k.addAuswertungsfehler("BETRAG", erster, "101", e);
        }
    }

    // Generated with an operator code the runtime does not know.
    void V_102(MainValidatorController& k) {
        k.setAktuelleRegel("/V/Angaben/V_102", 0, 0);
        const IndexRange range = einDurchlauf();
        const RtIdentifierTemplate name = feld("NAME", 1, 1);
        IndexRangeIterator it = range.iterator();
        try {
            while (it.hasNext()) {
                IterationState state;
                it.next(state);
                OXARationalNumber wert("0");
                int r;
                // Code 7 raises the exception before a result can be compared, so the handler
                // reports and the text "nie" does not get into the findings.
                if (k.vergleiche(r, Vergleichsoperator(7), k.getZahlWert(wert, state, name), OXARationalNumber("0")) !=
                    2) {
                    k.addErgebnis("NAME", state, "102", "nie");
                }
            }
        } catch (const std::runtime_error& e) {
            IterationState erster;
            range.getFirstIterationState(erster);
            k.addAuswertungsfehler("NAME", erster, "102", e);
        }
    }

    void V_103(MainValidatorController& k) {
        // With 1 the finding is expected with false as its first member, with 0 as in V_101 with
        // true.
        const int hinweis = 1;
        k.setAktuelleRegel("/V/Angaben/V_103", hinweis, 0);
        const IndexRange range = einDurchlauf();
        const std::vector<RtIdentifierTemplate> name{feld("NAME", 1, 1)};
        IndexRangeIterator it = range.iterator();
        try {
            while (it.hasNext()) {
                IterationState state;
                it.next(state);
                int r;
                if (k.mindestensEinerVorhanden(r, state, name) != 2) {
                    // Without .Wert the placeholder becomes the path of the field,
                    // $/[]/[1]/V[]/Angaben[]/NAME[1]$, and not its value Muster.
                    k.addErgebnis("NAME", state, "103", "Bitte pruefen Sie $NAME@-2@1@1$.");
                }
            }
        } catch (const std::runtime_error& e) {
            IterationState erster;
            range.getFirstIterationState(erster);
            k.addAuswertungsfehler("NAME", erster, "103", e);
        }
    }
};

// The expected order follows the run: the format check of the data comes first, then the
// preliminary rule, then the three rules in the order of their calls.
TEST(ValidierungsLauf, VonDenDatenZuDenBefunden) {
    const MetaFormatZahlEintrag zahlEintrag{false, true, false, 5, -1, -1, -1, -1, -1, -1, 0, "", ""};
    const MetaFormatStringEintrag textEintrag{-1, 20, -1, 20, "", "", false, false};
    std::unique_ptr<IFormatDefinition> zahl(createFormatDefinition(0, &zahlEintrag));
    std::unique_ptr<IFormatDefinition> text(createFormatDefinition(1, &textEintrag));
    lauftest::LaufMeta meta;
    meta.behaelter("/V", {1});
    meta.behaelter("/V/Angaben", {1, 3});
    meta.feld("BETRAG", "/V/Angaben/BETRAG", {1, 3});
    meta.feld("NAME", "/V/Angaben/NAME", {1, 1});
    meta.feld("PFLICHT", "/V/Angaben/PFLICHT", {1, 1});
    // meta gets raw pointers. The formats are declared before it and so are destroyed after it;
    // the entries in turn outlive the formats made from them.
    meta.formate["BETRAG"] = zahl.get();
    meta.formate["NAME"] = text.get();
    meta.formate["PFLICHT"] = text.get();
    const RtInternalIdentifier betragDerZeile("BETRAG", {1, -1}, -2);
    // Findings of V_101 list this field as their reference, with -1 replaced by the row:
    // BETRAG[1][1] for row 1. V_102 and V_103 have no entry here and are expected with an empty
    // list.
    meta.referenzen["/V/Angaben/V_101"] = {&betragDerZeile};

    DatenImpl daten;
    // The rows take different ways: 150 sets off V_101, 20 does not, 12a fails the number format.
    // PFLICHT gets no value, which sets off the preliminary rule.
    daten.setWert(RtExternalIdentifier("/V/Angaben/BETRAG", 1, 1, -2), "150");
    daten.setWert(RtExternalIdentifier("/V/Angaben/BETRAG", 1, 2, -2), "20");
    daten.setWert(RtExternalIdentifier("/V/Angaben/BETRAG", 1, 3, -2), "12a");
    daten.setWert(RtExternalIdentifier("/V/Angaben/NAME", 1, 1, -2), "Muster");

    DreiRegeln regeln;
    ValidierungsModus modus;
    testsupport::RecordingLogger logger;
    testsupport::RecordingErgebnis ergebnis;
    ValidationCommand lauf(&regeln, modus, &meta, &logger);
    lauf.checkAll(&daten, {}, &ergebnis);

    EXPECT_EQ(
        (std::vector<Befund>{
            {true,
             "formalePruefung",
             "zahlHatUngueltigeZeichen",
             "/V/Angaben/BETRAG",
             {1, 3},
             -2,
             "Das Feld '$/[]/[1]/V[]/Angaben[]/BETRAG[3]$' muss eine Zahl sein. Leerzeichen oder Punkte sind nicht "
             "zulässig.",
             1,
             {"/V/Angaben/BETRAG[1][3]"},
             {},
             {}},
            {true,
             "formalePruefung",
             "mandatoryField",
             "/V/Angaben/PFLICHT",
             {1, 1},
             -2,
             "'$/[]/[1]/V[]/Angaben[]/PFLICHT[1]$': Das Feld muss angegeben werden.",
             0,
             {"/V/Angaben/PFLICHT[1][1]"},
             {},
             {}},
            {true,
             "/V/Angaben/V_101",
             "101",
             "/V/Angaben/BETRAG",
             {1, 1},
             -2,
             "Der Betrag in Zeile 1 (150) ist zu hoch.",
             1,
             {"/V/Angaben/BETRAG[1][1]"},
             {},
             {}},
            {true,
             "/V/Angaben/V_102",
             "102",
             "/V/Angaben/NAME",
             {1, 1},
             -2,
             "Es trat ein Fehler beim Auswerten der Datenprüfung auf: Fehlerhafte Codeerzeugung: Unbekannter "
             "Vergleichsoperator <7>",
             1,
             {},
             {},
             {}},
            {false,
             "/V/Angaben/V_103",
             "103",
             "/V/Angaben/NAME",
             {1, 1},
             -2,
             "Bitte pruefen Sie $/[]/[1]/V[]/Angaben[]/NAME[1]$.",
             1,
             {},
             {},
             {}},
        }),
        ergebnis.getBefunde());
}

}  // namespace
