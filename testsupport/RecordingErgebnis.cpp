/*
 * Turns each reported finding into a self-contained Befund and appends it to one list. Hints and
 * errors take the same path through nimmAuf and differ in a single flag. Identifiers are stored as
 * values and texts, so a record stays usable after the caller's identifiers are gone. Equality and
 * stream output use the same members, which lets a failed comparison show what differed.
 */
#include "testsupport/RecordingErgebnis.h"

#include <algorithm>
#include <ostream>

#include "testsupport/MapDaten.h"

namespace testsupport {

namespace {

// A set of pointers iterates in address order, which can change from run to run, so the texts are
// sorted after they are collected. Two distinct identifier objects with equal contents give the
// same text twice, and both stay in the list.
std::vector<std::string> textformen(const std::set<const tamrinrules_37_0::IIdentifier*>& felder) {
    std::vector<std::string> texte;
    for (const tamrinrules_37_0::IIdentifier* f : felder) {
        // A null member gets a marker text of its own, so it is not dereferenced and still shows
        // in the record.
        texte.push_back(f == nullptr ? std::string("<null>") : textform(*f));
    }
    std::sort(texte.begin(), texte.end());
    return texte;
}

void schreibeListe(std::ostream& out, const std::vector<std::string>& liste) {
    out << '{';
    for (std::size_t i = 0; i < liste.size(); ++i) {
        out << (i == 0 ? "" : ", ") << liste[i];
    }
    out << '}';
}

}  // namespace

bool Befund::operator==(const Befund& o) const {
    // A member added to Befund must be added here too, or comparisons would ignore it.
    return istFehler == o.istFehler && regel == o.regel && id == o.id && pfad == o.pfad && indizes == o.indizes &&
           usb == o.usb && text == o.text && kategorie == o.kategorie && referenzierteFelder == o.referenzierteFelder &&
           zweite == o.zweite && offeneFelder == o.offeneFelder;
}

std::ostream& operator<<(std::ostream& out, const Befund& b) {
    out << (b.istFehler ? "Fehler" : "Hinweis") << " regel=" << b.regel << " id=" << b.id << " feld=" << b.pfad << " [";
    for (std::size_t i = 0; i < b.indizes.size(); ++i) {
        out << (i == 0 ? "" : ",") << b.indizes[i];
    }
    out << "] usb=" << b.usb << " kategorie=" << b.kategorie << " text='" << b.text << "' sets=";
    schreibeListe(out, b.referenzierteFelder);
    schreibeListe(out, b.zweite);
    schreibeListe(out, b.offeneFelder);
    return out;
}

int RecordingErgebnis::addHinweis(const std::string& regel, const std::string& id,
                                  const tamrinrules_37_0::IIdentifier& feld, const std::string& text, int kategorie,
                                  const std::set<const tamrinrules_37_0::IIdentifier*>& referenzierteFelder,
                                  const std::set<const tamrinrules_37_0::IIdentifier*>& zweite,
                                  const std::set<const tamrinrules_37_0::IIdentifier*>& offeneFelder) {
    return nimmAuf(false, regel, id, feld, text, kategorie, referenzierteFelder, zweite, offeneFelder);
}

int RecordingErgebnis::addFehler(const std::string& regel, const std::string& id,
                                 const tamrinrules_37_0::IIdentifier& feld, const std::string& text, int kategorie,
                                 const std::set<const tamrinrules_37_0::IIdentifier*>& referenzierteFelder,
                                 const std::set<const tamrinrules_37_0::IIdentifier*>& zweite,
                                 const std::set<const tamrinrules_37_0::IIdentifier*>& offeneFelder) {
    return nimmAuf(true, regel, id, feld, text, kategorie, referenzierteFelder, zweite, offeneFelder);
}

int RecordingErgebnis::getAnzahl(int kategorie) {
    // Counted afresh on each call; a category without a record gives 0.
    return static_cast<int>(std::count_if(befunde_.begin(), befunde_.end(),
                                          [kategorie](const Befund& b) { return b.kategorie == kategorie; }));
}

int RecordingErgebnis::nimmAuf(bool istFehler, const std::string& regel, const std::string& id,
                               const tamrinrules_37_0::IIdentifier& feld, const std::string& text, int kategorie,
                               const std::set<const tamrinrules_37_0::IIdentifier*>& referenzierteFelder,
                               const std::set<const tamrinrules_37_0::IIdentifier*>& zweite,
                               const std::set<const tamrinrules_37_0::IIdentifier*>& offeneFelder) {
    // The braces fill Befund in the order its members are declared. Several neighbours share a
    // type, so reordering the struct without this list would swap values without a compile error.
    befunde_.push_back({istFehler, regel, id, feld.getPfad(), feld.getIndizes(), feld.getUsb(), text, kategorie,
                        textformen(referenzierteFelder), textformen(zweite), textformen(offeneFelder)});
    // The answer is the value set beforehand and does not depend on the finding.
    return rueckgabe_;
}

}  // namespace testsupport
