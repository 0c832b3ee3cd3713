// host_requests.h --
//
//	The host calls the CIF commands make over and over: send a formatted
//	command line, evaluate a host expression for its number or its text,
//	and raise a level-3 error.

#ifndef CIFIMPORT_HOST_REQUESTS_H
#define CIFIMPORT_HOST_REQUESTS_H

#include <string>

#include "platform.h"

namespace cifimport {

// sendCommand --
//   Sends one command line to the host, formatted as printf would; the
//   host's verdict is not examined.
void sendCommand(const char *format, ...) PLATFORM_PRINTF_LIKE(1);
// sendCommandTaken --
//   The same, returning whether the host took the line (status 0 or 1).
bool sendCommandTaken(const char *format, ...) PLATFORM_PRINTF_LIKE(1);
// sendCommandCut --
//   The same as sendCommand, the finished line cut after limit characters.
void sendCommandCut(size_t limit, const char *format, ...) PLATFORM_PRINTF_LIKE(2);

// A host expression's value: its number (0 when the host gave text or
// refused), or its text with trailing blanks removed ("" for a number).
struct HostValue {
    int kind = 0;          // 1 number, 2 text, 0 none
    double number = 0.0;
    std::string text;
};

// evaluate, evaluateNumber, evaluateText --
//   The value of a host expression; its number alone; its text alone.
HostValue evaluate(const std::string &expression);
double evaluateNumber(const std::string &expression);
std::string evaluateText(const std::string &expression);

// sendError --
//   Writes a level-3 host error.
void sendError(const char *text);

// activeRoute --
//   The host's active processor: 0 BEGIN level, 17 PREP7, 65 AUX15, ...
double activeRoute();

// Command lines and messages are built with the plug-ins' printf into a
// string; host numbers are counted with as the plug-ins' truncated int.
using platform::formatText;
using platform::truncatedInt;

} // namespace cifimport

#endif
