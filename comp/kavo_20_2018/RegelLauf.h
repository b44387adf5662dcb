#pragma once

// How the dispatcher walks its rule lists: the fixed order of the rule kinds
// and form groups, the probes for form instances, the instance vectors and
// the timing of every rule call. The walk sees a run only through RegelLauf;
// the dispatcher binds it to the rule context of the run, a test can record.
//
// Order of a full run (laufeRegeln), by rule kind:
//   0 errors: the global error list with {0}; then each form group, for each
//     present instance i = 1 .. highest instance, its error list with {i};
//   1 hints: the same with the hint lists; groups without hint rules are not
//     probed;
//   2 all: the global error list, then the global hint list; then each form
//     group, per instance its error list followed by its hint list;
//   any other value: std::runtime_error "Regelart <n> wird nicht
//     unterstuetzt." before any rule or probe.
// A form group runs for the instances that vorhandeneInstanzen names: gaps in
// the numbering are passed over, instances above the group's highest instance
// are never visited.
//
// An exception that leaves a rule ends the walk at once and passes unchanged;
// the interrupted rule gets no timing line. A full run passes over a rule
// call that the run knows to find nothing (findetNichts). Nothing here keeps
// state.

#include <stdexcept>
#include <string>
#include <vector>

#include <boost/date_time/posix_time/ptime.hpp>

#include "kavo_20_2018/RegelTabellen.h"

namespace kavo_20_2018 {

// What walking the rules needs of a run.
class RegelLauf {
public:
    virtual ~RegelLauf() {}
    // 0 when the data hold that instance of the form (instance 0: any
    // instance), 2 when not.
    virtual int vordruckInstanzVorhanden(const std::string& vordruck, long instanz) = 0;
    // The start time of a rule call.
    virtual boost::posix_time::ptime jetzt() = 0;
    // The timing line of a rule that has run.
    virtual void logRegelDauer(const RegelEintrag& regel, int instanz, const boost::posix_time::ptime& start) = 0;
    virtual void rufe(const RegelEintrag& regel, const std::vector<long>& instanzen) = 0;
    // The instance numbers 1 .. hoechsteInstanz that the data hold, ascending.
    // By default every number is probed (after one probe with instance 0);
    // a run that can list its instances answers the same without probing.
    virtual std::vector<long> vorhandeneInstanzen(const std::string& vordruck, long hoechsteInstanz);
    // True when the rule's call with the instance vector cannot find anything,
    // so that a full run may pass over it untimed. By default every rule runs.
    virtual bool findetNichts(const RegelEintrag& regel, const std::vector<long>& instanzen);
    // findetNichts for every rule of a full run's list with the instance
    // vector, before the first of them runs: `nichts` gets one entry per
    // rule, nonzero where it holds. By default findetNichts of each rule.
    virtual void findenNichts(const RegelListe& liste, const std::vector<long>& instanzen, std::vector<char>& nichts);
};

// The timed call of one rule: start time, the rule, its timing line with the
// first element of the instance vector (0 for an empty vector). A rule that
// cannot run is neither called nor timed.
void rufeZeitgemessen(RegelLauf& lauf, const RegelEintrag& regel, const std::vector<long>& instanzen);

// Timed calls of every rule of the list, in list order.
void laufeListe(RegelLauf& lauf, const RegelListe& liste, const std::vector<long>& instanzen);

// The preliminary rules with {0}, whatever the rule kind of the run.
void laufeVorabRegeln(RegelLauf& lauf);

// The rules of a rule kind, in the order above.
void laufeRegeln(RegelLauf& lauf, int regelart);

// The refusal of a rule kind other than 0, 1 and 2.
std::runtime_error regelartNichtUnterstuetzt(int regelart);

}  // namespace kavo_20_2018
