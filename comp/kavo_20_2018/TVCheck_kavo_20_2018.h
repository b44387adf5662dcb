#pragma once

// The checkers of a partial validation. A partial validation runs, for each
// requested field occurrence, the rules tied to the occurrence's field by its
// interne Feldnummer (its position in the field table): the error rules
// (TVCheckFehler_kavo_20_2018), the hint rules (TVCheckHinweis_kavo_20_2018),
// both (TVCheckAlle_kavo_20_2018: errors first) or the preliminary rules
// (TVCheckPreliminary_kavo_20_2018). Each rule is a timed call with the
// occurrence's index vector as its instance vector; a number without such
// rules, negative or beyond the field table runs nothing.
//
// laufeTeilValidierung is the dispatcher's partial validation: it chooses the
// checker by the rule kind (0 errors, 1 hints, 2 all; any other value:
// std::runtime_error "Regelart <n> wird nicht unterstuetzt." before any rule),
// then runs the preliminary checker for every occurrence, then the chosen
// checker for every occurrence, both passes in the map's order. The
// interne Feldnummer of an occurrence is looked up in each pass from the
// identifier's path (its unique name); an exception of the lookup or of a
// rule ends the call and passes unchanged, and the chosen checker is
// destroyed on the way out.
//
// Checkers hold nothing but the dispatcher pointer (not owned) and are made
// per call; they are not shared between threads. Through the runtime's
// interface (check with the rule context) a checker runs the rules on its
// dispatcher, which must have been set (std::logic_error otherwise).

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "kavo_20_2018/RegelLauf.h"
#include "kavo_20_2018/RegelTabellen.h"
#include "tamrinrules/base/RtInternalIdentifier.h"
#include "tamrinrules/core/ITeilValidierungChecker.h"

namespace kavo_20_2018 {

// The rules of a rule kind tied to an interne Feldnummer; an empty list for a
// number outside the field table.
const RegelListe& regelnDesFeldes(RegelArt art, int nummer);

class TVCheck_kavo_20_2018 : public tamrinrules_37_0::ITeilValidierungChecker {
public:
    TVCheck_kavo_20_2018();
    ~TVCheck_kavo_20_2018() override;

    virtual void setDispatcher(R_kavo_20_2018* dispatcher);
    R_kavo_20_2018* getDispatcher() const { return dispatcher_; }

    void check(tamrinrules_37_0::MainValidatorController& kontext, int nummer,
               const std::vector<long>& indizes) override;
    virtual void check(RegelLauf& lauf, int nummer, const std::vector<long>& indizes) = 0;

protected:
    R_kavo_20_2018* dispatcher_;
};

class TVCheckFehler_kavo_20_2018 : public TVCheck_kavo_20_2018 {
public:
    using TVCheck_kavo_20_2018::check;
    void check(RegelLauf& lauf, int nummer, const std::vector<long>& indizes) override;
};

class TVCheckHinweis_kavo_20_2018 : public TVCheck_kavo_20_2018 {
public:
    using TVCheck_kavo_20_2018::check;
    void check(RegelLauf& lauf, int nummer, const std::vector<long>& indizes) override;
};

class TVCheckPreliminary_kavo_20_2018 : public TVCheck_kavo_20_2018 {
public:
    using TVCheck_kavo_20_2018::check;
    void check(RegelLauf& lauf, int nummer, const std::vector<long>& indizes) override;
};

class TVCheckAlle_kavo_20_2018 : public TVCheck_kavo_20_2018 {
public:
    using TVCheck_kavo_20_2018::check;
    // Sets the dispatcher of both parts.
    void setDispatcher(R_kavo_20_2018* dispatcher) override;
    void check(RegelLauf& lauf, int nummer, const std::vector<long>& indizes) override;

    const TVCheckFehler_kavo_20_2018& getFehler() const { return fehler_; }
    const TVCheckHinweis_kavo_20_2018& getHinweis() const { return hinweis_; }

private:
    TVCheckFehler_kavo_20_2018 fehler_;
    TVCheckHinweis_kavo_20_2018 hinweis_;
};

void laufeTeilValidierung(RegelLauf& lauf, R_kavo_20_2018* dispatcher, int regelart,
                          const std::map<std::string, tamrinrules_37_0::RtInternalIdentifier>& felder,
                          const std::function<int(const std::string& pfad)>& interneFeldnummer);

}  // namespace kavo_20_2018
