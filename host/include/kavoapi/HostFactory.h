#pragma once
// The host services by id. `getFactoryFuncById` returns the factory function
// of a service, or null when the host does not offer that service; the
// function stays valid for the life of the process, so a caller may keep it.
// The returned pointer is untyped: call it only as the type of its id
// (`getFactoryFunc<ID>()` does the conversion).
//
// | id | service            | factory                        | result owned by |
// |----|--------------------|--------------------------------|-----------------|
// | 1  | settings           | ISettings*(IPluginContext*)     | the host        |
// | 2  | file path          | IFilePath*(IPluginContext*)     | the caller      |
// | 3  | file-system object | IFileSystemObject*(IPluginContext*) | the caller  |
// | 4  | progress reporter  | IProgressReporter*(IPluginContext*) | the caller  |
// | 6  | public-key checker | IPublicKeyChecker*(IPluginContext*) | the caller  |
// | 7  | manufacturer       | IHersteller*(IPluginContext*)   | the caller      |
// | 8  | logger             | IHostLogger*()                  | the host        |
//
// A factory answers null when it cannot make its object (no host behind the
// context, the service switched off). Host-owned results stay valid as long as
// the host context they were made for (the logger: as long as the host runs).
// Factory functions are safe to call from any thread and never throw.

#include "kavoapi/IFilePath.h"
#include "kavoapi/IFileSystemObject.h"
#include "kavoapi/IHersteller.h"
#include "kavoapi/IHostLogger.h"
#include "kavoapi/IPluginContext.h"
#include "kavoapi/IProgressReporter.h"
#include "kavoapi/IPublicKeyChecker.h"
#include "kavoapi/ISettings.h"

#define KAVOAPI_EXPORT __attribute__((visibility("default")))

namespace kavo::plugin2::iface {

constexpr int FACTORY_SETTINGS = 1;
constexpr int FACTORY_FILE_PATH = 2;
constexpr int FACTORY_FILE_SYSTEM_OBJECT = 3;
constexpr int FACTORY_PROGRESS_REPORTER = 4;
constexpr int FACTORY_PUBLIC_KEY_CHECKER = 6;
constexpr int FACTORY_HERSTELLER = 7;
constexpr int FACTORY_LOGGER = 8;

using FactoryFunc = void (*)();

using SettingsFactoryFunc = ISettings* (*)(IPluginContext*);
using FilePathFactoryFunc = IFilePath* (*)(IPluginContext*);
using FileSystemObjectFactoryFunc = IFileSystemObject* (*)(IPluginContext*);
using ProgressReporterFactoryFunc = IProgressReporter* (*)(IPluginContext*);
using PublicKeyCheckerFactoryFunc = IPublicKeyChecker* (*)(IPluginContext*);
using HerstellerFactoryFunc = IHersteller* (*)(IPluginContext*);
using LoggerFactoryFunc = IHostLogger* (*)();

KAVOAPI_EXPORT FactoryFunc getFactoryFuncById(int id);

template <int Id>
struct FactoryFuncType;
template <>
struct FactoryFuncType<FACTORY_SETTINGS> {
    using type = SettingsFactoryFunc;
};
template <>
struct FactoryFuncType<FACTORY_FILE_PATH> {
    using type = FilePathFactoryFunc;
};
template <>
struct FactoryFuncType<FACTORY_FILE_SYSTEM_OBJECT> {
    using type = FileSystemObjectFactoryFunc;
};
template <>
struct FactoryFuncType<FACTORY_PROGRESS_REPORTER> {
    using type = ProgressReporterFactoryFunc;
};
template <>
struct FactoryFuncType<FACTORY_PUBLIC_KEY_CHECKER> {
    using type = PublicKeyCheckerFactoryFunc;
};
template <>
struct FactoryFuncType<FACTORY_HERSTELLER> {
    using type = HerstellerFactoryFunc;
};
template <>
struct FactoryFuncType<FACTORY_LOGGER> {
    using type = LoggerFactoryFunc;
};

// The factory of service `Id` with its real type, or null.
template <int Id>
typename FactoryFuncType<Id>::type getFactoryFunc() {
    return reinterpret_cast<typename FactoryFuncType<Id>::type>(getFactoryFuncById(Id));
}

}  // namespace kavo::plugin2::iface
