/*
 * Checks the host's request object through the interfaces a plug-in would use: who frees a data
 * list, which source ranges count as lying inside the request's text, and how the options behave
 * when set through member pointers. Calls go partly to the ProcessingRequest itself and partly to
 * its interface bases, so both views must reach the same state. Each test builds its own request,
 * so nothing carries over between them.
 */
#include "standin/ProcessingObjects.h"

#include <gtest/gtest.h>

namespace {

namespace iface = kavo::plugin2::iface;
using kavo::plugin2::standin::ProcessingRequest;

// Counts its living instances in an int owned by the test, up in the constructor and down in the
// destructor, so a deletion inside the request becomes visible. The int must outlive the list,
// since the list holds a reference to it.
class CountedList : public iface::INutzdaten {
public:
    explicit CountedList(int& live) : live_(live) { ++live_; }
    ~CountedList() override { --live_; }
    void dump() const override {}

private:
    int& live_;
};

TEST(ProcessingRequest, OwnsTheDataListItIsGiven) {
    int live = 0;
    {
        ProcessingRequest request("<xml/>");
        iface::IProcessingRequest& asHost = request;
        EXPECT_EQ(nullptr, asHost.getNutzdaten());
        CountedList* first = new CountedList(live);
        asHost.setNutzdaten(first);
        asHost.setNutzdaten(first);  // the same list again is kept, not deleted
        EXPECT_EQ(1, live);
        EXPECT_EQ(first, asHost.getNutzdaten());
        asHost.setNutzdaten(new CountedList(live));
        EXPECT_EQ(1, live);  // the first one went
        request.clearNutzdaten();
        EXPECT_EQ(0, live);
        // This list stays in the request, so the end of the block has to free it. The counter is
        // declared outside the block and can still be read then.
        asHost.setNutzdaten(new CountedList(live));
    }
    EXPECT_EQ(0, live);
}

TEST(ProcessingRequest, KeepsTheSourceRangeOnlyInsideItsText) {
    ProcessingRequest request("<DatenTeil>abc</DatenTeil>");
    // Bound by reference, because the cases need pointers into the request's own buffer; pointers
    // into a copy would count as foreign.
    const std::string& text = request.getDatenText();
    const std::string other = "anderswo";
    struct Case {
        const char* name;
        const char* data;
        std::size_t length;
        bool gueltig;
        const char* expected;
        std::size_t offset;
    };
    // Offset 11 is the length of <DatenTeil>, so three characters from there give abc. Length 0 at
    // the end is still inside, but 11 plus the full 26 characters runs past it. A refused range
    // reads as empty text with offset 0.
    const Case cases[] = {
        {"inside", text.data() + 11, 3, true, "abc", 11},
        {"whole text", text.data(), text.size(), true, "<DatenTeil>abc</DatenTeil>", 0},
        {"empty at the end", text.data() + text.size(), 0, true, "", text.size()},
        {"too long", text.data() + 11, text.size(), false, "", 0},
        {"other buffer", other.data(), 3, false, "", 0},
        {"null data", nullptr, 0, false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        iface::CharRange range{c.data, c.length};
        request.setQuellBereich(&range);
        // A range that fails the check still counts as given; validity is asked for separately.
        EXPECT_TRUE(request.hasQuellBereich());
        EXPECT_EQ(c.gueltig, request.isQuellBereichGueltig());
        EXPECT_EQ(c.expected, request.getQuellBereichText());
        EXPECT_EQ(c.offset, request.getQuellBereichOffset());
    }
    request.setQuellBereich(nullptr);
    EXPECT_FALSE(request.hasQuellBereich());
    EXPECT_EQ("", request.getQuellBereichText());
}

TEST(ProcessingRequest, TakesTheNdsText) {
    ProcessingRequest request;
    EXPECT_FALSE(request.hasNdsText());
    static_cast<iface::IProcessingRequest&>(request).setNdsText("<Nutzdatenblock/>");
    EXPECT_TRUE(request.hasNdsText());
    EXPECT_EQ("<Nutzdatenblock/>", request.getNdsText());
}

TEST(ProcessingOptions, ReceiverSettersWorkAsMemberPointers) {
    ProcessingRequest request;
    request.options().datenart = "GewStDueQPX";
    iface::IProcessingOptions* options = request.getOptions();
    // The plug-in keeps a setter of the options and the text to set.
    void (iface::IProcessingOptions::*setter)(const std::string&) = &iface::IProcessingOptions::setEmpfaengerArt;
    (options->*setter)("L");
    setter = &iface::IProcessingOptions::setEmpfaenger;
    (options->*setter)("OP");
    EXPECT_EQ("L", options->getEmpfaengerArt());
    EXPECT_EQ("OP", options->getEmpfaenger());
    EXPECT_EQ("GewStDueQPX", options->getDatenart());
    // A fresh request lists errors and hints and has every other switch off.
    EXPECT_TRUE(options->isFehlerListe());
    EXPECT_TRUE(options->isHinweisListe());
    EXPECT_FALSE(options->isTestfall() || options->isSigniert() || options->isDruck() || options->isErsteSeiteDruck() ||
                 options->isErfolgMitTelenummer() || options->isErfolgMitOrdnungsbegriff() || options->isVorschau() ||
                 options->isOhneDokumenttyp());
}

}  // namespace
