/*
 * Runs checks of the rule set for a caller: both entry points refuse a null logger, make sure the
 * shared members exist and end in pruefe, which builds one ValidationCommand per call. Metadata,
 * dispatcher and block pool are shared by all calls, while the command, wrapper and recorder live
 * on the stack of one call. The debug level only decides whether the wrapper and recorder stand
 * between the run and the caller's receiver.
 */
#include "kavo_20_2018/TRValidator_kavo_20_2018.h"

#include <mutex>
#include <stdexcept>

#include "kavo_20_2018/Meta_kavo_20_2018.h"
#include "tamrinrules/core/ErgebnisWrapper.h"
#include "tamrinrules/core/TestfallRecorder.h"
#include "tamrinrules/core/ValidationCommand.h"

namespace kavo_20_2018 {

namespace {

// Has to run before anything else in a check, because the debug query and the error logging in
// pruefe dereference the logger without a test of their own.
void pruefeLogger(const tamrinrules_37_0::ILogger* logger, const char* operation) {
    if (logger == nullptr)
        throw std::invalid_argument(std::string("Validator_kavo_20_2018::") + operation + "(): kein Logger");
}

}  // namespace

TRValidator_kavo_20_2018::TRValidator_kavo_20_2018() : meta_(nullptr), validierung_(nullptr) {}

// The dispatcher was built with the metadata pointer, so it goes first. The two raw pointers are
// only cleared, since the validator does not own what they point to.
TRValidator_kavo_20_2018::~TRValidator_kavo_20_2018() {
    dispatcher_.reset();
    validierung_ = nullptr;
    meta_ = nullptr;
}

void TRValidator_kavo_20_2018::initialisiere() {
    // An exception leaves the flag unset, so a later call runs the block again; threads arriving
    // meanwhile wait for the outcome.
    std::call_once(einmal_, [this] {
        const Meta_kavo_20_2018* meta = dynamic_cast<const Meta_kavo_20_2018*>(Meta_kavo_20_2018::getInstance());
        // The cast yields null both for a null instance and for an object of another type.
        if (meta == nullptr) throw std::logic_error("Validator_kavo_20_2018: unerwartete Metadaten");
        // Held locally until the end: if a later step throws, the new dispatcher is freed and
        // dispatcher_ stays null.
        std::unique_ptr<R_kavo_20_2018> dispatcher(new R_kavo_20_2018(meta));
        meta_ = meta;
        validierung_ = meta->getMetaDataValidierung();
        dispatcher_ = std::move(dispatcher);
    });
}

void TRValidator_kavo_20_2018::checkAll(tamrinrules_37_0::IDaten* daten,
                                        const std::map<std::string, tamrinrules_37_0::IApplikationsBed*>& bedingungen,
                                        tamrinrules_37_0::IErgebnis* ergebnis,
                                        const tamrinrules_37_0::ValidierungsModus& modus,
                                        tamrinrules_37_0::ILogger* logger) {
    pruefeLogger(logger, "checkAll");
    initialisiere();
    if (logger->isDebugEnabled()) {
        tamrinrules_37_0::ErgebnisWrapper wrapper(ergebnis);
        // A full check has no field selection, but the recorder takes a set in either case. The
        // set is declared before the recorder and so outlives it.
        const std::set<const tamrinrules_37_0::IIdentifier*> keineFelder;
        // Declared after the wrapper: its record is written before the wrapper goes.
        tamrinrules_37_0::TestfallRecorder recorder(daten, &wrapper, keineFelder, bedingungen, modus, logger,
                                                    validierung_, true);
        pruefe(daten, nullptr, bedingungen, &wrapper, modus, logger);
    } else {
        pruefe(daten, nullptr, bedingungen, ergebnis, modus, logger);
    }
}

void TRValidator_kavo_20_2018::check(tamrinrules_37_0::IDaten* daten,
                                     const std::set<const tamrinrules_37_0::IIdentifier*>& felder,
                                     const std::map<std::string, tamrinrules_37_0::IApplikationsBed*>& bedingungen,
                                     tamrinrules_37_0::IErgebnis* ergebnis,
                                     const tamrinrules_37_0::ValidierungsModus& modus,
                                     tamrinrules_37_0::ILogger* logger) {
    pruefeLogger(logger, "check");
    initialisiere();
    if (logger->isDebugEnabled()) {
        // The order matters here as in checkAll: locals are destroyed in reverse, also when pruefe
        // throws, so the recorder still finds its wrapper alive.
        tamrinrules_37_0::ErgebnisWrapper wrapper(ergebnis);
        tamrinrules_37_0::TestfallRecorder recorder(daten, &wrapper, felder, bedingungen, modus, logger, validierung_,
                                                    false);
        pruefe(daten, &felder, bedingungen, &wrapper, modus, logger);
    } else {
        pruefe(daten, &felder, bedingungen, ergebnis, modus, logger);
    }
}

// Shared body of both entry points. The pointer, not the size of the set, selects the mode: null
// means a full check, while an empty set is still a partial check.
void TRValidator_kavo_20_2018::pruefe(tamrinrules_37_0::IDaten* daten,
                                      const std::set<const tamrinrules_37_0::IIdentifier*>* felder,
                                      const std::map<std::string, tamrinrules_37_0::IApplikationsBed*>& bedingungen,
                                      tamrinrules_37_0::IErgebnis* ergebnis,
                                      const tamrinrules_37_0::ValidierungsModus& modus,
                                      tamrinrules_37_0::ILogger* logger) {
    const char* const operation = felder ? "check()" : "checkAll()";
    try {
        // Built inside the try block, so a failure while setting up the command is logged like one
        // from the run itself.
        tamrinrules_37_0::ValidationCommand lauf(dispatcher_.get(), modus, validierung_, logger, bloecke_);
        if (felder)
            lauf.check(daten, *felder, bedingungen, ergebnis);
        else
            lauf.checkAll(daten, bedingungen, ergebnis);
    } catch (const std::exception& e) {
        if (logger->isErrorEnabled())
            logger->error(std::string("Unerwarteter Fehler in Validator_kavo_20_2018::") + operation + ": " + e.what());
        // A bare throw passes on the original object with its dynamic type; throwing e would copy
        // it down to std::exception.
        throw;
    } catch (...) {
        if (logger->isErrorEnabled())
            logger->error(std::string("Unbekannte exception in Validator_kavo_20_2018::") + operation + ".");
        throw;
    }
}

const tamrinrules_37_0::IMetaDatenartVZApp* TRValidator_kavo_20_2018::getMetaDatenart() {
    // meta_ is null until initialisation, so a call before the first check has to trigger it.
    initialisiere();
    return meta_;
}

boost::any TRValidator_kavo_20_2018::getInfo(const std::string& key) const { return Meta_kavo_20_2018::getInfo(key); }

}  // namespace kavo_20_2018
