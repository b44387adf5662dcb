#pragma once

// An IErgebnis for tests that records every finding in order of arrival:
// hint or error, rule, id, the identifier's path, indices and sub-area
// number, text, category, and the text forms of the three identifier sets
// (each sorted, so the record does not depend on pointer order). getAnzahl
// counts hints and errors of a category together. add... return the value
// set with setRueckgabe (0 by default).

#include <iosfwd>
#include <string>
#include <vector>

#include "tamrinrules/base/RuntimeInterfaces.h"

namespace testsupport {

struct Befund {
    bool istFehler;
    std::string regel;
    std::string id;
    std::string pfad;
    std::vector<int> indizes;
    int usb;
    std::string text;
    int kategorie;
    // MapDaten-style text forms (textform) of the members of each set.
    std::vector<std::string> referenzierteFelder;
    std::vector<std::string> zweite;
    std::vector<std::string> offeneFelder;

    bool operator==(const Befund& other) const;
};

std::ostream& operator<<(std::ostream& out, const Befund& befund);

class RecordingErgebnis : public tamrinrules_37_0::IErgebnis {
public:
    RecordingErgebnis() : rueckgabe_(0) {}

    int addHinweis(const std::string& regel, const std::string& id, const tamrinrules_37_0::IIdentifier& feld,
                   const std::string& text, int kategorie,
                   const std::set<const tamrinrules_37_0::IIdentifier*>& referenzierteFelder,
                   const std::set<const tamrinrules_37_0::IIdentifier*>& zweite,
                   const std::set<const tamrinrules_37_0::IIdentifier*>& offeneFelder) override;
    int addFehler(const std::string& regel, const std::string& id, const tamrinrules_37_0::IIdentifier& feld,
                  const std::string& text, int kategorie,
                  const std::set<const tamrinrules_37_0::IIdentifier*>& referenzierteFelder,
                  const std::set<const tamrinrules_37_0::IIdentifier*>& zweite,
                  const std::set<const tamrinrules_37_0::IIdentifier*>& offeneFelder) override;
    int getAnzahl(int kategorie) override;

    const std::vector<Befund>& getBefunde() const { return befunde_; }
    void setRueckgabe(int rueckgabe) { rueckgabe_ = rueckgabe; }

private:
    int nimmAuf(bool istFehler, const std::string& regel, const std::string& id,
                const tamrinrules_37_0::IIdentifier& feld, const std::string& text, int kategorie,
                const std::set<const tamrinrules_37_0::IIdentifier*>& referenzierteFelder,
                const std::set<const tamrinrules_37_0::IIdentifier*>& zweite,
                const std::set<const tamrinrules_37_0::IIdentifier*>& offeneFelder);

    std::vector<Befund> befunde_;
    int rueckgabe_;
};

}  // namespace testsupport
