/*
 * Passes log text from the plug-in and from the rule runtime to the host's logger. The adapter's
 * methods choose a level and run through logOxa and logToHost, which swallows failures of the
 * host, while ScopeTracer talks directly to the logger it fetched when made. Both factory lookups
 * are function-local statics, so their result, null included, holds for the rest of the process.
 */
#include "kavooxa2/HostLogging.h"

#include "kavoapi/HostFactory.h"
#include "kavoapi/SettingKeys.h"

namespace kavo::oxa2 {

namespace iface = kavo::plugin2::iface;

iface::IHostLogger* getLogger() {
    static const iface::LoggerFactoryFunc factory = iface::getFactoryFunc<iface::FACTORY_LOGGER>();
    return factory == nullptr ? nullptr : factory();
}

void logToHost(int level, const std::string& text) {
    iface::IHostLogger* logger = getLogger();
    if (logger == nullptr) return;
    try {
        logger->log(level, text);
    } catch (...) {
        // A failing host logger must not turn a log line into a failure of
        // the operation that wrote it.
    }
}

ScopeTracer::ScopeTracer(int level, const char* name) : logger_(getLogger()), level_(level), name_(name) {
    // The logger fetched above is kept, so entry and exit line go to the same one.
    if (logger_ != nullptr) logger_->log(level_, std::string("{{ Einstieg >>") + name_ + "<<");
}

ScopeTracer::~ScopeTracer() {
    if (logger_ == nullptr) return;
    try {
        logger_->log(level_, std::string("}} Ausstieg >>") + name_ + "<<");
    } catch (...) {
        // The destructor also runs while an exception unwinds the scope.
    }
}

namespace {

const std::string PREFIX = "OXA  ";

void logOxa(int level, const std::string& text) { logToHost(level, PREFIX + text); }

}  // namespace

OxaLoggerAdapter::OxaLoggerAdapter(iface::IPluginContext* hostContext) : settings_(nullptr) {
    static const iface::SettingsFactoryFunc factory = iface::getFactoryFunc<iface::FACTORY_SETTINGS>();
    if (factory != nullptr) settings_ = factory(hostContext);
}

// Debug text goes out at level 1 like info, as the levels 0 to 4 have none for it; fatal shares
// level 4 with error.
void OxaLoggerAdapter::debug(const std::string& text) const { logOxa(LOG_STUFE_INFO, text); }
void OxaLoggerAdapter::info(const std::string& text) const { logOxa(LOG_STUFE_INFO, text); }
void OxaLoggerAdapter::trace(const std::string& text) const { logOxa(LOG_STUFE_TRACE, text); }
void OxaLoggerAdapter::warn(const std::string& text) const { logOxa(LOG_STUFE_WARNUNG, text); }
void OxaLoggerAdapter::error(const std::string& text) const { logOxa(LOG_STUFE_FEHLER, text); }
void OxaLoggerAdapter::fatal(const std::string& text) const { logOxa(LOG_STUFE_FEHLER, text); }

bool OxaLoggerAdapter::isDebugEnabled() const {
    if (settings_ == nullptr) return false;
    // A status other than SETTING_OK counts as off and is kept too; only an exception from getBool
    // leaves debug_ empty.
    if (!debug_) {
        bool value = false;
        debug_ = settings_->getBool(iface::settingkeys::LOG_DEBUG, value) == iface::SETTING_OK && value;
    }
    return *debug_;
}

}  // namespace kavo::oxa2
