// plugin_loader.cpp --
//
//	Loading plug-ins with the dynamic loader. Libraries are opened with
//	RTLD_NOW, so a host function a plug-in needs and the process does not
//	export is found missing at load time rather than at its first call, and
//	RTLD_LOCAL, so one plug-in's symbols never stand in for another's. On
//	Windows LoadLibrary binds every import at load time anyway.

#include "plugin_loader.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include "text_util.h"

namespace velsim {

namespace {

#ifdef _WIN32
// Turns a tilde command line into a call of a plug-in export. PluginLoader::run cuts off the
// command word, find picks the first matching route, and load supplies the export's address,
// opening the library only if its path is not yet in libraries_. The whole line then goes to the
// export. The platform differences stay inside openLibrary, findSymbol and lastError, so the class
// itself treats a library as a plain void pointer. lastError must be asked straight after the call
// that failed, because later system calls can replace the reason.
const char kTclLibrary[] = "libVelTclTk.dll";
const char kCifLibrary[] = "layoutimport.dll";
const char kCadLibrary[] = "libvcn.dll";
#else
const char kTclLibrary[] = "libVelTclTk.so";
const char kCifLibrary[] = "liblayoutimport.so";
const char kCadLibrary[] = "libvcn.so";
#endif

#ifdef _WIN32
void *openLibrary(const std::string &path) { return reinterpret_cast<void *>(LoadLibraryA(path.c_str())); }

void *findSymbol(void *library, const std::string &name)
{
    return reinterpret_cast<void *>(GetProcAddress(static_cast<HMODULE>(library), name.c_str()));
}

// lastError --
//   The reason the last load or look-up failed; empty when none is known.
std::string lastError()
{
    DWORD code = GetLastError();
    char text[512];
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                  text, sizeof text, nullptr);
    while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r' || text[length - 1] == '.')) --length;
    // Trailing line ends and full stops are cut so that the reason can end a longer message. A
    // code without system text still yields its number, so the result is not empty here.
    return length > 0 ? std::string(text, length) : "system error " + std::to_string(code);
}
#else
void *openLibrary(const std::string &path) { return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL); }

void *findSymbol(void *library, const std::string &name)
{
    // Drops any error left from an earlier call, so that a later lastError speaks of this look-up
    // alone.
    dlerror();
    return dlsym(library, name.c_str());
}

std::string lastError()
{
    // dlerror hands out its message once and clears it, so a second call in a row would find
    // nothing.
    const char *reason = dlerror();
    return reason ? reason : "";
}
#endif

// Several words may share one export, since run passes the full line and the export can read the
// word from it.
const TildeRoute kBuiltinRoutes[] = {
    {"~TCL", false, kTclLibrary, "cVel_Tcl_Eval"},
    {"~TCLFILE", false, kTclLibrary, "cVel_Tcl_EvalFile"},
    {"~TK", false, kTclLibrary, "cVel_Tk_Main"},
    {"~EUI", true, kTclLibrary, "cVel_Duriz_Entry"},
    {"~CIFIN", false, kCifLibrary, "cifin"},
    {"~CIMOD", false, kCifLibrary, "cifmod"},
    {"~PROEIN", false, kCadLibrary, "VelkorConnectCad"},
    {"~PARAIN", false, kCadLibrary, "VelkorConnectCad"},
    {"~UGIN", false, kCadLibrary, "VelkorConnectCad"},
    {"~SATIN", false, kCadLibrary, "VelkorConnectCad"},
    {"~CATIAIN", false, kCadLibrary, "VelkorConnectCad"},
    {"~CAT5IN", false, kCadLibrary, "VelkorConnectCad"},
    {"~IDEASIN", false, kCadLibrary, "VelkorConnectCad"},
    {"~DPRO", false, kCadLibrary, "VelkorConnectCad"},
    {"~DPARA", false, kCadLibrary, "VelkorConnectCad"},
    {"~DSAT", false, kCadLibrary, "VelkorConnectCad"},
    {"~DCATIA", false, kCadLibrary, "VelkorConnectCad"},
    {"~DCAT5", false, kCadLibrary, "VelkorConnectCad"},
    {"~DIDEAS", false, kCadLibrary, "VelkorConnectCad"},
};

using EntryPoint = int (*)(const char *);

} // namespace

PluginLoader::PluginLoader(SimHost &host, std::string directory)
    : host_(host), directory_(std::move(directory)), routes_(std::begin(kBuiltinRoutes), std::end(kBuiltinRoutes))
{
}

// The new route goes to the front because find takes the first match. Inserting moves the vector's
// elements, so a pointer obtained from find must not be kept across this call.
void PluginLoader::addRoute(const std::string &word, const std::string &library, const std::string &symbol)
{
    routes_.insert(routes_.begin(), TildeRoute{word, false, library, symbol});
}

const TildeRoute *PluginLoader::find(const std::string &word) const
{
    std::string upper = upperCase(word);
    for (const TildeRoute &route : routes_) {
        std::string routeWord = upperCase(route.word);
        // A prefix route also takes longer words: ~euixyz matches ~EUI, while ~TCLX does not match
        // the exact route ~TCL.
        if (route.prefix ? upper.rfind(routeWord, 0) == 0 : upper == routeWord) return &route;
    }
    return nullptr;
}

void *PluginLoader::load(const TildeRoute &route)
{
#ifdef _WIN32
    const char *separators = "/\\";
#else
    const char *separators = "/";
#endif
    std::string path = route.library.find_first_of(separators) != std::string::npos
                           ? route.library
                           : directory_ + "/" + route.library;
    auto loaded = libraries_.find(path);
    void *library = loaded != libraries_.end() ? loaded->second : nullptr;
    if (!library) {
        library = openLibrary(path);
        if (!library) {
            std::string reason = lastError();
            host_.report(3, "Cannot load the plug-in library " + path + " for " + upperCase(route.word) + ": " +
                                (reason.empty() ? "unknown reason" : reason));
            return nullptr;
        }
        // Only a successful load is remembered, so a failed one is tried again at the next
        // command.
        libraries_[path] = library;
    }
    void *entry = findSymbol(library, route.symbol);
    if (!entry) {
        std::string reason = lastError();
        host_.report(3, "The plug-in library " + path + " has no entry point " + route.symbol + ": " +
                            (reason.empty() ? "the symbol is null" : reason));
    }
    return entry;
}

int PluginLoader::run(const std::string &line)
{
    // The word ends at the first comma, blank or tab; without one the whole line is the word.
    std::string word = line.substr(0, line.find_first_of(", \t"));
    const TildeRoute *route = find(word);
    if (!route) return host_.report(2, upperCase(word) + " is not a recognized command; the line is ignored.");
    void *symbol = load(*route);
    if (!symbol) return 3;
    EntryPoint entry = reinterpret_cast<EntryPoint>(symbol);
    // The export's own result is dropped; 0 means only that it was found and called.
    entry(line.c_str());
    return 0;
}

} // namespace velsim
