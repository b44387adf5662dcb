/*
 * Executes trees of processing steps and folds the codes of the children into one result. The
 * three list classes differ only in the arguments they hand on: each wraps them in a lambda and
 * leaves the work to runList, which calls every child it reaches through runGuarded. LoopNutzdaten
 * leads from the request down to its single blocks, and ErklProcessingStepAdapter from a block to
 * a declaration. After each child the merged code decides whether the next one still runs.
 */
#include "kavooxa2/ProcessingSteps.h"

#include <exception>
#include <memory>
#include <new>
#include <stdexcept>

#include <boost/core/demangle.hpp>

#include "kavoapi/HostErrorCodes.h"
#include "kavoapi/HostFactory.h"
#include "kavoapi/IProgressReporter.h"
#include "kavooxa2/HostLogging.h"
#include "kavooxa2/OXAErklDaten.h"
#include "kavooxa2/OXANutzdatenListe.h"
#include "kavooxa2/ResultCodes.h"

namespace kavo::oxa2 {

namespace iface = kavo::plugin2::iface;

namespace {

// Runs one step call; an exception becomes an internal error, so that it ends
// the list instead of leaving the plug-in into the host.
template <class Step, class Call>
int runGuarded(const Step& step, Call call) {
    // std::bad_alloc derives from std::exception, so its handler has to stand first to be reached.
    // All three handlers fall through to the common return below; typeid on the reference yields
    // the dynamic class, so the log names the concrete step and not the interface.
    try {
        return call();
    } catch (const std::bad_alloc&) {
        logToHost(LOG_STUFE_FEHLER,
                  "Verarbeitungsschritt " + getStepTypeName(typeid(step)) + ": Nicht genuegend Arbeitsspeicher");
    } catch (const std::exception& e) {
        logToHost(LOG_STUFE_FEHLER, "Verarbeitungsschritt " + getStepTypeName(typeid(step)) +
                                        " scheiterte mit einer Ausnahme: " + e.what());
    } catch (...) {
        logToHost(LOG_STUFE_FEHLER, "Verarbeitungsschritt " + getStepTypeName(typeid(step)) +
                                        " scheiterte mit einer unbekannten Ausnahme");
    }
    return iface::RC_INTERNER_FEHLER;
}

template <class Step, class Call>
int runList(const std::vector<boost::shared_ptr<Step>>& steps, const std::string& name, bool logged, Call call) {
    if (logged) {
        logToHost(LOG_STUFE_INFO, "Beginne Verarbeitung von " + name);
    }
    int result = iface::RC_OK;
    for (const boost::shared_ptr<Step>& step : steps) {
        // The merged code is tested, not the child's own. A break skips the remaining children but
        // still reaches the closing log line, so begin and end stay paired in the log.
        result = mergeResultCodes(result, runGuarded(*step, [&]() { return call(*step); }));
        if (!isContinueCode(result)) {
            break;
        }
    }
    if (logged) {
        logToHost(LOG_STUFE_INFO, "Beende Verarbeitung von " + name);
    }
    return result;
}

}  // namespace

// type.name() alone would not match the readable names callers pass: with GCC or Clang on Linux it
// gives "N4kavo4oxa212CheckVorsatzE" for kavo::oxa2::CheckVorsatz.
std::string getStepTypeName(const std::type_info& type) { return boost::core::demangle(type.name()); }

// typeid(*this) gives the most derived class and the comparison is exact, so a step derived from
// the named class counts 0.
int IProcessingStep::countSteps(const std::string& typeName) const {
    return getStepTypeName(typeid(*this)) == typeName ? 1 : 0;
}

int INutzdatenProcessingStep::countSteps(const std::string& typeName) const {
    return getStepTypeName(typeid(*this)) == typeName ? 1 : 0;
}

int IErklProcessingStep::countSteps(const std::string& typeName) const {
    return getStepTypeName(typeid(*this)) == typeName ? 1 : 0;
}

int ProcessingSteps::process(iface::IProcessingRequest& request, const ProcessingContext& context,
                             ResultCollector& collector) {
    return runList(steps_, name_, true,
                   [&](IProcessingStep& step) { return step.process(request, context, collector); });
}

int NutzdatenProcessingSteps::process(iface::IProcessingOptions& options, OXADaten& block,
                                      const ProcessingContext& context, ResultCollector& collector) {
    return runList(steps_, name_, !name_.empty(),
                   [&](INutzdatenProcessingStep& step) { return step.process(options, block, context, collector); });
}

int ErklProcessingSteps::process(iface::IProcessingOptions& options, OXAErklDaten& erklaerung,
                                 const ProcessingContext& context, ResultCollector& collector) {
    return runList(steps_, name_, true,
                   [&](IErklProcessingStep& step) { return step.process(options, erklaerung, context, collector); });
}

ErklProcessingStepAdapter::ErklProcessingStepAdapter(const boost::shared_ptr<IErklProcessingStep>& step) : step_(step) {
    // Rejected here because process and countSteps dereference step_ without a test of their own.
    if (!step_) {
        throw std::invalid_argument("ErklProcessingStepAdapter ohne Verarbeitungsschritt");
    }
}

int ErklProcessingStepAdapter::process(iface::IProcessingOptions& options, OXADaten& block,
                                       const ProcessingContext& context, ResultCollector& collector) {
    OXAErklDaten* erklaerung = dynamic_cast<OXAErklDaten*>(&block);
    if (erklaerung == nullptr) {
        logToHost(LOG_STUFE_FEHLER,
                  "Inkonsistenter Zustand: Es liegen keine Erklaerungssteuerdaten zur Validierung vor");
        return iface::RC_INKONSISTENTER_ZUSTAND;
    }
    // An exception of the inner step passes through the adapter and is caught by the runGuarded
    // call of the enclosing list or loop, whose log line then names the adapter's class.
    return step_->process(options, *erklaerung, context, collector);
}

int ErklProcessingStepAdapter::countSteps(const std::string& typeName) const {
    // The qualified call runs the base version, which tests the adapter's own name; an unqualified
    // one would call this override again without end.
    return step_->countSteps(typeName) + INutzdatenProcessingStep::countSteps(typeName);
}

LoopNutzdaten::LoopNutzdaten(const boost::shared_ptr<INutzdatenProcessingStep>& step) : step_(step) {
    if (!step_) {
        throw std::invalid_argument("LoopNutzdaten ohne Verarbeitungsschritt");
    }
}

int LoopNutzdaten::process(iface::IProcessingRequest& request, const ProcessingContext& context,
                           ResultCollector& collector) {
    // dynamic_cast of a null pointer gives null, so the test below covers absent data as well as
    // data of another class.
    OXANutzdatenListe* liste = dynamic_cast<OXANutzdatenListe*>(request.getNutzdaten());
    iface::IProcessingOptions* options = request.getOptions();
    if (liste == nullptr || options == nullptr) {
        logToHost(LOG_STUFE_FEHLER, "Inkonsistenter Zustand: Nutzdaten liegen nicht im erwarteten Format vor");
        return iface::RC_INKONSISTENTER_ZUSTAND;
    }
    const unsigned n = liste->size();

    std::unique_ptr<iface::IProgressReporter> fortschritt;
    // Progress is optional: without a factory, or when it returns null, fortschritt stays empty
    // and melde does nothing.
    if (iface::ProgressReporterFactoryFunc factory = iface::getFactoryFunc<iface::FACTORY_PROGRESS_REPORTER>()) {
        fortschritt.reset(factory(context.getPluginContext()));
    }
    const auto melde = [&](unsigned current) {
        if (fortschritt) {
            fortschritt->reportProgress(iface::PROGRESS_PHASE_BLOCKS, static_cast<int>(current), static_cast<int>(n));
        }
    };

    int result = iface::RC_OK;
    for (unsigned i = 0; i < n; ++i) {
        // Reported before the block is processed, so the number is that of the blocks already
        // done: three blocks give 0, 1 and 2 of 3, and the call after the loop gives 3 of 3.
        melde(i);
        OXADaten* block = liste->getNutzdatenblock(i);
        if (block == nullptr) {
            logToHost(LOG_STUFE_FEHLER, "Inkonsistenter Zustand: Nutzdaten liegen nicht im erwarteten Format vor");
            result = mergeResultCodes(result, iface::RC_INKONSISTENTER_ZUSTAND);
            break;
        }
        // The guard sits around each single block, so an exception becomes the code of that block
        // and goes through the same merge as a returned one.
        result = mergeResultCodes(
            result, runGuarded(*step_, [&]() { return step_->process(*options, *block, context, collector); }));
        if (!isContinueCode(result)) {
            break;
        }
    }
    melde(n);
    return result;
}

int LoopNutzdaten::countSteps(const std::string& typeName) const {
    return step_->countSteps(typeName) + IProcessingStep::countSteps(typeName);
}

}  // namespace kavo::oxa2
