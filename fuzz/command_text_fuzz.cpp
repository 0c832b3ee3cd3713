// command_text_fuzz.cpp --
//
//	Fuzz target of the tilde-command texts: the Tcl bridge's splitting of
//	a command (word, Tcl part, quotes, script-file request, ~tk words) and
//	the CIF commands' copy, pieces and %expression% expansion, and ~CIMOD
//	as a whole against a recording host that reports three CIF layers.

#include <cstdint>
#include <string>
#include <vector>

#include "cif_commands.h"
#include "command_text.h"
#include "fuzz_support.h"
#include "recording_backend.h"

namespace {

void splitAsTclBridge(const std::string &text)
{
    std::string copy = veltcl::workingCopy(text.c_str());
    veltcl::commandWord(copy);
    std::string tclPart = veltcl::afterFirstComma(copy);
    std::string unquoted = tclPart;
    veltcl::stripQuotes(unquoted);
    veltcl::splitFileRequest(unquoted);
    veltcl::blankWords(tclPart);
}

void splitAsCifCommand(const std::string &text)
{
    for (bool dropQuotes : {false, true}) {
        std::string copy;
        if (!cifimport::prepareCommandCopy("~CIFIN", text.c_str(), dropQuotes, !dropQuotes, copy)) continue;
        std::string expanded;
        for (const std::string &piece : cifimport::splitCommandPieces(copy))
            cifimport::expandPercent(cifimport::trimBlanks(piece), {"~CIFIN", "File Name"}, expanded);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    velfuzz::enterScratchDirectory();
    velhost::RecordingBackend host;
    host.values["active,0,route"] = {0, 1, 17.0, ""};
    host.expressions["_numciflays"] = {0, 1, 3.0, ""};
    std::string text = velfuzz::cString(data, size);

    splitAsTclBridge(text);
    splitAsCifCommand(text);
    cifimport::cifmod(text.c_str());
    return 0;
}
