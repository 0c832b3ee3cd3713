// host_output.h --
//
//	How the CAD connection talks to the host's output: whole lines, the
//	trace lines that the mere presence of DEBUG turns on, and printf-style
//	formatting into a string, so that every message keeps its exact text.

#ifndef VCN_HOST_OUTPUT_H
#define VCN_HOST_OUTPUT_H

#include <string>

#include "platform.h"

namespace vcn {

// The text printf would write for the format and arguments.
using platform::formatText;

// debugEnabled --
//   True when the environment variable DEBUG is set, whatever its value.
bool debugEnabled();

// writeLine --
//   Writes the text as one line of host output (an empty text gives an
//   empty line).
void writeLine(const std::string &text);

// trace --
//   Under DEBUG writes an empty line, the text and an empty line to the
//   host output; else nothing.
void trace(const std::string &text);

// refuse --
//   Writes a level-3 host error through velerrc and returns 1, so that a
//   refusal reads `return refuse(...)`.
int refuse(const std::string &text);

} // namespace vcn

#endif
