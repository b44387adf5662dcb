/*
 * Turns the text lines of a case into a declaration, runs the rule set's validator over it and
 * compares the findings, rendered as text lines again, with the expected ones. The data lines are
 * parsed into a fresh store for each run, while one validator object serves all runs. A case is
 * checked with its rule filter first, in full and, if it names occurrences, in part; the same runs
 * are then repeated with the fast paths switched off and must give identical findings. Malformed
 * case data throws std::invalid_argument instead of showing up as a finding.
 */
#include "RegelFall.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>

#include "kavo_20_2018/GenerierteTabellen.h"
#include "kavo_20_2018/TRValidator_kavo_20_2018.h"
#include "tamrinrules/core/RuntimeController.h"
#include "tamrinrules/meta/TestSchalter.h"
#include "testsupport/MapDaten.h"
#include "testsupport/RecordingErgebnis.h"
#include "testsupport/RecordingLogger.h"

namespace regelfall {

namespace {

using testsupport::MapDaten;
using testsupport::TestIdentifier;

// The field path of a Kennzahl or field name.
const std::string& pfadVon(const std::string& feld) {
    // Built once, at the first call, and not changed afterwards, so the returned references stay
    // valid until the program ends.
    static const std::map<std::string, std::string> pfade = [] {
        std::map<std::string, std::string> m;
        for (std::size_t i = 0; i < kavo_20_2018::anzahlFelder; ++i)
            m[kavo_20_2018::feldTabelle[i].uniqueName] = kavo_20_2018::feldTabelle[i].pfadName;
        return m;
    }();
    auto it = pfade.find(feld);
    if (it == pfade.end()) throw std::invalid_argument("Regelfall: unbekanntes Feld " + feld);
    return it->second;
}

// Strips blanks only, not tabs. For "  a b " the first other character is at 2 and the last at 4,
// so three characters, "a b", remain; a text of blanks gives "".
std::string trimme(const std::string& s) {
    const std::size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// "K[a,b]" or "K[u;a,b]".
TestIdentifier vorkommen(const std::string& text) {
    const std::string t = trimme(text);
    const std::size_t auf = t.find('['), zu = t.find(']');
    // With ']' as the last character, a '[' that was found must stand before it, so the length
    // computed for the inner part cannot underflow.
    if (auf == std::string::npos || zu != t.size() - 1) throw std::invalid_argument("Regelfall: kein Vorkommen: " + t);
    std::string innen = t.substr(auf + 1, zu - auf - 1);
    // -2 stands for "no USB part"; zeile leaves the part out for the same value. "4031710[2;1,1]"
    // gives usb 2 and the indices 1 and 1, "4000101[1,1]" keeps -2.
    int usb = -2;
    const std::size_t semi = innen.find(';');
    if (semi != std::string::npos) {
        usb = std::atoi(innen.substr(0, semi).c_str());
        innen = innen.substr(semi + 1);
    }
    std::vector<int> indizes;
    std::istringstream in(innen);
    std::string teil;
    while (std::getline(in, teil, ',')) indizes.push_back(std::atoi(teil.c_str()));
    return TestIdentifier(pfadVon(t.substr(0, auf)), indizes, usb);
}

MapDaten lies(const std::vector<std::string>& daten) {
    MapDaten m;
    for (const std::string& zeile : daten) {
        // Splitting at the first '=' leaves later ones in the value: "4000101[1,1] = A=B" stores
        // "A=B". A line that ends at its '=' stores an empty value.
        const std::size_t gleich = zeile.find('=');
        if (gleich == std::string::npos) throw std::invalid_argument("Regelfall: keine Zuweisung: " + zeile);
        m.setWert(vorkommen(zeile.substr(0, gleich)), trimme(zeile.substr(gleich + 1)));
    }
    return m;
}

std::string zeile(const testsupport::Befund& b) {
    std::ostringstream out;
    // Without a '/' rfind gives npos, and npos + 1 wraps to 0, so the whole path is printed.
    out << (b.istFehler ? "Fehler " : "Hinweis ") << b.pfad.substr(b.pfad.rfind('/') + 1) << "[";
    if (b.usb != -2) out << b.usb << ";";
    for (std::size_t i = 0; i < b.indizes.size(); ++i) out << (i ? "," : "") << b.indizes[i];
    // The text goes last because it may hold blanks, and kopf and regelId find the parts before it
    // by counting blanks. An empty text leaves a trailing blank, which kopf cuts off.
    out << "] " << b.regel << " " << b.id << " " << b.text;
    return out.str();
}

std::vector<std::string> zeilen(const testsupport::RecordingErgebnis& e) {
    std::vector<std::string> out;
    for (const testsupport::Befund& b : e.getBefunde()) out.push_back(zeile(b));
    return out;
}

// Rule kind 2 lets a single run deliver errors and hints, so a case can expect both in one list.
tamrinrules_37_0::ValidierungsModus alleRegeln() {
    tamrinrules_37_0::ValidierungsModus m;
    m.setPruefungsart(2);
    m.setRegelart(2);
    return m;
}

// The first four blank-separated parts: kind, occurrence, rule name, id.
std::string kopf(const std::string& z, bool& mitText) {
    std::size_t p = 0;
    // Looks for the fourth blank. "Fehler 4000501[1,1] /A/R 40080" has only three, so p becomes
    // npos and the whole line is the head; with a blank after the id the head is the same and
    // mitText is still false.
    for (int i = 0; i < 4 && p != std::string::npos; ++i) p = z.find(' ', p + 1);
    mitText = p != std::string::npos && p + 1 < z.size();
    return z.substr(0, p);
}

std::string regelId(const std::string& z) {
    std::istringstream in(z);
    std::string art, feld, regel;
    in >> art >> feld >> regel;
    // "/GewSt1A/Allgemeine_Angaben/GewSt_40080" gives "GewSt_40080", the form in which a case
    // names its rules.
    return regel.substr(regel.rfind('/') + 1);
}

// Compares position by position, so the order of the findings counts. A difference in length is
// settled first, which keeps ist[i] in range.
void vergleiche(const std::vector<std::string>& erwartet, const std::vector<std::string>& ist) {
    bool gleich = erwartet.size() == ist.size();
    for (std::size_t i = 0; gleich && i < erwartet.size(); ++i) {
        bool mitText = false;
        const std::string k = kopf(erwartet[i], mitText);
        // The expected line alone decides whether texts are compared. The second kopf call
        // overwrites mitText, but only after the condition has read it.
        gleich = mitText ? erwartet[i] == ist[i] : k == kopf(ist[i], mitText);
    }
    if (gleich) return;
    std::ostringstream text;
    text << "expected:\n";
    for (const std::string& z : erwartet) text << "  " << z << "\n";
    text << "actual:\n";
    for (const std::string& z : ist) text << "  " << z << "\n";
    // A non-fatal failure: pruefeFall goes on to its partial and slow runs and can report those
    // too.
    ADD_FAILURE() << text.str();
}

kavo_20_2018::TRValidator_kavo_20_2018& validator() {
    static kavo_20_2018::TRValidator_kavo_20_2018 v;
    return v;
}

}  // namespace

namespace {

// The receiver belongs to the caller, so what it recorded can still be read when checkAll ends
// with an exception.
std::vector<std::string> laufeAlles(const std::vector<std::string>& daten,
                                    const std::map<std::string, tamrinrules_37_0::IApplikationsBed*>& bedingungen,
                                    testsupport::RecordingErgebnis& ergebnis) {
    MapDaten d = lies(daten);
    testsupport::RecordingLogger logger;
    validator().checkAll(&d, bedingungen, &ergebnis, alleRegeln(), &logger);
    return zeilen(ergebnis);
}

}  // namespace

std::vector<std::string> pruefeAlles(const std::vector<std::string>& daten,
                                     const std::map<std::string, tamrinrules_37_0::IApplikationsBed*>& bedingungen) {
    testsupport::RecordingErgebnis ergebnis;
    return laufeAlles(daten, bedingungen, ergebnis);
}

std::vector<std::string> pruefeAlles(const std::vector<std::string>& daten, testsupport::RecordingErgebnis& ergebnis) {
    return laufeAlles(daten, {}, ergebnis);
}

std::vector<std::string> pruefeTeil(const std::vector<std::string>& daten, const std::vector<std::string>& teil,
                                    const std::map<std::string, tamrinrules_37_0::IApplikationsBed*>& bedingungen) {
    MapDaten d = lies(daten);
    // Owns the identifiers, while felder only points to them. Holding them by unique_ptr keeps
    // their addresses fixed when the vector grows.
    std::vector<std::unique_ptr<TestIdentifier>> besitz;
    // Ordered by address and not by the order of teil; an occurrence named twice gives two
    // entries.
    std::set<const tamrinrules_37_0::IIdentifier*> felder;
    for (const std::string& t : teil) {
        besitz.emplace_back(new TestIdentifier(vorkommen(t)));
        felder.insert(besitz.back().get());
    }
    testsupport::RecordingErgebnis ergebnis;
    testsupport::RecordingLogger logger;
    validator().check(&d, felder, bedingungen, &ergebnis, alleRegeln(), &logger);
    return zeilen(ergebnis);
}

std::vector<std::string> waehle(const std::vector<std::string>& befunde, const std::vector<std::string>& regeln) {
    if (regeln.empty()) return befunde;
    const std::set<std::string> ids(regeln.begin(), regeln.end());
    std::vector<std::string> out;
    // Keeps order and repetitions, since vergleiche relies on both.
    for (const std::string& b : befunde)
        if (ids.count(regelId(b))) out.push_back(b);
    return out;
}

OhneSchnelleProben::OhneSchnelleProben() {
    tamrinrules_37_0::testschalter::setSchnelleProben(false);
    tamrinrules_37_0::testschalter::setFeldTabelleAn(false);
}

// Sets both switches to true instead of restoring earlier values, so these objects must not be
// nested: the end of an inner one would switch the fast paths on again for the outer one.
OhneSchnelleProben::~OhneSchnelleProben() {
    tamrinrules_37_0::testschalter::setSchnelleProben(true);
    tamrinrules_37_0::testschalter::setFeldTabelleAn(true);
}

void pruefeFall(const RegelFall& fall, const std::map<std::string, tamrinrules_37_0::IApplikationsBed*>& bedingungen) {
    SCOPED_TRACE(fall.name);
    // Kept unfiltered, because the slow run further down is compared with all findings and not
    // just those of the observed rules.
    const std::vector<std::string> alle = pruefeAlles(fall.daten, bedingungen);
    vergleiche(fall.erwartet, waehle(alle, fall.regeln));
    std::vector<std::string> teil;
    if (!fall.teil.empty()) {
        SCOPED_TRACE("partial validation");
        teil = pruefeTeil(fall.daten, fall.teil, bedingungen);
        vergleiche(fall.erwartetTeil, waehle(teil, fall.regeln));
    }
    // Every finding, not only the observed ones, is the same when each probe
    // resolves its identifier and asks the store's validity test.
    const OhneSchnelleProben langsam;
    // The normal runs must be finished before langsam exists. Its destructor switches the fast
    // paths on again at the end of the function, also when a run throws.
    EXPECT_EQ(alle, pruefeAlles(fall.daten, bedingungen)) << "without the store's direct answers";
    if (!fall.teil.empty()) {
        EXPECT_EQ(teil, pruefeTeil(fall.daten, fall.teil, bedingungen))
            << "partial, without the store's direct answers";
    }
}

}  // namespace regelfall
