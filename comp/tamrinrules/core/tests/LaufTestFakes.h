/*
 * Lets a test script the answers that a run asks of its meta view and of a format. A test fills
 * the public maps of LaufMeta and the overrides look them up at the time of the call, so a later
 * change to a map shows at once. An unknown key is treated in two ways: lookups of names,
 * references and row limits answer with an empty set or 0, while the lookup of a field entity
 * throws. SkriptFormat returns the result fixed at construction and records what it was asked to
 * check, so that a test can compare both the outcome and the calls.
 */
#pragma once

// What the tests of the formal phase, the rule context of a run and the
// validation run stand on: a metadata view that also answers the container
// contents, referenced fields and rows of a rule set, and a format
// definition whose check result and conversion the test chooses.

#include <map>
#include <set>
#include <string>
#include <vector>

#include <boost/any.hpp>

#include "tamrinrules/base/RuntimeInterfaces.h"
#include "tamrinrules/core/tests/KontextFakes.h"
#include "tamrinrules/formats/IFormatDefinition.h"
#include "testsupport/MapDaten.h"

namespace lauftest {

using namespace tamrinrules_37_0;

class LaufMeta : public kontexttest::KontextMeta {
public:
    // The controller test expects "Anw" and "20" back from a ValidatorException, so changing these
    // defaults breaks it.
    LaufMeta() : anwendung("Anw"), datenart("20"), dezimaltrenner(',') {
        // Letters, digits, blank, tab, line feed and the umlaut ä.
        boost::unordered_set<unsigned short> zeichen;
        for (unsigned short c = 'a'; c <= 'z'; ++c) zeichen.insert(c);
        for (unsigned short c = 'A'; c <= 'Z'; ++c) zeichen.insert(c);
        for (unsigned short c = '0'; c <= '9'; ++c) zeichen.insert(c);
        // Point and comma belong to the set too. The cast goes through unsigned char so that a
        // character above 127 added here would not be sign-extended to a code such as 0xFFE4.
        for (char c : {' ', '\t', '\n', '.', ','}) zeichen.insert(static_cast<unsigned char>(c));
        zeichen.insert(0xE4);
        setErlaubteZeichen(zeichen);
    }

    std::map<std::string, std::set<std::string>> containerFelder;             // container -> field unique names
    std::map<std::string, std::set<std::string>> unterContainer;              // container -> sub-container paths
    // Bare pointers, as in metaFelder below: the test owns the objects and keeps them alive while
    // a run reads the map.
    std::map<std::string, std::set<const RtInternalIdentifier*>> referenzen;  // rule path -> referenced
    std::map<std::string, int> maxZeilen;
    std::map<std::string, const IMetaFeld*> metaFelder;
    bool quelldatenart = false;
    std::string anwendung;
    std::string datenart;
    char dezimaltrenner;

    const std::string& getAnwendung() const override { return anwendung; }
    const std::string& getDatenart() const override { return datenart; }
    char getDezimaltrenner() const override { return dezimaltrenner; }
    bool isQuelldatenart() const override { return quelldatenart; }
    std::set<std::string> getFeldUniqueNames(const std::string& pfad) const override {
        return nachschlagen(containerFelder, pfad);
    }
    std::set<std::string> getContainerPfadNamen(const std::string& pfad) const override {
        return nachschlagen(unterContainer, pfad);
    }
    std::set<std::string> getAlleNamen(const std::string& pfad) const override {
        // Works on copies and leaves both tables untouched; a name that is field and sub-container
        // at once appears a single time in the result.
        std::set<std::string> alle = getFeldUniqueNames(pfad);
        const std::set<std::string> unter = getContainerPfadNamen(pfad);
        alle.insert(unter.begin(), unter.end());
        return alle;
    }
    const std::set<const RtInternalIdentifier*>& getReferenzierteFeldIdentifierIntern(
        const std::string& regel) const override {
        // The method returns a reference, so the empty answer needs an object that outlives the
        // call; a temporary would dangle.
        static const std::set<const RtInternalIdentifier*> keine;
        const auto it = referenzen.find(regel);
        return it == referenzen.end() ? keine : it->second;
    }
    int getMaxZeile(const std::string& name) const override {
        const auto it = maxZeilen.find(name);
        return it == maxZeilen.end() ? 0 : it->second;
    }
    const IMetaFeld* getMetaFeld(const std::string& pfad) const override {
        const auto it = metaFelder.find(pfad);
        // Unlike the set lookups above, a path without an entry is an error here, so a test has to
        // enter each field whose entity the run asks for.
        if (it == metaFelder.end()) throw std::invalid_argument("The set of fields does not contain <" + pfad + ">.");
        return it->second;
    }

private:
    static std::set<std::string> nachschlagen(const std::map<std::string, std::set<std::string>>& tabelle,
                                              const std::string& pfad) {
        const auto it = tabelle.find(pfad);
        return it == tabelle.end() ? std::set<std::string>() : it->second;
    }
};

// A format whose check gives `ergebnis` (reporting `schluessel` with `text`
// first unless ergebnis is 0), converting into "I(value)" and offering the
// default display text "null-text".
class SkriptFormat : public IFormatDefinition {
public:
    // The any holds a std::string, so whoever reads "Feldtyp" must cast to exactly that type.
    explicit SkriptFormat(int ergebnis = 0, const std::string& feldtyp = "String")
        : ergebnis_(ergebnis), feldtyp_(feldtyp) {}

    int check(FormatPruefKontext& kontext, const IMetaDataValidierung*) const override {
        // Recorded ahead of the early return, so passed checks are listed as well. Entry i of
        // geprueft and entry i of unterdrueckt belong to the same call.
        geprueft.emplace_back(kontext.wert);
        unterdrueckt.push_back(kontext.meldungUnterdruecken);
        if (ergebnis_ == 0) return 0;
        kontext.melde(schluessel, text);
        return ergebnis_;
    }
    const boost::any& getWert(const std::string& key) const override {
        if (key == "Feldtyp") return feldtyp_;
        return getLeererWert();
    }
    std::string getNullwert(const IMetaDataValidierung&, const DarstellungsInformation&) const override {
        return "null-text";
    }
    int getFormatTyp() const override { return 1; }
    std::string konvertiere(const std::string& wert, const KonvertierungsInformation&, bool inDarstellung,
                            const IDefdatenSteuernummer*) const override {
        // The marker shows direction and number of conversions: "abc" becomes "I(abc)", and
        // converting that for display gives "D(I(abc))".
        return (inDarstellung ? "D(" : "I(") + wert + ")";
    }
    int vergleiche(const std::string& a, const std::string& b) const override { return a.compare(b); }

    std::string schluessel = "skriptFehler";
    std::string text = "Skript meldet $<fieldName>$";
    // Mutable because check() is const and still has to record its calls.
    mutable std::vector<std::string> geprueft;
    mutable std::vector<bool> unterdrueckt;

private:
    int ergebnis_;
    boost::any feldtyp_;
};

}  // namespace lauftest
