// cif_command_text.cpp --
//
//	The command-text steps ~CIFIN and ~CIMOD share: the working copy of
//	the text, its split into pieces, blanks trimmed and a %expression%
//	replaced by its host value.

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

bool prepareCommandCopy(const char *command, const char *commandText, bool dropQuotes, bool lowercase,
                        std::string &copy)
{
    // Cut to the buffer, a long name would name another file and a long
    // command lose its last fields: one character over refuses the text.
    std::string built;
    for (const char *c = commandText; *c != '\0' && built.size() <= kCommandCopyLimit; ++c) {
        if (dropQuotes && *c == '\'') continue;
        char character = lowercase ? static_cast<char>(std::tolower(static_cast<unsigned char>(*c))) : *c;
        built.push_back(character);
        if (*c == ',' && c[1] == ',') built.push_back(' ');
    }
    if (built.size() > kCommandCopyLimit) {
        sendError(formatText("Command Text Longer Than %zu Characters, Counting a Blank After Each Empty "
                             "Field, %s Command Ignored",
                             kCommandCopyLimit, command)
                      .c_str());
        return false;
    }
    copy = built;
    return true;
}

bool expandPercent(const std::string &text, const FieldLabel &label, std::string &expanded)
{
    size_t first = text.find('%');
    size_t second = first == std::string::npos ? first : text.find('%', first + 1);
    if (second == std::string::npos) {
        expanded = text;
        return true;
    }
    // A cut expression or value would stand for another one: refused, as
    // is a field that would lose its end.
    std::string expression = text.substr(first + 1, second - first - 1);
    if (expression.size() > kPercentExpressionLimit) {
        sendError(formatText("Percent Expression in the %s Field Longer Than %zu Characters, %s Command Ignored",
                             label.field, kPercentExpressionLimit, label.command)
                      .c_str());
        return false;
    }
    HostValue value = evaluate(expression);
    if (value.kind != 1 && value.text.size() > kPercentTextLimit) {
        sendError(formatText("Text Value of %%%s%% in the %s Field Longer Than %zu Characters, %s Command Ignored",
                             expression.c_str(), label.field, kPercentTextLimit, label.command)
                      .c_str());
        return false;
    }
    std::string replacement = value.kind == 1 ? std::to_string(truncatedInt(value.number)) : value.text;
    std::string result = text.substr(0, first) + replacement + text.substr(second + 1);
    if (result.size() > kExpandedFieldLimit) {
        sendError(formatText("%s Field Longer Than %zu Characters With %%%s%% Replaced, %s Command Ignored",
                             label.field, kExpandedFieldLimit, expression.c_str(), label.command)
                      .c_str());
        return false;
    }
    expanded = result;
    return true;
}

} // namespace cifimport
