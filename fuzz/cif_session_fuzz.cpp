// cif_session_fuzz.cpp --
//
//	Fuzz target of a whole CIF import in the simulated host: the input is
//	layout.cif of the scratch directory; ~CIFIN reads it, the host reads
//	the neutral file the import wrote and plots it, and ~CIMOD lists,
//	edits and deletes the layers it recorded. Inputs too big to build
//	(cif_expansion.h) are only read, by a first reading without the host.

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
        cifimport::readCifFile(cif);
        fits = velfuzz::cifExpansionFits();
    }
    velhost::setBackend(previous);
    return fits;
}

int runPluginCommand(const std::string &line)
{
    std::string word = velsim::upperCase(line.substr(0, line.find(',')));
    if (word == "~CIFIN") return cifimport::cifin(line.c_str());
    if (word == "~CIMOD") return cifimport::cifmod(line.c_str());
    return 2;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    velfuzz::writeScratchFile("layout.cif", data, size);
    if (!buildable(data, size)) return 0;

    velsim::SimOptions options;
    options.batch = true;
    velsim::SimHost host(options);
    velhost::Backend *previous = velhost::setBackend(&host);
    host.setTildeHandler(runPluginCommand);
    cifimport::importState().options = cifimport::ImportOptions{};
    for (const char *line : {"/prep7", "~CIFIN,layout,cif,,2,500", "~CIMOD,stat",
                             "~CIMOD,edit,1,name,renamed", "~CIMOD,edit,1,mat,7",
                             "~CIMOD,edit,2,offset,250", "~CIMOD,plot,1", "~CIMOD,dele,1"})
        host.run(line);
    host.flush();
    velhost::setBackend(previous);
    return 0;
}
