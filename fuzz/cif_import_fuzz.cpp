// cif_import_fuzz.cpp --
//
//	Fuzz target of the CIF import from the file on: the reader, geometry
//	construction (placements, wire outlines, polygon clean-up) and the
//	neutral file writer, which writes to /dev/null. The host is the
//	do-nothing backend, whose printing reaches only the silenced standard
//	output. Inputs too big to build (cif_expansion.h) are only read.

#include <cstdint>
#include <cstdio>

#include "backend.h"
#include "cif_expansion.h"
#include "cif_reader.h"
#include "fuzz_support.h"
#include "geometry_build.h"
#include "import_state.h"
#include "neutral_file.h"
#include "neutral_writer.h"

namespace {

void buildAndWrite()
{
    cifimport::buildGeometry();
    // One file for every run: create() starts it afresh, and its megabyte
    // of buffer is not made again for each input.
    static cifimport::NeutralFile output;
    if (output.create("/dev/null")) {
        cifimport::writeNeutralFile(output, "import_hgf.out");
        output.close();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static velhost::Backend quietHost;
    velhost::setBackend(&quietHost);
    velfuzz::enterScratchDirectory();

    // fmemopen refuses an empty buffer; /dev/null is the empty file.
    std::FILE *cif = size > 0 ? fmemopen(const_cast<uint8_t *>(data), size, "r")
                              : std::fopen("/dev/null", "r");
    if (cif == nullptr) return 0;
    cifimport::importState().options = cifimport::ImportOptions{};
    cifimport::resetImport();
    cifimport::readCifFile(cif, cifimport::importState());
    std::fclose(cif);
    if (velfuzz::cifExpansionFits(velfuzz::kImportBuildLimit)) buildAndWrite();
    // The records go with the run that made them: a run that ends holding
    // more memory than it began with is run again by libFuzzer, to look
    // for a leak.
    cifimport::resetImport();
    return 0;
}

