// The host services by id, for whatever environment is behind a context.

#include "kavoapi/HostFactory.h"

#include <atomic>
#include <memory>
#include <new>

#include "standin/FileObjects.h"
#include "standin/HostEnvironment.h"
#include "standin/HostObjects.h"

namespace kavo::plugin2::iface {

namespace {

using standin::HostEnvironment;

// A factory-made object that counts itself in its environment while it lives.
template <class T>
class Counted : public T {
public:
    // The T base is built before the body runs, so a constructor of T that throws leaves the count
    // unchanged.
    template <class... Args>
    explicit Counted(std::atomic<int>& counter, Args&&... args) : T(std::forward<Args>(args)...), counter_(counter) {
        ++counter_;
    }
    // The count drops first and the T part is destroyed after it. `override` compiles only while T
    // has a virtual destructor.
    ~Counted() override { --counter_; }
    // A copy would lower the counter on destruction without ever having raised it.
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;

private:
    // Held by reference, so the environment that owns the counter must outlive each object made
    // from it.
    std::atomic<int>& counter_;
};

// Repeats the check of getFactoryFuncById at call time, because that one asks the current
// environment while a context may belong to another. Null means either no environment behind the
// context or a service not offered.
HostEnvironment* offering(IPluginContext* context, int id) {
    HostEnvironment* environment = HostEnvironment::fromContext(context);
    if (environment == nullptr || !environment->isServiceOffered(id)) return nullptr;
    return environment;
}

// Looking up the counter, allocating and constructing all happen inside the try block, so an
// exception from any of them reaches the caller as null.
template <class T, class... Args>
T* make(HostEnvironment& environment, int id, Args&&... args) {
    try {
        return new Counted<T>(environment.objectCounter(id), std::forward<Args>(args)...);
    } catch (...) {
        return nullptr;
    }
}

// Under an active fault plan the factory call counts as a call into the host
// and what it hands out is the failing stand-in. Factories never throw: the
// call that is to fail answers null whatever the plan's kind.
bool factoryFails(HostEnvironment& environment) {
    if (!environment.faults().active()) return false;
    try {
        // A plan can report the failure by its return value or by throwing HostFault; both end up
        // as true here.
        return environment.faults().call(true);
    } catch (const standin::HostFault&) {
        return true;
    }
}

// Callers name Faulty, Iface and T; Args are deduced and go to the constructor of T. Without a
// plan the result is a counted T, with one it is a counted Faulty that wraps a plain T.
template <class Faulty, class Iface, class T, class... Args>
Iface* makeObject(HostEnvironment& environment, int id, Args&&... args) {
    // Must come first and run once per request, since under an active plan it is what counts the
    // call.
    if (factoryFails(environment)) return nullptr;
    if (!environment.faults().active()) return make<T>(environment, id, std::forward<Args>(args)...);
    try {
        // The inner object is not Counted, so a wrapped pair raises the counter by one, not two.
        // The unique_ptr frees it if creating the wrapper fails.
        std::unique_ptr<Iface> inner(new T(std::forward<Args>(args)...));
        return new Counted<Faulty>(environment.objectCounter(id), std::move(inner), environment.faults());
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Hands out the address of an object the environment holds, not a new one: it is not counted, and
// the caller must not delete it.
ISettings* settingsFactory(IPluginContext* context) {
    HostEnvironment* environment = offering(context, FACTORY_SETTINGS);
    if (environment == nullptr || factoryFails(*environment)) return nullptr;
    if (environment->faults().active()) return &environment->faultySettings();
    return &environment->settings();
}

IFilePath* filePathFactory(IPluginContext* context) {
    HostEnvironment* environment = offering(context, FACTORY_FILE_PATH);
    return environment == nullptr
               ? nullptr
               : makeObject<standin::FaultyFilePath, IFilePath, standin::FilePath>(*environment, FACTORY_FILE_PATH);
}

IFileSystemObject* fileSystemObjectFactory(IPluginContext* context) {
    HostEnvironment* environment = offering(context, FACTORY_FILE_SYSTEM_OBJECT);
    return environment == nullptr
               ? nullptr
               : makeObject<standin::FaultyFileSystemObject, IFileSystemObject, standin::FileSystemObject>(
                     *environment, FACTORY_FILE_SYSTEM_OBJECT);
}

// The environment is passed twice: first for makeObject itself, then as the constructor argument
// of the ProgressReporter, which keeps a reference to it.
IProgressReporter* progressReporterFactory(IPluginContext* context) {
    HostEnvironment* environment = offering(context, FACTORY_PROGRESS_REPORTER);
    return environment == nullptr
               ? nullptr
               : makeObject<standin::FaultyProgressReporter, IProgressReporter, standin::ProgressReporter>(
                     *environment, FACTORY_PROGRESS_REPORTER, *environment);
}

// Uses make directly, so the fault plan is not consulted: the call is not counted there and the
// object is the plain one.
IPublicKeyChecker* publicKeyCheckerFactory(IPluginContext* context) {
    HostEnvironment* environment = offering(context, FACTORY_PUBLIC_KEY_CHECKER);
    return environment == nullptr ? nullptr : make<standin::PublicKeyChecker>(*environment, FACTORY_PUBLIC_KEY_CHECKER);
}

// Also bypasses the fault plan. The object reads the environment's plain settings by reference, so
// it must not be used after the environment is gone.
IHersteller* herstellerFactory(IPluginContext* context) {
    HostEnvironment* environment = offering(context, FACTORY_HERSTELLER);
    return environment == nullptr
               ? nullptr
               : make<standin::Hersteller>(*environment, FACTORY_HERSTELLER, environment->settings());
}

// Takes no context, so only the current environment can supply the logger. As with the settings,
// the object stays the environment's.
IHostLogger* loggerFactory() {
    HostEnvironment* environment = HostEnvironment::current();
    if (environment == nullptr || !environment->isServiceOffered(FACTORY_LOGGER)) return nullptr;
    if (factoryFails(*environment)) return nullptr;
    if (environment->faults().active()) return &environment->faultyLogger();
    return &environment->logger();
}

// One overload per signature, so a factory whose type matches none of them does not compile. The
// caller must cast the result back to the exact original type before calling it; a call through
// FactoryFunc itself is undefined.
FactoryFunc untyped(SettingsFactoryFunc f) { return reinterpret_cast<FactoryFunc>(f); }
FactoryFunc untyped(FilePathFactoryFunc f) { return reinterpret_cast<FactoryFunc>(f); }
FactoryFunc untyped(FileSystemObjectFactoryFunc f) { return reinterpret_cast<FactoryFunc>(f); }
FactoryFunc untyped(ProgressReporterFactoryFunc f) { return reinterpret_cast<FactoryFunc>(f); }
FactoryFunc untyped(PublicKeyCheckerFactoryFunc f) { return reinterpret_cast<FactoryFunc>(f); }
FactoryFunc untyped(HerstellerFactoryFunc f) { return reinterpret_cast<FactoryFunc>(f); }
FactoryFunc untyped(LoggerFactoryFunc f) { return reinterpret_cast<FactoryFunc>(f); }

}  // namespace

FactoryFunc getFactoryFuncById(int id) {
    HostEnvironment* environment = HostEnvironment::current();
    // Without a current environment the id is still resolved; the factory then decides for itself
    // when it is called.
    if (environment != nullptr && !environment->isServiceOffered(id)) return nullptr;
    switch (id) {
        case FACTORY_SETTINGS:
            return untyped(&settingsFactory);
        case FACTORY_FILE_PATH:
            return untyped(&filePathFactory);
        case FACTORY_FILE_SYSTEM_OBJECT:
            return untyped(&fileSystemObjectFactory);
        case FACTORY_PROGRESS_REPORTER:
            return untyped(&progressReporterFactory);
        case FACTORY_PUBLIC_KEY_CHECKER:
            return untyped(&publicKeyCheckerFactory);
        case FACTORY_HERSTELLER:
            return untyped(&herstellerFactory);
        case FACTORY_LOGGER:
            return untyped(&loggerFactory);
        default:
            return nullptr;
    }
}

}  // namespace kavo::plugin2::iface
