// A minimal plug-in module that the loader tests load with dlopen. It uses the
// host the way a real plug-in does: through the registry, the host context,
// the factory functions by id, the request and the message texts.

#include <atomic>
#include <stdexcept>
#include <string>

#include "kavoapi/HostErrorCodes.h"
#include "kavoapi/HostFactory.h"
#include "kavoapi/PluginEntryPoints.h"
#include "kavoapi/SettingKeys.h"

namespace iface = kavo::plugin2::iface;

namespace {

// Number of TestNutzdaten objects alive in this module. test_live_nutzdaten exports it, so a test
// can see from outside whether the payloads handed to the host were deleted.
std::atomic<int> liveNutzdaten{0};

class TestNutzdaten : public iface::INutzdaten {
public:
    explicit TestNutzdaten(std::string text) : text_(std::move(text)) { ++liveNutzdaten; }
    ~TestNutzdaten() override { --liveNutzdaten; }
    // Does nothing when the host offers no logger factory or the factory gives no logger.
    void dump() const override {
        if (auto factory = iface::getFactoryFunc<iface::FACTORY_LOGGER>()) {
            if (iface::IHostLogger* logger = factory()) logger->log(iface::LOG_INFO, "TestNutzdaten " + text_);
        }
    }

private:
    std::string text_;
};

// Looks the logger up anew for each line; without one the line is dropped and the caller goes on.
void logLine(int level, const std::string& text) {
    if (auto factory = iface::getFactoryFunc<iface::FACTORY_LOGGER>()) {
        if (iface::IHostLogger* logger = factory()) logger->log(level, text);
    }
}

// Owns the context it is made with and deletes it in the destructor; getPluginContext lends the
// pointer, so it must not be used after the service is gone.
class TestDataProcessingService : public iface::ITamrinDataProcessingService {
public:
    explicit TestDataProcessingService(iface::IPluginContext* context) : context_(context) {}
    ~TestDataProcessingService() override { delete context_; }

    // Reads the whole text as the "declaration"; the data part is everything
    // after the first byte.
    int readZws(iface::IProcessingRequest* request, iface::IHostServices*) override {
        const std::string& text = request->getDatenText();
        iface::IProgressReporter* progress = nullptr;
        // The reporter is optional, hence the null checks around each report. This method owns it
        // and deletes it before returning.
        if (auto factory = iface::getFactoryFunc<iface::FACTORY_PROGRESS_REPORTER>()) progress = factory(context_);
        const int total = static_cast<int>(text.size());
        if (progress != nullptr) progress->reportProgress(iface::PROGRESS_PHASE_READ, 0, total);
        // The payload is handed over as a bare pointer and not deleted here; liveNutzdaten stays
        // raised until its receiver deletes it.
        request->setNutzdaten(new TestNutzdaten(text));
        if (!text.empty()) {
            // The range points into `text` and copies nothing: "abc" gives the address of 'b' and
            // length 2, a single byte gives length 0. For an empty text size() - 1 would wrap to a
            // huge length, so no range is set then.
            iface::CharRange range{text.data() + 1, text.size() - 1};
            request->setQuellBereich(&range);
        }
        if (progress != nullptr) progress->reportProgress(iface::PROGRESS_PHASE_READ, total, total);
        delete progress;
        logLine(iface::LOG_NOTICE, "readZws " + std::to_string(total));
        return 0;
    }
    // Both readings give the same payload, range and progress reports; the log line says readZws
    // in either case.
    int readNds(iface::IProcessingRequest* request, iface::IHostServices* services) override {
        return readZws(request, services);
    }
    // Needs a payload on the request, such as readZws sets; the text written is fixed and does not
    // depend on it.
    int writeNds(iface::IProcessingRequest* request, iface::IHostServices*, iface::IHostMessageTexts*) override {
        if (request->getNutzdaten() == nullptr) return iface::RC_NUTZDATEN_UNGUELTIG;
        request->setNdsText("<Nutzdatenblock/>");
        return 0;
    }
    // The result document reports the schema-version setting and the
    // options' data kind; the free text is the host's text of 10421.
    int process(iface::IProcessingRequest* request, iface::IHostServices*, iface::IHostMessageTexts* texts,
                std::string& ergebnis, std::string& freitext) override {
        // Stays -1 when there is no settings object or the key cannot be read as a number, so data
        // kind "99" gives "99:11" with version 11 and "99:-1" without one.
        int version = -1;
        if (auto factory = iface::getFactoryFunc<iface::FACTORY_SETTINGS>()) {
            if (iface::ISettings* settings = factory(context_)) {
                settings->getInt(iface::settingkeys::SCHEMA_VERSION, version);
            }
        }
        ergebnis = request->getOptions()->getDatenart() + ":" + std::to_string(version);
        texts->getText(freitext, 10421);
        request->getOptions()->setEmpfaengerArt("L");
        return 0;
    }
    // Refuses every request with an error code and touches neither the request nor the print
    // engine.
    int print(iface::IProcessingRequest*, iface::IHostServices*, kavo::print2::IPrintEngine*) override {
        return iface::RC_INTERNER_FEHLER;
    }
    iface::IPluginContext* getPluginContext() override { return context_; }
    const iface::IPluginContext* getPluginContext() const override { return context_; }

private:
    iface::IPluginContext* context_;
};

// Owns its context in the same way as TestDataProcessingService.
class TestInfoService : public iface::IProcessingInfoService {
public:
    explicit TestInfoService(iface::IPluginContext* context) : context_(context) {}
    ~TestInfoService() override { delete context_; }
    // Knows one key, compared with exact case; for any other `value` stays as it was. setProperty
    // ignores its arguments, so the answer is fixed.
    bool getProperty(const std::string& key, std::string& value) const override {
        if (key != "datenArt") return false;
        value = "Test";
        return true;
    }
    void setProperty(const std::string&, const std::string&) override {}
    iface::IPluginContext* getPluginContext() override { return context_; }
    const iface::IPluginContext* getPluginContext() const override { return context_; }

private:
    iface::IPluginContext* context_;
};

}  // namespace

extern "C" {

// Services are registered by the name of their getter, as text, so a wrong name shows only when
// the host looks the function up.
KAVO_PLUGIN_EXPORT bool kavo_plugin2_initialize(iface::IPluginRegistry* registry) {
    registry->setVersionInfo("1, 0, 0, 0", "2020, 1, 1, 0", "32.0.0.0");
    iface::PropertyMap properties{{"Datenart", "99"}};
    registry->registerService(iface::SERVICE_PROCESSING_INFO, "test_get_info", "Test_2018", properties);
    // The info service above was registered with "Datenart" alone; the data processing service
    // gets both properties.
    properties["Druckvorlage-Information"] = "test.xml*1.0";
    registry->registerService(iface::SERVICE_DATA_PROCESSING, "test_get_dataprocessing", "Test_2018", properties);
    // This and the next two registrations are failure cases for the host: a getter this module
    // does not define, one that returns null and one that throws. The initialisation itself still
    // succeeds.
    registry->registerService(iface::SERVICE_SELECT_LIST, "test_get_missing", "Test_2018", iface::PropertyMap());
    registry->registerService(iface::SERVICE_DATA_PROCESSING, "test_get_null", "Null_2018", iface::PropertyMap());
    registry->registerService(iface::SERVICE_PROCESSING_INFO, "test_get_throwing", "Wirft_2018", iface::PropertyMap());
    return true;
}

KAVO_PLUGIN_EXPORT void kavo_plugin_get_types(std::list<int>& types) { types.push_back(iface::PLUGIN_TYPE_DATENART); }

// A getter takes over the context whatever comes of the call: here the new service deletes it
// later, while the two failing getters below delete it themselves.
KAVO_PLUGIN_EXPORT iface::ITamrinDataProcessingService* test_get_dataprocessing(iface::IPluginContext* context) {
    return new TestDataProcessingService(context);
}

KAVO_PLUGIN_EXPORT iface::IProcessingInfoService* test_get_info(iface::IPluginContext* context) {
    return new TestInfoService(context);
}

// A getter that cannot make its service: it still owns the context.
KAVO_PLUGIN_EXPORT iface::ITamrinDataProcessingService* test_get_null(iface::IPluginContext* context) {
    delete context;
    return nullptr;
}

// A getter that breaks the rule of entry points and lets an exception out.
KAVO_PLUGIN_EXPORT iface::IProcessingInfoService* test_get_throwing(iface::IPluginContext* context) {
    delete context;
    throw std::runtime_error("Getter gescheitert");
}

// Returns 0 once every payload that readZws or readNds made has been deleted.
KAVO_PLUGIN_EXPORT int test_live_nutzdaten() { return liveNutzdaten.load(); }
}
