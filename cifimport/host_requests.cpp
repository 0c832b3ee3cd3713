// host_requests.cpp -- the CIF commands' small conversations with the host.

#include "host_requests.h"

#include <cstdarg>
#include <cstring>

#include "platform.h"
#include "velkor_api.h"

namespace cifimport {

// Formats command lines and passes them to the host, and reads expression values back. The three
// senders share one call and differ around it: ignore the status, report it, or shorten the line
// first. evaluateNumber and evaluateText each run a full evaluate and keep one member.
void sendCommand(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    std::string line = platform::formatTextV(format, args);
    va_end(args);
    cVelSendCommand(line.c_str());
}

bool sendCommandTaken(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    std::string line = platform::formatTextV(format, args);
    va_end(args);
    return cVelSendCommand(line.c_str()) < 2;
}

void sendCommandCut(size_t limit, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    std::string line = platform::formatTextV(format, args);
    va_end(args);
    // Cut after formatting, so limit covers the expanded arguments too.
    if (line.size() > limit) line.resize(limit);
    cVelSendCommand(line.c_str());
}

HostValue evaluate(const std::string &expression)
{
    // The host fills a text answer into 255 blanks, with or without a NUL.
    char text[256];
    std::memset(text, ' ', 255);
    text[255] = '\0';
    HostValue value;
    int kind = 0;
    double number = 0.0;
    int status = cVelEvalExpr(expression.c_str(), &number, text, &kind);
    // A refused expression returns kind 0, number 0 and empty text; only kind tells it from a true
    // 0.
    if (status > 1) return value;
    value.kind = kind;
    if (kind == 1) {
        value.number = number;
    } else if (kind == 2) {
        value.text = text;
        size_t end = value.text.find_last_not_of(' ');
        // "AB" and trailing blanks gives end 1, so 2 characters stay; an all-blank answer gives
        // npos and becomes empty.
        value.text.resize(end == std::string::npos ? 0 : end + 1);
    }
    return value;
}

double evaluateNumber(const std::string &expression) { return evaluate(expression).number; }

std::string evaluateText(const std::string &expression) { return evaluate(expression).text; }

void sendError(const char *text) { cVelSendErrorMessage(3, text); }

double activeRoute()
{
    // Stays 0 if the call writes no number.
    double route = 0.0;
    char text[33];
    std::memset(text, ' ', 32);
    text[32] = '\0';
    int kind = 0;
    cVelGetValue("active,0,route", &route, text, &kind);
    return route;
}

} // namespace cifimport
