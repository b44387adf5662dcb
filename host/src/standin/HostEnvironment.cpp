/*
 * Ties the host's parts together and tracks which environment is the current one. A single
 * process-wide pointer names the installed environment, while each context carries a reference to
 * the environment that made it, so several environments can exist side by side. Contexts count
 * themselves, and factory-made objects are counted through objectCounter(). Progress reports and
 * their listener share one mutex; the service switches and counters are atomics.
 */
#include "standin/HostEnvironment.h"

namespace kavo::plugin2::standin {

namespace {

// Does not own the environment; the destructor clears it through uninstall() so that it does not
// dangle.
std::atomic<HostEnvironment*> installed{nullptr};

class PluginContext : public iface::IPluginContext {
public:
    explicit PluginContext(HostEnvironment& environment) : environment_(environment) {
        ++environment_.contextCounter();
    }
    ~PluginContext() override { --environment_.contextCounter(); }
    // A copy would lower the counter on destruction without having raised it.
    PluginContext(const PluginContext&) = delete;
    PluginContext& operator=(const PluginContext&) = delete;

    HostEnvironment& environment() const { return environment_; }

private:
    HostEnvironment& environment_;
};

}  // namespace

HostEnvironment::HostEnvironment() {
    // The array elements have no initializer in the class, so they get their starting values here.
    for (auto& flag : offered_) flag.store(true);
    for (auto& count : liveObjects_) count.store(0);
}

HostEnvironment::~HostEnvironment() { uninstall(); }

void HostEnvironment::install() { installed.store(this); }

void HostEnvironment::uninstall() {
    HostEnvironment* self = this;
    // Clears the pointer only if it still names this environment, in one atomic step. On a
    // mismatch the exchange writes the actual value into its first argument, hence the local copy
    // of this.
    installed.compare_exchange_strong(self, nullptr);
}

HostEnvironment* HostEnvironment::current() { return installed.load(); }

bool HostEnvironment::loadSettings(const std::string& path, std::string& error) {
    if (!settings_.loadFile(path, error)) return false;
    return applyLogSettings(error);
}

bool HostEnvironment::applyLogSettings(std::string& error) {
    int stufe = 0;
    int rc = settings_.getInt(HOST_KEY_LOG_STUFE, stufe);
    if (rc == iface::SETTING_INVALID) {
        error = std::string("Die Einstellung ") + HOST_KEY_LOG_STUFE + " ist keine ganze Zahl";
        return false;
    }
    // The level takes effect before the log file is opened and stays set even if opening fails. A
    // missing level is no error and leaves the logger as it was.
    if (rc == iface::SETTING_OK) logger_.setMinLevel(stufe);
    std::string datei;
    if (settings_.getString(HOST_KEY_LOG_DATEI, datei) == iface::SETTING_OK && !datei.empty()) {
        return logger_.logToFile(datei, error);
    }
    return true;
}

void HostEnvironment::setServiceOffered(int factoryId, bool offered) {
    if (factoryId >= 0 && factoryId <= MAX_FACTORY_ID) offered_[static_cast<std::size_t>(factoryId)].store(offered);
}

bool HostEnvironment::isServiceOffered(int factoryId) const {
    return factoryId >= 0 && factoryId <= MAX_FACTORY_ID && offered_[static_cast<std::size_t>(factoryId)].load();
}

iface::IPluginContext* HostEnvironment::createContext() { return new PluginContext(*this); }

HostEnvironment* HostEnvironment::fromContext(const iface::IPluginContext* context) {
    // The cast gives null both for a null context and for a context of another class.
    const PluginContext* own = dynamic_cast<const PluginContext*>(context);
    return own == nullptr ? nullptr : &own->environment();
}

int HostEnvironment::liveObjects(int factoryId) const {
    // Unlike objectCounter(), this does not map foreign ids to slot 0: an object counted under id
    // 12 shows up in liveObjects(0), while liveObjects(12) is 0.
    if (factoryId < 0 || factoryId > MAX_FACTORY_ID) return 0;
    return liveObjects_[static_cast<std::size_t>(factoryId)].load();
}

std::atomic<int>& HostEnvironment::objectCounter(int factoryId) {
    // Ids outside the table share slot 0, which no factory uses.
    if (factoryId < 0 || factoryId > MAX_FACTORY_ID) factoryId = 0;
    return liveObjects_[static_cast<std::size_t>(factoryId)];
}

void HostEnvironment::recordProgress(int phase, int current, int total) {
    std::function<void(const ProgressReport&)> listener;
    {
        std::lock_guard<std::mutex> lock(progressMutex_);
        progress_.push_back(ProgressReport{phase, current, total});
        // The listener is copied under the lock and called after its release, so it may itself
        // call progressReports() or setProgressListener() without deadlock. A listener replaced in
        // between can still receive this one report.
        listener = progressListener_;
    }
    if (listener) listener(ProgressReport{phase, current, total});
}

void HostEnvironment::setProgressListener(std::function<void(const ProgressReport&)> listener) {
    std::lock_guard<std::mutex> lock(progressMutex_);
    progressListener_ = std::move(listener);
}

std::vector<ProgressReport> HostEnvironment::progressReports() const {
    std::lock_guard<std::mutex> lock(progressMutex_);
    // Returns a copy made under the lock, so later reports do not change what the caller holds.
    return progress_;
}

void HostEnvironment::clearProgressReports() {
    std::lock_guard<std::mutex> lock(progressMutex_);
    progress_.clear();
}

}  // namespace kavo::plugin2::standin
