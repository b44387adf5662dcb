#pragma once

// A RegelLauf for the tests: the form instances it holds are given per form;
// it records every probe, every rule call with its instance vector and every
// event of a timed call, in order. Each start time is one second after the
// previous one, so a timing line shows which start it was given. Optionally a
// rule throws when called, and rules can be marked as not runnable.

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <boost/date_time/posix_time/posix_time.hpp>

#include "kavo_20_2018/RegelLauf.h"

namespace kavo_20_2018_test {

struct Aufruf {
    std::string id;
    std::vector<long> instanzen;
    bool operator==(const Aufruf& o) const { return id == o.id && instanzen == o.instanzen; }
};

inline std::ostream& operator<<(std::ostream& os, const Aufruf& a) {
    os << a.id << "{";
    for (std::size_t i = 0; i < a.instanzen.size(); ++i) os << (i ? "," : "") << a.instanzen[i];
    return os << "}";
}

struct RegelFehler : std::logic_error {
    using std::logic_error::logic_error;
};

class AufzeichnenderLauf : public kavo_20_2018::RegelLauf {
public:
    // Present instances per form name.
    std::map<std::string, std::set<long>> vorhanden;
    // A rule that throws RegelFehler when called (empty: none).
    std::string wirftBei;

    std::vector<std::pair<std::string, long>> proben;
    std::vector<Aufruf> aufrufe;
    // "jetzt", "rufe <id>", "log <id> <instanz> <start second>"
    std::vector<std::string> ereignisse;

    int vordruckInstanzVorhanden(const std::string& vordruck, long instanz) override {
        proben.emplace_back(vordruck, instanz);
        auto it = vorhanden.find(vordruck);
        if (it == vorhanden.end() || it->second.empty()) return 2;
        if (instanz == 0) return 0;
        return it->second.count(instanz) ? 0 : 2;
    }

    boost::posix_time::ptime jetzt() override {
        ereignisse.push_back("jetzt");
        return basis_ + boost::posix_time::seconds(++uhr_);
    }

    void logRegelDauer(const kavo_20_2018::RegelEintrag& regel, int instanz,
                       const boost::posix_time::ptime& start) override {
        ereignisse.push_back("log " + std::string(regel.id) + " " + std::to_string(instanz) + " " +
                             std::to_string((start - basis_).total_seconds()));
    }

    void rufe(const kavo_20_2018::RegelEintrag& regel, const std::vector<long>& instanzen) override {
        ereignisse.push_back("rufe " + std::string(regel.id));
        aufrufe.push_back(Aufruf{regel.id, instanzen});
        if (wirftBei == regel.id) throw RegelFehler("Regel " + wirftBei);
    }

    // The calls of rules of one list, in order.
    std::vector<Aufruf> aufrufeAus(const kavo_20_2018::RegelListe& liste) const {
        std::set<std::string> ids;
        for (const kavo_20_2018::RegelEintrag* r : liste) ids.insert(r->id);
        std::vector<Aufruf> out;
        for (const Aufruf& a : aufrufe)
            if (ids.count(a.id)) out.push_back(a);
        return out;
    }

    std::size_t probenFuer(const std::string& vordruck) const {
        std::size_t n = 0;
        for (const auto& p : proben) n += p.first == vordruck;
        return n;
    }

private:
    boost::posix_time::ptime basis_{boost::gregorian::date(2018, 1, 1)};
    long uhr_ = 0;
};

// The ids of a list, in order.
inline std::vector<std::string> ids(const kavo_20_2018::RegelListe& liste) {
    std::vector<std::string> out;
    for (const kavo_20_2018::RegelEintrag* r : liste) out.push_back(r->id);
    return out;
}

// The calls that running the list once with the instance vector would make.
inline std::vector<Aufruf> erwartet(const kavo_20_2018::RegelListe& liste, const std::vector<long>& instanzen) {
    std::vector<Aufruf> out;
    for (const kavo_20_2018::RegelEintrag* r : liste) out.push_back(Aufruf{r->id, instanzen});
    return out;
}

}  // namespace kavo_20_2018_test
