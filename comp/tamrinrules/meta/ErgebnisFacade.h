#pragma once

// Result receivers of the runtime's own checks:
//
// ErgebnisFacade keeps every finding in order of arrival (the single-value
// check of a field reads the text of the first one) and counts them by
// category, errors and hints together. The three identifier sets of a
// finding are not kept.
//
// RofoErgebnisImpl passes every finding on to a wrapped receiver (not
// owned), except one whose id is exactly "testIDNummer"; used by the sorter
// and the assignment queries.
//
// Each object belongs to one caller and one thread; nothing throws beyond
// allocation failures.

#include <set>
#include <string>
#include <vector>

#include "tamrinrules/base/RtInternalIdentifier.h"
#include "tamrinrules/base/RuntimeInterfaces.h"

namespace tamrinrules_37_0 {

class ErgebnisFacade : public IErgebnis {
public:
    struct Eintrag {
        std::string id;
        int art;  // 0 error, 1 hint
        std::string regel;
        std::string text;
        RtInternalIdentifier identifier;
        int kategorie;
    };

    ErgebnisFacade();
    ~ErgebnisFacade() override;

    int addHinweis(const std::string& regel, const std::string& id, const IIdentifier& feld, const std::string& text,
                   int kategorie, const std::set<const IIdentifier*>& referenzierteFelder,
                   const std::set<const IIdentifier*>& zweite,
                   const std::set<const IIdentifier*>& offeneFelder) override;
    int addFehler(const std::string& regel, const std::string& id, const IIdentifier& feld, const std::string& text,
                  int kategorie, const std::set<const IIdentifier*>& referenzierteFelder,
                  const std::set<const IIdentifier*>& zweite,
                  const std::set<const IIdentifier*>& offeneFelder) override;
    int getAnzahl(int kategorie) override;
    // The findings of the category; the text is not used.
    int getAnzahl(const std::string& text, int kategorie) const;

    // In order of arrival.
    const std::vector<Eintrag>& getEintraege() const { return eintraege_; }

private:
    void speichere(int art, const std::string& regel, const std::string& id, const IIdentifier& feld,
                   const std::string& text, int kategorie);

    std::vector<Eintrag> eintraege_;
};

class RofoErgebnisImpl : public IErgebnis {
public:
    explicit RofoErgebnisImpl(IErgebnis* wrapped);
    // Leaves the wrapped receiver alone.
    ~RofoErgebnisImpl() override;

    // 0 for a dropped finding, else the wrapped receiver's answer.
    int addHinweis(const std::string& regel, const std::string& id, const IIdentifier& feld, const std::string& text,
                   int kategorie, const std::set<const IIdentifier*>& referenzierteFelder,
                   const std::set<const IIdentifier*>& zweite,
                   const std::set<const IIdentifier*>& offeneFelder) override;
    int addFehler(const std::string& regel, const std::string& id, const IIdentifier& feld, const std::string& text,
                  int kategorie, const std::set<const IIdentifier*>& referenzierteFelder,
                  const std::set<const IIdentifier*>& zweite,
                  const std::set<const IIdentifier*>& offeneFelder) override;
    int getAnzahl(int kategorie) override;

private:
    IErgebnis* wrapped_;
};

}  // namespace tamrinrules_37_0
