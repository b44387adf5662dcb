#pragma once
// The in-process stand-in host: its settings, logger, services object, message
// texts and the record of progress reports, and the host contexts it hands to
// plug-in getters. `install` makes it the host behind
// `kavo::plugin2::iface::getFactoryFuncById`; the factory functions then make
// their objects for the host of the context they are given (the logger, which
// takes no context, comes from the installed host).
//
// Lifetime: the environment must outlive every context and every object it
// made; it uninstalls itself when destroyed. Counters of live contexts and
// factory-made objects let a test see who deletes what.
//
// Settings of the host itself (besides those the plug-in reads):
//   host.log.datei   file the logger appends to (standard error without it)
//   host.log.stufe   lowest level written (0 to 4, default 0)
//   hersteller.rechte.<id>   rights of a manufacturer id, e.g. "4" or "4,7"
//
// Thread safety: configure before installing; afterwards the factories, the
// logger and the progress record may be used from any thread.

#include <array>
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "kavoapi/IPluginContext.h"
#include "standin/FaultInjection.h"
#include "standin/HostLogger.h"
#include "standin/HostServices.h"
#include "standin/MessageTexts.h"
#include "standin/Settings.h"

namespace kavo::plugin2::standin {

constexpr const char* HOST_KEY_LOG_DATEI = "host.log.datei";
constexpr const char* HOST_KEY_LOG_STUFE = "host.log.stufe";
constexpr const char* HOST_KEY_HERSTELLER_RECHTE = "hersteller.rechte.";

struct ProgressReport {
    int phase;
    int current;
    int total;
    bool operator==(const ProgressReport& other) const {
        return phase == other.phase && current == other.current && total == other.total;
    }
};

class HostEnvironment {
public:
    HostEnvironment();
    ~HostEnvironment();
    HostEnvironment(const HostEnvironment&) = delete;
    HostEnvironment& operator=(const HostEnvironment&) = delete;

    // Only one environment is installed at a time; installing replaces it.
    void install();
    // Does nothing when another environment is installed.
    void uninstall();
    static HostEnvironment* current();

    Settings& settings() { return settings_; }
    HostLogger& logger() { return logger_; }
    HostServices& hostServices() { return hostServices_; }
    MessageTexts& messageTexts() { return messageTexts_; }

    // Loads a settings file and applies host.log.datei and host.log.stufe.
    bool loadSettings(const std::string& path, std::string& error);
    bool applyLogSettings(std::string& error);

    // Switches a host service off (the factory id is then not offered and an
    // existing factory function answers null) or on again. All are on.
    void setServiceOffered(int factoryId, bool offered);
    bool isServiceOffered(int factoryId) const;

    // A new host context for a plug-in getter; whoever receives it owns it.
    iface::IPluginContext* createContext();
    // The environment behind a context it made, or null for any other.
    static HostEnvironment* fromContext(const iface::IPluginContext* context);

    int liveContexts() const { return liveContexts_.load(); }
    // Objects made by the factory of that id (2, 3, 4, 6, 7) and not yet
    // deleted.
    int liveObjects(int factoryId) const;

    // Each report is also handed to the listener, if one is set, on the
    // reporting thread and outside the record's lock.
    void recordProgress(int phase, int current, int total);
    void setProgressListener(std::function<void(const ProgressReport&)> listener);
    std::vector<ProgressReport> progressReports() const;
    void clearProgressReports();

    // Fault injection (FaultInjection.h). While the plan is active the
    // factories count as calls and hand out the failing stand-ins; the
    // definition data and message texts that a host passes into the
    // plug-in's operations are these two.
    FaultPlan& faults() { return faults_; }
    FaultySettings& faultySettings() { return faultySettings_; }
    FaultyLogger& faultyLogger() { return faultyLogger_; }
    FaultyHostServices& faultyHostServices() { return faultyHostServices_; }
    FaultyMessageTexts& faultyMessageTexts() { return faultyMessageTexts_; }

    // Counting hooks of the objects this environment makes.
    std::atomic<int>& contextCounter() { return liveContexts_; }
    std::atomic<int>& objectCounter(int factoryId);

private:
    static constexpr int MAX_FACTORY_ID = 8;

    Settings settings_;
    HostLogger logger_;
    HostServices hostServices_;
    MessageTexts messageTexts_;
    FaultPlan faults_;
    FaultySettings faultySettings_{settings_, faults_};
    FaultyLogger faultyLogger_{logger_, faults_};
    FaultyHostServices faultyHostServices_{hostServices_, faults_};
    FaultyMessageTexts faultyMessageTexts_{messageTexts_, faults_};
    std::array<std::atomic<bool>, MAX_FACTORY_ID + 1> offered_;
    std::atomic<int> liveContexts_{0};
    std::array<std::atomic<int>, MAX_FACTORY_ID + 1> liveObjects_;
    mutable std::mutex progressMutex_;
    std::vector<ProgressReport> progress_;
    std::function<void(const ProgressReport&)> progressListener_;
};

}  // namespace kavo::plugin2::standin
