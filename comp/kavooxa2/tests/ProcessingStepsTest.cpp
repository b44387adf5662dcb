/*
 * Runs lists of processing steps, the adapter for declaration steps and the loop over data blocks
 * with small recording steps in place of real ones. A recording step appends its name to a vector
 * owned by the test and answers a preset code or throws. The expected vector therefore shows which
 * steps ran, in which order and on which block. Codes pass from step to list, where they are
 * merged, and an ending code stops the steps that would follow. The host log and the progress
 * reports are compared as well.
 */
#include "kavooxa2/ProcessingSteps.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "StepTestHost.h"
#include "kavoapi/HostErrorCodes.h"
#include "kavoapi/HostFactory.h"
#include "kavooxa2/OXAErklDaten.h"
#include "kavooxa2/OXANutzdatenListe.h"
#include "kavooxa2/ResultCodes.h"
#include "standin/ProcessingObjects.h"

namespace steptest {

namespace iface = kavo::plugin2::iface;
using kavo::oxa2::OXADaten;
using kavo::oxa2::OXAErklDaten;
using kavo::oxa2::ProcessingContext;
using kavo::oxa2::ResultCollector;

// Not meant as a result code: answer() turns it into an exception.
constexpr int THROWS = -1;

// Steps that note their name (and the ticket of the block they see) in a
// shared record and answer a fixed code, or throw for THROWS.
int answer(int code, const std::string& name) {
    // The text shows up again in the expected log, where step b yields "kaputt in b".
    if (code == THROWS) throw std::runtime_error("kaputt in " + name);
    return code;
}

// Keeps a reference to the caller's vector, which therefore has to outlive the step.
class RequestStep : public kavo::oxa2::IProcessingStep {
public:
    RequestStep(std::vector<std::string>& calls, std::string name, int code)
        : calls_(calls), name_(std::move(name)), code_(code) {}
    int process(iface::IProcessingRequest&, const ProcessingContext&, ResultCollector&) override {
        // Noted before answering, so a step that throws still appears in the record.
        calls_.push_back(name_);
        return answer(code_, name_);
    }

private:
    std::vector<std::string>& calls_;
    std::string name_;
    int code_;
};

// Adds nothing but a type of its own. The count test uses it to show that a derived class is not
// counted under its base.
class OtherRequestStep : public RequestStep {
public:
    using RequestStep::RequestStep;
};

class BlockStep : public kavo::oxa2::INutzdatenProcessingStep {
public:
    // Answers the code of the block's ticket ("T<n>" -> codes[n]), or `code`.
    BlockStep(std::vector<std::string>& calls, std::string name, int code, std::vector<int> codes = {})
        : calls_(calls), name_(std::move(name)), code_(code), codes_(std::move(codes)) {}
    int process(iface::IProcessingOptions&, OXADaten& block, const ProcessingContext&, ResultCollector&) override {
        calls_.push_back(name_ + ":" + block.getNutzdatenTicket());
        const std::string& ticket = block.getNutzdatenTicket();
        // Ticket "T2" picks codes[2]. A ticket number beyond the list makes at() throw, so a test
        // has to give a code for each block that is reached. An empty ticket falls back to the
        // fixed code.
        if (!codes_.empty() && ticket.size() > 1) return answer(codes_.at(std::stoul(ticket.substr(1))), name_);
        return answer(code_, name_);
    }

private:
    std::vector<std::string>& calls_;
    std::string name_;
    int code_;
    std::vector<int> codes_;
};

// The counterpart of BlockStep for steps that need a declaration. Such a step goes into a
// declaration list or behind the adapter.
class ErklStep : public kavo::oxa2::IErklProcessingStep {
public:
    ErklStep(std::vector<std::string>& calls, std::string name, int code)
        : calls_(calls), name_(std::move(name)), code_(code) {}
    int process(iface::IProcessingOptions&, OXAErklDaten& erklaerung, const ProcessingContext&,
                ResultCollector&) override {
        calls_.push_back(name_ + ":" + erklaerung.getNutzdatenTicket());
        return answer(code_, name_);
    }

private:
    std::vector<std::string>& calls_;
    std::string name_;
    int code_;
};

using kavo::plugin2::standin::LogLine;

TEST(ResultCodes, MergeKeepsTheFirstEndingCodeAndRanksErrorsOverHints) {
    // Success gives way to anything, hints give way to errors and ending codes, errors give way to
    // ending codes only. Once an ending code is there it stays: 610001017 followed by 610001032
    // remains 610001017.
    struct {
        int previous, next, merged;
    } const cases[] = {
        {0, 0, 0},
        {0, 610001002, 610001002},
        {0, 610001017, 610001017},
        {610001003, 0, 610001003},
        {610001003, 610001003, 610001003},
        {610001003, 610001002, 610001002},
        {610001003, 610001038, 610001038},
        {610001002, 0, 610001002},
        {610001002, 610001003, 610001002},
        {610001002, 610001002, 610001002},
        {610001002, 610001017, 610001017},
        {610001017, 0, 610001017},
        {610001017, 610001002, 610001017},
        {610001017, 610001032, 610001017},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.previous) + " + " + std::to_string(c.next));
        EXPECT_EQ(c.merged, kavo::oxa2::mergeResultCodes(c.previous, c.next));
    }
}

// The list of continuing codes is closed: 0, 610001002 and 610001003. Unknown values such as 1 or
// -1 end the processing too.
TEST(ResultCodes, OnlySuccessErrorsAndHintsContinue) {
    struct {
        int code;
        bool weiter;
    } const cases[] = {{0, true},          {610001002, true},  {610001003, true},  {610001001, false},
                       {610001017, false}, {610001032, false}, {610001038, false}, {610501004, false},
                       {1, false},         {-1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(c.weiter, kavo::oxa2::isContinueCode(c.code));
    }
}

// codes holds one answer per child, calls the names of those expected to run. Fewer calls than
// codes means that the list was ended early.
struct ListCase {
    const char* name;
    std::vector<int> codes;
    std::vector<std::string> calls;
    int result;
};

TEST(ProcessingSteps, RunsChildrenInOrderUntilACodeEndsTheList) {
    const std::vector<ListCase> cases = {
        {"empty list", {}, {}, 0},
        {"second child ends the list", {0, 610001038, 0}, {"a", "b"}, 610001038},
        {"hints, errors, success: all run, errors win", {610001003, 610001002, 0}, {"a", "b", "c"}, 610001002},
        {"a throwing child counts as an internal error", {610001003, THROWS, 0}, {"a", "b"}, 610001032},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        kavo::oxa2::testing::StepTestHost host;
        std::vector<std::string> calls;
        kavo::oxa2::ProcessingSteps list("Testliste");
        // Three names, so a case may not have more than three codes.
        const char* names[] = {"a", "b", "c"};
        for (std::size_t i = 0; i < c.codes.size(); ++i) {
            list.add(boost::make_shared<RequestStep>(calls, names[i], c.codes[i]));
        }
        kavo::plugin2::standin::ProcessingRequest request;
        ResultCollector collector;
        EXPECT_EQ(c.result, list.process(request, host.context(), collector));
        EXPECT_EQ(c.calls, calls);

        // Both frame lines are expected in each case, even for an empty list or after a child has
        // thrown.
        std::vector<LogLine> expected = {{1, "Beginne Verarbeitung von Testliste"}};
        // In the table a throwing child can only be the second one, hence the fixed index and the
        // name b in the text. The message carries the class name with its namespace, so renaming
        // either breaks the comparison.
        if (c.codes.size() > 1 && c.codes[1] == THROWS) {
            expected.push_back({4,
                                "Verarbeitungsschritt steptest::RequestStep scheiterte mit einer Ausnahme: "
                                "kaputt in b"});
        }
        expected.push_back({1, "Beende Verarbeitung von Testliste"});
        EXPECT_EQ(expected, host.log());
    }
}

TEST(ProcessingSteps, BlockAndDeclarationListsPassTheirArgumentsAndLogOnlyWithAName) {
    kavo::oxa2::testing::StepTestHost host;
    std::vector<std::string> calls;
    OXAErklDaten erklaerung;
    erklaerung.setNutzdatenTicket("T0");
    kavo::plugin2::standin::ProcessingOptions options;
    ResultCollector collector;

    // Without a name the list runs as usual but writes neither a begin nor an end line. The hint
    // from n1 does not stop n2 and survives its success.
    kavo::oxa2::NutzdatenProcessingSteps ohneName;
    ohneName.add(boost::make_shared<BlockStep>(calls, "n1", 610001003));
    ohneName.add(boost::make_shared<BlockStep>(calls, "n2", 0));
    EXPECT_EQ(610001003, ohneName.process(options, erklaerung, host.context(), collector));
    EXPECT_TRUE(host.log().empty());

    kavo::oxa2::NutzdatenProcessingSteps mitName("Bloecke");
    mitName.add(boost::make_shared<BlockStep>(calls, "n3", 610001002));
    EXPECT_EQ(610001002, mitName.process(options, erklaerung, host.context(), collector));

    kavo::oxa2::ErklProcessingSteps erkl("Erklaerung");
    // The ending code of e1 keeps e2 from running, which is why e2 is missing in the record below.
    erkl.add(boost::make_shared<ErklStep>(calls, "e1", 610001017));
    erkl.add(boost::make_shared<ErklStep>(calls, "e2", 0));
    EXPECT_EQ(610001017, erkl.process(options, erklaerung, host.context(), collector));

    // The three lists share one record, so it also shows that the ticket T0 reaches the steps of
    // both kinds.
    EXPECT_EQ((std::vector<std::string>{"n1:T0", "n2:T0", "n3:T0", "e1:T0"}), calls);
    EXPECT_EQ((std::vector<LogLine>{{1, "Beginne Verarbeitung von Bloecke"},
                                    {1, "Beende Verarbeitung von Bloecke"},
                                    {1, "Beginne Verarbeitung von Erklaerung"},
                                    {1, "Beende Verarbeitung von Erklaerung"}}),
              host.log());
}

TEST(ErklProcessingStepAdapter, RunsTheDeclarationStepOnlyOnADeclaration) {
    kavo::oxa2::testing::StepTestHost host;
    std::vector<std::string> calls;
    kavo::oxa2::ErklProcessingStepAdapter adapter(boost::make_shared<ErklStep>(calls, "e", 610001003));
    kavo::plugin2::standin::ProcessingOptions options;
    ResultCollector collector;

    OXAErklDaten erklaerung;
    erklaerung.setNutzdatenTicket("T1");
    EXPECT_EQ(610001003, adapter.process(options, erklaerung, host.context(), collector));
    EXPECT_EQ(std::vector<std::string>{"e:T1"}, calls);
    EXPECT_TRUE(host.log().empty());

    // A plain block instead of a declaration: the wrapped step must not run, so the record below
    // still holds just the first call.
    OXADaten block("GewSt");
    EXPECT_EQ(610001017, adapter.process(options, block, host.context(), collector));
    EXPECT_EQ(std::vector<std::string>{"e:T1"}, calls);
    EXPECT_EQ((std::vector<LogLine>{
                  {4, "Inkonsistenter Zustand: Es liegen keine Erklaerungssteuerdaten zur Validierung vor"}}),
              host.log());
}

// A request whose data list holds blocks with the tickets T0, T1, ...
void fillRequest(kavo::plugin2::standin::ProcessingRequest& request, int blocks) {
    // Created with new and handed over as a raw pointer; nothing in this helper deletes it.
    auto* liste = new kavo::oxa2::OXANutzdatenListe();
    for (int i = 0; i < blocks; ++i) {
        auto block = boost::make_shared<OXAErklDaten>();
        // Tickets count from T0, matching the index that BlockStep reads from them.
        block->setNutzdatenTicket("T" + std::to_string(i));
        liste->add(block);
    }
    request.setNutzdaten(liste);
}

// A data list of a class the loop does not know, used to make its type check fail.
class OtherNutzdaten : public iface::INutzdaten {
public:
    void dump() const override {}
};

TEST(LoopNutzdaten, RunsEveryBlockUntilACodeEndsTheLoopAndReportsProgress) {
    using kavo::plugin2::standin::ProgressReport;
    // In a progress entry the second number is the blocks done and the third the total. A loop
    // that ends early still closes with the full count: if the second of three blocks throws, the
    // reports are 0, 1 and then 3 of 3. With no blocks there is a single report, 0 of 0.
    struct {
        const char* name;
        int blocks;
        std::vector<int> codes;
        std::vector<std::string> calls;
        int result;
        std::vector<ProgressReport> progress;
    } const cases[] = {
        {"first of three ends the loop", 3, {610001032, 0, 0}, {"s:T0"}, 610001032, {{30, 0, 3}, {30, 3, 3}}},
        {"all three run",
         3,
         {610001003, 0, 610001002},
         {"s:T0", "s:T1", "s:T2"},
         610001002,
         {{30, 0, 3}, {30, 1, 3}, {30, 2, 3}, {30, 3, 3}}},
        {"second throws", 3, {0, THROWS, 0}, {"s:T0", "s:T1"}, 610001032, {{30, 0, 3}, {30, 1, 3}, {30, 3, 3}}},
        {"no blocks", 0, {}, {}, 0, {{30, 0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kavo::oxa2::testing::StepTestHost host;
        std::vector<std::string> calls;
        kavo::oxa2::LoopNutzdaten loop(boost::make_shared<BlockStep>(calls, "s", 0, c.codes));
        kavo::plugin2::standin::ProcessingRequest request;
        fillRequest(request, c.blocks);
        ResultCollector collector;
        EXPECT_EQ(c.result, loop.process(request, host.context(), collector));
        EXPECT_EQ(c.calls, calls);
        EXPECT_EQ(c.progress, host.environment().progressReports());
        // The progress reporter has to be released on each way out, including the one after an
        // exception.
        EXPECT_EQ(0, host.environment().liveObjects(iface::FACTORY_PROGRESS_REPORTER));
    }
}

TEST(LoopNutzdaten, WithoutProgressServiceTheBlocksStillRun) {
    kavo::oxa2::testing::StepTestHost host;
    // Progress is an extra: if the host does not offer the reporter, the blocks are processed all
    // the same and the result is unaffected.
    host.environment().setServiceOffered(iface::FACTORY_PROGRESS_REPORTER, false);
    std::vector<std::string> calls;
    kavo::oxa2::LoopNutzdaten loop(boost::make_shared<BlockStep>(calls, "s", 0));
    kavo::plugin2::standin::ProcessingRequest request;
    fillRequest(request, 2);
    ResultCollector collector;
    EXPECT_EQ(0, loop.process(request, host.context(), collector));
    EXPECT_EQ((std::vector<std::string>{"s:T0", "s:T1"}), calls);
    EXPECT_TRUE(host.environment().progressReports().empty());
}

// A request without a list and one with a foreign list are treated alike, with the same code and
// the same log line.
TEST(LoopNutzdaten, ADataListOfAnotherKindIsAnInconsistentState) {
    for (bool mitListe : {false, true}) {
        SCOPED_TRACE(mitListe ? "foreign list" : "no list");
        kavo::oxa2::testing::StepTestHost host;
        std::vector<std::string> calls;
        kavo::oxa2::LoopNutzdaten loop(boost::make_shared<BlockStep>(calls, "s", 0));
        kavo::plugin2::standin::ProcessingRequest request;
        if (mitListe) request.setNutzdaten(new OtherNutzdaten());
        ResultCollector collector;
        EXPECT_EQ(610001017, loop.process(request, host.context(), collector));
        EXPECT_TRUE(calls.empty());
        EXPECT_EQ(
            (std::vector<LogLine>{{4, "Inkonsistenter Zustand: Nutzdaten liegen nicht im erwarteten Format vor"}}),
            host.log());
        // No report at all, not even 0 of 0, so the list is checked before progress is started.
        EXPECT_TRUE(host.environment().progressReports().empty());
    }
}

TEST(ProcessingSteps, CountStepsCountsTheClassAskedForThroughoutTheTree) {
    std::vector<std::string> calls;
    // Builds a tree whose declaration steps lie deep down: outer list, loop, block list, adapter,
    // inner list. They are found only if each of these passes the question on. No step is run
    // here.
    auto inner = boost::make_shared<kavo::oxa2::ErklProcessingSteps>("innen");
    inner->add(boost::make_shared<ErklStep>(calls, "e", 0));
    inner->add(boost::make_shared<ErklStep>(calls, "e", 0));
    auto bloecke = boost::make_shared<kavo::oxa2::NutzdatenProcessingSteps>();
    bloecke->add(boost::make_shared<kavo::oxa2::ErklProcessingStepAdapter>(inner));
    bloecke->add(boost::make_shared<BlockStep>(calls, "b", 0));

    kavo::oxa2::ProcessingSteps list("aussen");
    list.add(boost::make_shared<RequestStep>(calls, "r", 0));
    list.add(boost::make_shared<RequestStep>(calls, "r", 0));
    list.add(boost::make_shared<OtherRequestStep>(calls, "o", 0));
    list.add(boost::make_shared<kavo::oxa2::LoopNutzdaten>(bloecke));
    list.add(boost::shared_ptr<kavo::oxa2::IProcessingStep>());  // not added

    // The class name has to match in full and exactly. OtherRequestStep does not count as
    // RequestStep, the name without its namespace finds nothing, and the list asked does not count
    // itself.
    struct {
        const char* type;
        int count;
    } const cases[] = {
        {"steptest::RequestStep", 2},       {"steptest::OtherRequestStep", 1},
        {"steptest::ErklStep", 2},          {"steptest::BlockStep", 1},
        {"kavo::oxa2::LoopNutzdaten", 1},   {"kavo::oxa2::ErklProcessingStepAdapter", 1},
        {"kavo::oxa2::ProcessingSteps", 0}, {"RequestStep", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(c.count, list.countSteps(c.type));
    }
    // Five calls of add() but four steps, because the empty pointer was dropped. Only direct
    // children are in this number.
    EXPECT_EQ(4u, list.getSteps().size());
}

}  // namespace steptest
