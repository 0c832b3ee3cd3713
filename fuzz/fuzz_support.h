// fuzz_support.h --
//
//	What every fuzz target shares: a private scratch directory as the
//	working directory, so that whatever a target writes stays there, and
//	standard output sent to /dev/null, so that the targets' own printing
//	neither slows the fuzzer nor fills the log (unless VELKOR_FUZZ_OUTPUT
//	is set), or collected for a target that compares what two runs print.

#ifndef VELKOR_FUZZ_SUPPORT_H
#define VELKOR_FUZZ_SUPPORT_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace velfuzz {

// enterScratchDirectory --
//   Creates the scratch directory and moves into it, and silences standard
//   output; only the first call does anything. Returns the directory.
const std::string &enterScratchDirectory();

// writeScratchFile --
//   Writes the bytes to a file of the scratch directory, replacing it;
//   returns its path.
std::string writeScratchFile(const char *name, const uint8_t *data, size_t size);

// startOutputCapture --
//   From here on, standard output goes to a scratch file (what it received
//   before is dropped) until capturedOutput collects it.
void startOutputCapture();

// capturedOutput --
//   What standard output received since startOutputCapture; it passes it
//   on to where standard output went before (/dev/null unless
//   VELKOR_FUZZ_OUTPUT is set).
std::string capturedOutput();

// cString --
//   The bytes as a C string would hold them: up to the first NUL.
std::string cString(const uint8_t *data, size_t size);

} // namespace velfuzz

#endif
