#pragma once
// The stand-in host as kavo-host runs it: one host environment with its
// settings and logger, installed as the process's host, and the plug-in
// module loaded, initialised and asked for its types.
//
// Settings come from the settings file, then from the options in their order;
// the host's own defaults fill what neither gives (schema.version 11, and
// host.log.stufe 3, so that a terminal sees warnings and errors only).
//
// Services, requests and data lists made through the loader must be deleted
// before the session dies: the loader is closed before the environment goes.
// The module itself stays mapped until the process ends, as a host keeps the
// plug-ins it loaded: what the plug-in makes once per process (the XML
// parser's start) is not unmade at unload and must stay reachable.
// Not thread-safe; one session per process. Nothing throws but
// std::bad_alloc.

#include <list>
#include <string>
#include <utility>
#include <vector>

#include "standin/HostEnvironment.h"
#include "standin/PluginLoader.h"

namespace kavo::cli {

class HostSession {
public:
    HostSession();
    ~HostSession();
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;

    // Loads the settings and applies them, the logging included, and installs
    // the environment. False with `error` when the file or a log setting is
    // unusable.
    bool configure(const std::string& settingsFile, const std::vector<std::pair<std::string, std::string>>& settings,
                   std::string& error);

    // What `configure` found worth a warning, with its file and line ("FILE,
    // line N: KEY = "VALUE" ...", in the order of the lines): a key nobody
    // reads (a misspelt one), a value of a key read as a number that is none,
    // a truth value that does not read; their readers then keep their
    // defaults.
    const std::vector<std::string>& settingWarnings() const { return settingWarnings_; }

    // Opens the module, keeps it loaded for the rest of the process,
    // initialises it and asks for its types.
    bool loadPlugin(const std::string& path, std::string& error);

    const std::string& pluginPath() const { return pluginPath_; }
    const std::list<int>& pluginTypes() const { return pluginTypes_; }
    plugin2::standin::HostEnvironment& environment() { return environment_; }
    plugin2::standin::PluginLoader& loader() { return loader_; }

private:
    plugin2::standin::HostEnvironment environment_;
    plugin2::standin::PluginLoader loader_;
    std::string pluginPath_;
    std::list<int> pluginTypes_;
    std::vector<std::string> settingWarnings_;
};

// The plug-in module's default place: in the private library folder of an
// install, found relative to the running executable, or else
// ../comp/libkavoplugin_gewst2018.so from its directory (the build tree).
std::string defaultPluginPath();

}  // namespace kavo::cli
