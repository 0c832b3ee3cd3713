// cif_session_fuzz.cpp --
//
//	Fuzz target of a whole CIF import in the simulated host: the input is
//	layout.cif of the scratch directory; ~CIFIN reads it, the host reads
//	the neutral file the import wrote and plots it, and one ~CIMOD command
//	lists, edits, plots or deletes the layers it recorded. Inputs too big
//	to build (cif_expansion.h) are only read, by a first reading without
//	the host.
//
//	A ~CIMOD command sends the host about as many commands as the import
//	(each checks the whole layer table first), so running all of them on
//	every input would cost a run several times over: the input's bytes
//	choose one, so that every command is still reached, each from inputs
//	of every kind.

#include <cstdint>
#include <cstdio>
#include <string>

#include "cif_commands.h"
#include "cif_expansion.h"
#include "cif_reader.h"
#include "fuzz_support.h"
#include "import_state.h"
#include "sim_host.h"
#include "text_util.h"

namespace {

bool buildable(const uint8_t *data, size_t size)
{
    static velhost::Backend quietHost;
    velhost::Backend *previous = velhost::setBackend(&quietHost);
    std::FILE *cif = size > 0 ? fmemopen(const_cast<uint8_t *>(data), size, "r") : nullptr;
    bool fits = true;
    if (cif != nullptr) {
        cifimport::resetImport();
        cifimport::readCifFile(cif, cifimport::importState());
        std::fclose(cif);
        fits = velfuzz::cifExpansionFits(velfuzz::kSessionBuildLimit);
    }
    velhost::setBackend(previous);
    return fits;
}

const char *const kCimodCommands[] = {"~CIMOD,stat", "~CIMOD,edit,1,name,renamed", "~CIMOD,edit,1,mat,7",
                                     "~CIMOD,edit,2,offset,250", "~CIMOD,plot,1", "~CIMOD,dele,1"};

// cimodCommandFor --
//   The ~CIMOD command of an input: by a hash of all its bytes, so that any
//   change of the layout may change it.
const char *cimodCommandFor(const uint8_t *data, size_t size)
{
    uint32_t hash = 2166136261u;   // FNV-1a
    for (size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;
    return kCimodCommands[hash % (sizeof kCimodCommands / sizeof kCimodCommands[0])];
}

int runPluginCommand(const std::string &line)
{
    std::string word = velsim::upperCase(line.substr(0, line.find(',')));
    if (word == "~CIFIN") return cifimport::cifin(line.c_str());
    if (word == "~CIMOD") return cifimport::cifmod(line.c_str());
    return 2;
}

// runSession --
//   The import and the ~CIMOD command in a fresh host.
void runSession(const uint8_t *data, size_t size)
{
    velsim::SimOptions options;
    options.batch = true;
    velsim::SimHost host(options);
    velhost::Backend *previous = velhost::setBackend(&host);
    host.setTildeHandler(runPluginCommand);
    cifimport::importState().options = cifimport::ImportOptions{};
    for (const char *line : {"/prep7", "~CIFIN,layout,cif,,2,500", cimodCommandFor(data, size)}) host.run(line);
    host.flush();
    velhost::setBackend(previous);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    velfuzz::writeScratchFile("layout.cif", data, size);
    if (buildable(data, size)) runSession(data, size);
    // The import's records go with the run (see cif_import_fuzz.cpp).
    cifimport::resetImport();
    return 0;
}
