// cif_command_text.cpp --
//
//	The command-text steps ~CIFIN and ~CIMOD share: the working copy of
//	the text, its split into pieces, blanks trimmed and a %expression%
//	replaced by its host value.

#include <algorithm>
#include <cctype>

#include "cif_commands.h"
#include "host_requests.h"

namespace cifimport {

namespace {

constexpr size_t kCommandCopyLimit = 639;
constexpr size_t kPercentExpressionLimit = 41;
constexpr size_t kPercentTextLimit = 29;
constexpr size_t kExpandedFieldLimit = 127;

} // namespace

std::vector<std::string> splitCommandPieces(const std::string &copy)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start <= copy.size()) {
        size_t comma = copy.find(',', start);
        if (comma == std::string::npos) comma = copy.size();
        if (comma > start) pieces.push_back(copy.substr(start, comma - start));
        start = comma + 1;
    }
    return pieces;
}

std::string trimBlanks(const std::string &text)
{
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

std::string prepareCommandCopy(const char *commandText, bool dropQuotes, bool lowercase)
{
    std::string copy;
    for (const char *c = commandText; *c != '\0' && copy.size() < kCommandCopyLimit; ++c) {
        if (dropQuotes && *c == '\'') continue;
        char character = lowercase ? static_cast<char>(std::tolower(static_cast<unsigned char>(*c))) : *c;
        copy.push_back(character);
        if (*c == ',' && c[1] == ',' && copy.size() < kCommandCopyLimit) copy.push_back(' ');
    }
    return copy;
}

std::string expandPercent(const std::string &text)
{
    size_t first = text.find('%');
    if (first == std::string::npos) return text;
    size_t second = text.find('%', first + 1);
    if (second == std::string::npos) return text;
    std::string expression = text.substr(first + 1, std::min(second - first - 1, kPercentExpressionLimit));
    HostValue value = evaluate(expression);
    std::string replacement = value.kind == 1 ? std::to_string(truncatedInt(value.number))
                                              : value.text.substr(0, kPercentTextLimit);
    std::string expanded = text.substr(0, first) + replacement + text.substr(second + 1);
    if (expanded.size() > kExpandedFieldLimit) expanded.resize(kExpandedFieldLimit);
    return expanded;
}

} // namespace cifimport
