// velkor_sim.cpp --
//
//	velkor-sim, the stand-in host program:
//
//	    velkor-sim [--gui] [--batch] [--journal FILE] [--plugins DIR]
//	               [--plugin WORD=LIBRARY:EXPORT]... [INPUT]
//	    velkor-sim --version
//
//	It reads command lines from INPUT or standard input (prompting when
//	that is a terminal), hands tilde commands to the plug-in exports that
//	own them and everything else to the simulated host's interpreter.
//	--plugin maps one more tilde word to an export (tests use it for their
//	own plug-ins). While it waits for input, and after the input has ended,
//	it services an embedded Tk interpreter for as long as one is live.
//
//	--version prints the project's version and exits (status 0, or 3 when
//	it could not be written).
//
//	Exit status: 0 when the input ended (or /exit); 2 when the input could
//	not be read, the command line was wrong or the journal could not be
//	created; 3 when some output of the run could not be written (standard
//	output, an /out file or the journal; each failure is reported once).

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>
#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#endif

#include "input_source.h"
#include "plugin_loader.h"
#include "sim_host.h"

namespace {

const char kUsage[] =
    "usage: velkor-sim [--gui] [--batch] [--journal FILE] [--plugins DIR]\n"
    "                  [--plugin WORD=LIBRARY:EXPORT]... [INPUT]\n"
    "       velkor-sim --version\n";

struct Arguments {
    bool version = false;
    velsim::SimOptions options;
    std::string pluginDirectory;
    std::vector<velsim::TildeRoute> routes;
    std::string input;
};

// The directory of the running executable, where the plug-ins are built.
#ifdef _WIN32
std::string executableDirectory()
{
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    if (length == 0 || length >= sizeof path) return ".";
    std::string text(path, length);
    size_t separator = text.find_last_of("\\/");
    return separator == std::string::npos ? "." : text.substr(0, separator);
}
#else
std::string executableDirectory()
{
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return ".";
    std::string text(path, static_cast<size_t>(length));
    size_t slash = text.rfind('/');
    return slash == std::string::npos ? "." : text.substr(0, slash);
}
#endif

bool parseRoute(const std::string &text, velsim::TildeRoute &route)
{
    size_t equals = text.find('=');
    size_t colon = text.rfind(':');
    if (equals == std::string::npos || colon == std::string::npos || colon < equals || equals == 0 ||
        text[0] != '~' || colon == equals + 1 || colon + 1 == text.size())
        return false;
    route = {text.substr(0, equals), false, text.substr(equals + 1, colon - equals - 1), text.substr(colon + 1)};
    return true;
}

bool parseArguments(int argc, char **argv, Arguments &arguments)
{
    for (int i = 1; i < argc; ++i) {
        std::string word = argv[i];
        bool hasValue = i + 1 < argc;
        if (word == "--version" && argc == 2) {
            arguments.version = true;
        } else if (word == "--gui") {
            arguments.options.gui = true;
        } else if (word == "--batch") {
            arguments.options.batch = true;
        } else if (word == "--journal" && hasValue) {
            arguments.options.journalPath = argv[++i];
        } else if (word == "--plugins" && hasValue) {
            arguments.pluginDirectory = argv[++i];
        } else if (word == "--plugin" && hasValue) {
            velsim::TildeRoute route;
            if (!parseRoute(argv[++i], route)) return false;
            arguments.routes.push_back(route);
        } else if (word.size() > 1 && word[0] == '-') {
            return false;
        } else if (arguments.input.empty()) {
            arguments.input = word;
        } else {
            return false;
        }
    }
    return true;
}

#ifndef _WIN32
// holdClosedStandardDescriptors --
//   A standard descriptor the caller closed would be taken by the first file
//   the host opens, and what is meant for the terminal would land in that
//   file. A read-only /dev/null holds its place: reading it ends at once,
//   and writing to it fails as writing to a closed descriptor does, which the
//   host reports.
void holdClosedStandardDescriptors()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
        int held = open("/dev/null", O_RDONLY);
        if (held >= 0 && held != fd) {
            dup2(held, fd);
            close(held);
        }
    }
}
#endif

std::string prompt(const velsim::SimHost &host)
{
    switch (host.processor) {
    case velsim::PREP7: return "PREP7: ";
    case velsim::AUX15: return "AUX15: ";
    case velsim::SOLUTION: return "SOLU: ";
    case velsim::POST1: return "POST1: ";
    default: return "BEGIN: ";
    }
}

} // namespace

int main(int argc, char **argv)
{
#ifndef _WIN32
    holdClosedStandardDescriptors();
#endif
    Arguments arguments;
    if (!parseArguments(argc, argv, arguments)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (arguments.version) {
        bool written = std::printf("velkor-sim %s\n", VELKOR_VERSION) > 0;
        return std::fflush(stdout) == 0 && written ? 0 : 3;
    }
    int fd = 0;
    std::string inputName = "standard input";
    if (!arguments.input.empty()) {
        fd = velsim::openInputFile(arguments.input);
        if (fd < 0) {
            std::fprintf(stderr, "velkor-sim: cannot read %s: %s\n", arguments.input.c_str(), std::strerror(errno));
            return 2;
        }
        inputName = arguments.input;
    }
    arguments.options.inputFd = fd;

    velsim::SimHost host(arguments.options);
    if (host.journalFailed()) return 2;
    velhost::Backend *previous = velhost::setBackend(&host);
    velsim::PluginLoader plugins(host, arguments.pluginDirectory.empty() ? executableDirectory()
                                                                         : arguments.pluginDirectory);
    for (const velsim::TildeRoute &route : arguments.routes) plugins.addRoute(route.word, route.library, route.symbol);
    host.setTildeHandler([&plugins](const std::string &line) { return plugins.run(line); });

    velsim::InputHooks hooks;
    hooks.idle = [&host] { return host.serviceEvents(); };
    hooks.sharedWithPlugins = fd == 0;
    bool interactive = arguments.input.empty() && isatty(0);
    if (interactive) {
        std::printf("velkor-sim: the stand-in host. End the input or type /exit to leave.\n");
        hooks.prompt = [&host] { return prompt(host); };
    }
    velsim::FileSource source(fd, inputName, hooks);
    host.runSource(source);
    // Embedded Tk windows outlive the input: service them until they close.
    while (!host.exitRequested() && host.serviceEvents()) usleep(velsim::FileSource::kIdleInterval * 1000);
    if (interactive) std::printf("\n");

    bool written = host.finishOutput();
    bool failed = source.failed();
    if (fd != 0) close(fd);
    velhost::setBackend(previous);
    if (failed) std::fprintf(stderr, "velkor-sim: reading %s failed\n", inputName.c_str());
    return failed ? 2 : written ? 0 : 3;
}
