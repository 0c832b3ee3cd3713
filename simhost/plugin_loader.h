// plugin_loader.h --
//
//	Tilde commands of velkor-sim: which plug-in export owns each command
//	word, and the loading of plug-in libraries on first use. A library is
//	looked for in the plug-in directory unless its name holds a '/'; it
//	stays loaded for the rest of the session, as a real host keeps it.
//
//	A library that cannot be loaded, or that lacks the export, is a host
//	error naming the file and the reason; the session goes on.

#ifndef VELSIM_PLUGIN_LOADER_H
#define VELSIM_PLUGIN_LOADER_H

#include <map>
#include <string>
#include <vector>

#include "sim_host.h"

namespace velsim {

struct TildeRoute {
    std::string word;      // with its '~', compared without case
    bool prefix;           // any word that starts with it
    std::string library;   // file name
    std::string symbol;    // int symbol(const char *commandText)
};

class PluginLoader {
public:
    PluginLoader(SimHost &host, std::string directory);

    // addRoute --
    //   Maps a word to an export, ahead of the built-in routes.
    void addRoute(const std::string &word, const std::string &library, const std::string &symbol);
    // run --
    //   Runs a tilde command line; returns 0, or the host status of a failure.
    int run(const std::string &line);

private:
    const TildeRoute *find(const std::string &word) const;
    void *load(const TildeRoute &route);

    SimHost &host_;
    std::string directory_;
    std::vector<TildeRoute> routes_;
    std::map<std::string, void *> libraries_;   // by path
};

} // namespace velsim

#endif
