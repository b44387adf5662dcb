#pragma once

// TRValidator_kavo_20_2018: the validator of the GewSt 2018 rule set, the one
// object through which the plug-in runs it. It holds no rule logic: on first
// use (the first checkAll, check or getMetaDatenart) it takes the
// process-wide metadata root and creates the dispatcher; each check then runs
// one ValidationCommand on the stack with the dispatcher, the caller's mode,
// the metadata's view of a run and the caller's logger.
//
// With the logger's debug level on, the findings pass through an
// ErgebnisWrapper and the call is written as a test case (TestfallRecorder)
// when it ends, also when it ends by an exception; the findings that reach
// the caller's receiver are the same either way.
//
// Failures: an exception leaving a run is logged at error level (when that
// level is enabled) as "Unerwarteter Fehler in
// Validator_kavo_20_2018::checkAll(): " + what() (check: "...::check(): "),
// or "Unbekannte exception in Validator_kavo_20_2018::checkAll()." for one
// that is no std::exception, and rethrown unchanged. A failure of the first
// initialisation reaches its caller; the next call tries again. A null logger
// is refused with std::invalid_argument. getInfo never initialises.
//
// Threads: the initialisation runs once under concurrent first use; later
// checks only read the shared members and each owns its run. The runs'
// values lie on memory blocks of one pool that the validator keeps between
// runs (util::BlockPool: safe from several threads; at most
// DEFAULT_MAX_BLOCKS blocks kept, every run holds only what it filled).

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include <boost/any.hpp>

#include "kavo_20_2018/R_kavo_20_2018.h"
#include "tamrinrules/base/ITRValidator.h"
#include "util/BlockPool.h"

namespace kavo_20_2018 {

class Meta_kavo_20_2018;

class TRValidator_kavo_20_2018 : public tamrinrules_37_0::ITRValidator {
public:
    TRValidator_kavo_20_2018();
    ~TRValidator_kavo_20_2018() override;

    TRValidator_kavo_20_2018(const TRValidator_kavo_20_2018&) = delete;
    TRValidator_kavo_20_2018& operator=(const TRValidator_kavo_20_2018&) = delete;

    void checkAll(tamrinrules_37_0::IDaten* daten,
                  const std::map<std::string, tamrinrules_37_0::IApplikationsBed*>& bedingungen,
                  tamrinrules_37_0::IErgebnis* ergebnis, const tamrinrules_37_0::ValidierungsModus& modus,
                  tamrinrules_37_0::ILogger* logger) override;
    void check(tamrinrules_37_0::IDaten* daten, const std::set<const tamrinrules_37_0::IIdentifier*>& felder,
               const std::map<std::string, tamrinrules_37_0::IApplikationsBed*>& bedingungen,
               tamrinrules_37_0::IErgebnis* ergebnis, const tamrinrules_37_0::ValidierungsModus& modus,
               tamrinrules_37_0::ILogger* logger) override;
    const tamrinrules_37_0::IMetaDatenartVZApp* getMetaDatenart() override;
    boost::any getInfo(const std::string& key) const override;

    // The dispatcher; null until the validator is initialised.
    const R_kavo_20_2018* getDispatcher() const { return dispatcher_.get(); }

private:
    void initialisiere();
    void pruefe(tamrinrules_37_0::IDaten* daten, const std::set<const tamrinrules_37_0::IIdentifier*>* felder,
                const std::map<std::string, tamrinrules_37_0::IApplikationsBed*>& bedingungen,
                tamrinrules_37_0::IErgebnis* ergebnis, const tamrinrules_37_0::ValidierungsModus& modus,
                tamrinrules_37_0::ILogger* logger);

    std::once_flag einmal_;
    const Meta_kavo_20_2018* meta_;
    tamrinrules_37_0::IMetaDataValidierung* validierung_;
    std::unique_ptr<R_kavo_20_2018> dispatcher_;
    const std::shared_ptr<kavo::util::BlockPool> bloecke_ = std::make_shared<kavo::util::BlockPool>();
};

}  // namespace kavo_20_2018
