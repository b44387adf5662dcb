// The processing-step framework: a processing run is a tree of steps at three
// levels, the whole request (IProcessingStep), one data block
// (INutzdatenProcessingStep) and one declaration with its envelope values
// (IErklProcessingStep). Each step returns a result code (ResultCodes.h).
//
// - ProcessingSteps, NutzdatenProcessingSteps, ErklProcessingSteps: named
//   lists that run their children in insertion order with their own
//   arguments, merge the children's codes and stop at the first code that
//   ends processing. A list logs "Beginne Verarbeitung von <name>" and
//   "Beende Verarbeitung von <name>" at level 1 (NutzdatenProcessingSteps only
//   when it has a name); an empty list returns 0.
// - ErklProcessingStepAdapter runs a declaration step on a data block that is
//   an OXAErklDaten (else 610001017).
// - LoopNutzdaten runs a data-block step for every block of the request's
//   OXANutzdatenListe (else 610001017), reporting progress in phase 30.
//
// No exception leaves a list or the loop: a child that throws is logged at
// level 4 ("Verarbeitungsschritt <type> scheiterte mit einer Ausnahme: <text>")
// and counts as 610001032, which ends the list.
//
// countSteps(typeName) counts the steps of a tree whose dynamic class has that
// fully qualified name ("kavo::oxa2::CheckVorsatz"); lists do not count
// themselves, the adapter and the loop do.
//
// Steps are shared (boost::shared_ptr); a list keeps its children alive. A
// null step is not added. A tree belongs to one run and one thread.
#pragma once

#include <string>
#include <typeinfo>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "kavoapi/IProcessingOptions.h"
#include "kavoapi/IProcessingRequest.h"
#include "kavooxa2/ProcessingContext.h"
#include "kavooxa2/ResultCollector.h"

namespace kavo::oxa2 {

class OXADaten;
class OXAErklDaten;

// The fully qualified name of a class, as countSteps compares it.
std::string getStepTypeName(const std::type_info& type);

class IProcessingStep {
public:
    virtual ~IProcessingStep() = default;
    virtual int process(kavo::plugin2::iface::IProcessingRequest& request, const ProcessingContext& context,
                        ResultCollector& collector) = 0;
    // 1 when typeName names this step's dynamic class, else 0.
    virtual int countSteps(const std::string& typeName) const;
};

class INutzdatenProcessingStep {
public:
    virtual ~INutzdatenProcessingStep() = default;
    virtual int process(kavo::plugin2::iface::IProcessingOptions& options, OXADaten& block,
                        const ProcessingContext& context, ResultCollector& collector) = 0;
    virtual int countSteps(const std::string& typeName) const;
};

class IErklProcessingStep {
public:
    virtual ~IErklProcessingStep() = default;
    virtual int process(kavo::plugin2::iface::IProcessingOptions& options, OXAErklDaten& erklaerung,
                        const ProcessingContext& context, ResultCollector& collector) = 0;
    virtual int countSteps(const std::string& typeName) const;
};

template <class I>
class Composite : public I {
public:
    void add(const boost::shared_ptr<I>& step) {
        if (step) {
            steps_.push_back(step);
        }
    }
    const std::vector<boost::shared_ptr<I>>& getSteps() const { return steps_; }

    int countSteps(const std::string& typeName) const override {
        int count = 0;
        for (const boost::shared_ptr<I>& step : steps_) {
            count += step->countSteps(typeName);
        }
        return count;
    }

protected:
    std::vector<boost::shared_ptr<I>> steps_;
};

class ProcessingSteps : public Composite<IProcessingStep> {
public:
    explicit ProcessingSteps(const std::string& name) : name_(name) {}
    int process(kavo::plugin2::iface::IProcessingRequest& request, const ProcessingContext& context,
                ResultCollector& collector) override;
    const std::string& getName() const { return name_; }

private:
    std::string name_;
};

class NutzdatenProcessingSteps : public Composite<INutzdatenProcessingStep> {
public:
    NutzdatenProcessingSteps() = default;
    explicit NutzdatenProcessingSteps(const std::string& name) : name_(name) {}
    int process(kavo::plugin2::iface::IProcessingOptions& options, OXADaten& block, const ProcessingContext& context,
                ResultCollector& collector) override;
    const std::string& getName() const { return name_; }

private:
    std::string name_;
};

class ErklProcessingSteps : public Composite<IErklProcessingStep> {
public:
    explicit ErklProcessingSteps(const std::string& name) : name_(name) {}
    int process(kavo::plugin2::iface::IProcessingOptions& options, OXAErklDaten& erklaerung,
                const ProcessingContext& context, ResultCollector& collector) override;
    const std::string& getName() const { return name_; }

private:
    std::string name_;
};

class ErklProcessingStepAdapter : public INutzdatenProcessingStep {
public:
    // Throws std::invalid_argument for a null step.
    explicit ErklProcessingStepAdapter(const boost::shared_ptr<IErklProcessingStep>& step);
    int process(kavo::plugin2::iface::IProcessingOptions& options, OXADaten& block, const ProcessingContext& context,
                ResultCollector& collector) override;
    int countSteps(const std::string& typeName) const override;

private:
    boost::shared_ptr<IErklProcessingStep> step_;
};

class LoopNutzdaten : public IProcessingStep {
public:
    // Throws std::invalid_argument for a null step.
    explicit LoopNutzdaten(const boost::shared_ptr<INutzdatenProcessingStep>& step);
    int process(kavo::plugin2::iface::IProcessingRequest& request, const ProcessingContext& context,
                ResultCollector& collector) override;
    int countSteps(const std::string& typeName) const override;

private:
    boost::shared_ptr<INutzdatenProcessingStep> step_;
};

}  // namespace kavo::oxa2
