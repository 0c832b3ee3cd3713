// plugin_loader.cpp --
//
//	Loading plug-ins with the dynamic loader. Libraries are opened with
//	RTLD_NOW, so a host function a plug-in needs and the process does not
//	export is found missing at load time rather than at its first call, and
//	RTLD_LOCAL, so one plug-in's symbols never stand in for another's.

#include "plugin_loader.h"

#include <dlfcn.h>

#include "text_util.h"

namespace velsim {

namespace {

const TildeRoute builtinRoutes[] = {
    {"~TCL", false, "libVelTclTk.so", "cVel_Tcl_Eval"},
    {"~TCLFILE", false, "libVelTclTk.so", "cVel_Tcl_EvalFile"},
    {"~TK", false, "libVelTclTk.so", "cVel_Tk_Main"},
    {"~EUI", true, "libVelTclTk.so", "cVel_Duriz_Entry"},
    {"~CIFIN", false, "liblayoutimport.so", "cifin"},
    {"~CIMOD", false, "liblayoutimport.so", "cifmod"},
    {"~PROEIN", false, "libvcn.so", "VelkorConnectCad"},
    {"~PARAIN", false, "libvcn.so", "VelkorConnectCad"},
    {"~UGIN", false, "libvcn.so", "VelkorConnectCad"},
    {"~SATIN", false, "libvcn.so", "VelkorConnectCad"},
    {"~CATIAIN", false, "libvcn.so", "VelkorConnectCad"},
    {"~CAT5IN", false, "libvcn.so", "VelkorConnectCad"},
    {"~IDEASIN", false, "libvcn.so", "VelkorConnectCad"},
    {"~DPRO", false, "libvcn.so", "VelkorConnectCad"},
    {"~DPARA", false, "libvcn.so", "VelkorConnectCad"},
    {"~DSAT", false, "libvcn.so", "VelkorConnectCad"},
    {"~DCATIA", false, "libvcn.so", "VelkorConnectCad"},
    {"~DCAT5", false, "libvcn.so", "VelkorConnectCad"},
    {"~DIDEAS", false, "libvcn.so", "VelkorConnectCad"},
};

using EntryPoint = int (*)(const char *);

} // namespace

PluginLoader::PluginLoader(SimHost &host, std::string directory)
    : host_(host), directory_(std::move(directory)), routes_(std::begin(builtinRoutes), std::end(builtinRoutes))
{
}

void PluginLoader::addRoute(const std::string &word, const std::string &library, const std::string &symbol)
{
    routes_.insert(routes_.begin(), TildeRoute{word, false, library, symbol});
}

const TildeRoute *PluginLoader::find(const std::string &word) const
{
    std::string upper = upperCase(word);
    for (const TildeRoute &route : routes_) {
        std::string routeWord = upperCase(route.word);
        if (route.prefix ? upper.rfind(routeWord, 0) == 0 : upper == routeWord) return &route;
    }
    return nullptr;
}

void *PluginLoader::load(const TildeRoute &route)
{
    std::string path = route.library.find('/') != std::string::npos ? route.library
                                                                      : directory_ + "/" + route.library;
    auto loaded = libraries_.find(path);
    void *library = loaded != libraries_.end() ? loaded->second : nullptr;
    if (!library) {
        library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            const char *reason = dlerror();
            host_.report(3, "Cannot load the plug-in library " + path + " for " + upperCase(route.word) + ": " +
                                (reason ? reason : "unknown reason"));
            return nullptr;
        }
        libraries_[path] = library;
    }
    dlerror();
    void *entry = dlsym(library, route.symbol.c_str());
    if (!entry) {
        const char *reason = dlerror();
        host_.report(3, "The plug-in library " + path + " has no entry point " + route.symbol + ": " +
                            (reason ? reason : "the symbol is null"));
    }
    return entry;
}

int PluginLoader::run(const std::string &line)
{
    std::string word = line.substr(0, line.find_first_of(", \t"));
    const TildeRoute *route = find(word);
    if (!route) return host_.report(2, upperCase(word) + " is not a recognized command; the line is ignored.");
    void *symbol = load(*route);
    if (!symbol) return 3;
    EntryPoint entry = reinterpret_cast<EntryPoint>(symbol);
    entry(line.c_str());
    return 0;
}

} // namespace velsim
