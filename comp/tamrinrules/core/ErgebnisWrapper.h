#pragma once

// ErgebnisWrapper: a result sink that remembers every finding before it
// passes it on to the sink it wraps, so that a whole validation call can be
// written as a test case afterwards (TestfallRecorder).
//
// The wrapped sink is not owned (null: nothing is passed on, add... return
// 0, getAnzahl counts nothing). The identifier of a finding is copied;
// everything the wrapped sink raises passes through, after the finding has
// been recorded. Belongs to one call; not synchronised.

#include <set>
#include <string>
#include <vector>

#include "tamrinrules/base/RtExternalIdentifier.h"
#include "tamrinrules/base/RuntimeInterfaces.h"

namespace tamrinrules_37_0 {

class ErgebnisWrapper : public IErgebnis {
public:
    struct Eintrag {
        Eintrag(const std::string& regel, const std::string& id, const IIdentifier& feld, const std::string& text,
                int kategorie, bool istFehler);
        std::string regel;
        std::string id;
        RtExternalIdentifier feld;
        std::string text;
        int kategorie;
        bool istFehler;
    };

    explicit ErgebnisWrapper(IErgebnis* inner);

    int addHinweis(const std::string& regel, const std::string& id, const IIdentifier& feld, const std::string& text,
                   int kategorie, const std::set<const IIdentifier*>& referenzierteFelder,
                   const std::set<const IIdentifier*>& zweite,
                   const std::set<const IIdentifier*>& offeneFelder) override;
    int addFehler(const std::string& regel, const std::string& id, const IIdentifier& feld, const std::string& text,
                  int kategorie, const std::set<const IIdentifier*>& referenzierteFelder,
                  const std::set<const IIdentifier*>& zweite,
                  const std::set<const IIdentifier*>& offeneFelder) override;
    int getAnzahl(int kategorie) override;

    const std::vector<Eintrag>& getEintraege() const { return eintraege_; }

private:
    IErgebnis* inner_;
    std::vector<Eintrag> eintraege_;
};

}  // namespace tamrinrules_37_0
