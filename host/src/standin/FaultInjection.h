#pragma once
// Fault injection at the host boundary: a plan that counts the calls the
// plug-in makes into the host's objects and lets the n-th one fail, and
// stand-ins of those objects (settings, logger, file path, file-system
// object, progress reporter, definition data, message texts) that consult
// the plan on every call before they forward it.
//
// A call fails as the plan's kind says: kind Throw makes the n-th call throw
// HostFault, whatever it is; kind Null makes the n-th call answer null when
// it answers an object (a factory, createFormatierung,
// createPruefziffernverfahren) and lets every other call pass. A host
// environment consults its plan only while the plan is active (counting or
// armed; see HostEnvironment::faults): the factories then hand out these
// stand-ins and count themselves as calls.
//
//   host.faults().arm(17, FaultKind::Throw);   // the 17th call throws
//   ... run the plug-in ...
//   host.faults().calls();                     // calls made so far
//   host.faults().disarm();
//
// Thread safety: the counter is atomic; arm and disarm belong to the time
// when no plug-in call is running.

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>

#include "kavoapi/IFilePath.h"
#include "kavoapi/IFileSystemObject.h"
#include "kavoapi/IHostLogger.h"
#include "kavoapi/IHostMessageTexts.h"
#include "kavoapi/IHostServices.h"
#include "kavoapi/IProgressReporter.h"
#include "kavoapi/ISettings.h"

namespace kavo::plugin2::standin {

enum class FaultKind { Throw, Null };

class HostFault : public std::runtime_error {
public:
    explicit HostFault(long call) : std::runtime_error("Eingespeister Fehler beim Aufruf " + std::to_string(call)) {}
};

class FaultPlan {
public:
    // Counts calls from now on without failing any.
    void count();
    // Counts calls from now on; the n-th (from 1) fails.
    void arm(long n, FaultKind kind);
    // Stops counting; nothing fails.
    void disarm();
    bool active() const { return active_.load(); }
    long calls() const { return calls_.load(); }

    // One call into the host. Throws HostFault when this is the call to fail
    // and the kind is Throw; answers true when it is the call to fail, the
    // kind is Null and the call answers an object (the caller answers null).
    bool call(bool answersObject);

private:
    std::atomic<bool> active_{false};
    std::atomic<bool> armed_{false};
    std::atomic<long> calls_{0};
    std::atomic<long> target_{0};
    std::atomic<FaultKind> kind_{FaultKind::Throw};
};

class FaultySettings : public iface::ISettings {
public:
    FaultySettings(const iface::ISettings& inner, FaultPlan& plan) : inner_(inner), plan_(plan) {}
    int getInt(const std::string& key, int& value) const override;
    int getBool(const std::string& key, bool& value) const override;
    int getString(const std::string& key, std::string& value) const override;

private:
    const iface::ISettings& inner_;
    FaultPlan& plan_;
};

class FaultyLogger : public iface::IHostLogger {
public:
    FaultyLogger(iface::IHostLogger& inner, FaultPlan& plan) : inner_(inner), plan_(plan) {}
    void log(int level, const std::string& text) override;

private:
    iface::IHostLogger& inner_;
    FaultPlan& plan_;
};

class FaultyMessageTexts : public iface::IHostMessageTexts {
public:
    FaultyMessageTexts(const iface::IHostMessageTexts& inner, FaultPlan& plan) : inner_(inner), plan_(plan) {}
    bool getText(std::string& text, int nummer) const override;

private:
    const iface::IHostMessageTexts& inner_;
    FaultPlan& plan_;
};

class FaultyHostServices : public iface::IHostServices {
public:
    FaultyHostServices(const iface::IHostServices& inner, FaultPlan& plan) : inner_(inner), plan_(plan) {}
    iface::IHostFormatierung* createFormatierung(int landNummer) const override;
    bool isGueltigeFinanzamtsnummer(int finanzamtNummer) const override;
    iface::IHostPruefziffernverfahren* createPruefziffernverfahren(int landNummer, int finanzamtNummer,
                                                                   int bezirkNummer) const override;
    int getFinanzamtAdresse(const std::string& finanzamtNummer, std::string& name1, std::string& name2,
                            std::string& strasse, std::string& plz, std::string& ort, int adressArt) const override;
    std::string getEmpfaengerFuerLand(int landNummer) const override;
    std::vector<std::pair<std::string, std::string>> getNegativmuster(int landNummer) const override;
    bool isLaenderkuerzelBekannt(const std::string& laenderkuerzel) const override;
    int getDrucksteuernummer(const std::string& steuernummer, std::string& druckform) const override;
    std::set<std::string> getTelenummerAusschluesse() const override;

private:
    const iface::IHostServices& inner_;
    FaultPlan& plan_;
};

// The caller-owned objects own the object they stand in for.
class FaultyFilePath : public iface::IFilePath {
public:
    FaultyFilePath(std::unique_ptr<iface::IFilePath> inner, FaultPlan& plan) : inner_(std::move(inner)), plan_(plan) {}
    void setPath(const std::string& path) override;
    std::string getPath() const override;
    void split(std::string& directory, std::string& basisname, std::string& erweiterung) const override;
    void setBasisname(const std::string& basisname) override;
    void setErweiterung(const std::string& erweiterung) override;

private:
    std::unique_ptr<iface::IFilePath> inner_;
    FaultPlan& plan_;
};

class FaultyFileSystemObject : public iface::IFileSystemObject {
public:
    FaultyFileSystemObject(std::unique_ptr<iface::IFileSystemObject> inner, FaultPlan& plan)
        : inner_(std::move(inner)), plan_(plan) {}
    void setPath(const std::string& path) override;
    std::string getPath() const override;
    int getKind() const override;
    bool access(int mode) const override;
    bool create() override;
    bool remove(bool recursive) override;
    bool readAll(std::string& content) const override;

private:
    std::unique_ptr<iface::IFileSystemObject> inner_;
    FaultPlan& plan_;
};

class FaultyProgressReporter : public iface::IProgressReporter {
public:
    FaultyProgressReporter(std::unique_ptr<iface::IProgressReporter> inner, FaultPlan& plan)
        : inner_(std::move(inner)), plan_(plan) {}
    void reportProgress(int phase, int current, int total) override;

private:
    std::unique_ptr<iface::IProgressReporter> inner_;
    FaultPlan& plan_;
};

}  // namespace kavo::plugin2::standin
