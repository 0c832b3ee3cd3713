// request_checks.cpp -- the checks of request texts by their uses.

#include "request_checks.h"

#include "batch_file.h"
#include "command_fields.h"
#include "host_output.h"

namespace vcn {

namespace {

// problemFor --
//   The refusal text of what is wrong with the text for its uses besides
//   command-line syntax; empty when nothing is.
std::string problemFor(const std::string &text, const char *what, unsigned uses)
{
    std::string forbidden;
    if (uses & kAsFileName) forbidden += "/\\:";
    if (uses & kAsBareWord) forbidden += " ";
    if (uses & kInHostCommand) forbidden += "'!";
    size_t at = text.find_first_of(forbidden);
    if (at != std::string::npos && text[at] == ' ')
        return formatText("The %s may not contain a blank", what);
    if (at != std::string::npos)
        return formatText("The %s may not contain the character %c", what, text[at]);
    if ((uses & kAsFileName) && (text == "." || text == ".."))
        return formatText("The %s may not be %s", what, text.c_str());
    if ((uses & kAsBareWord) && startsWith(text, "-"))
        return formatText("The %s may not begin with -", what);
    return "";
}

} // namespace

bool slotIsSafe(const std::string &text, const char *what, unsigned uses)
{
    if ((uses & kInCommandLine) && !batchTextIsSafe(text, what)) return false;
    std::string problem = problemFor(text, what, uses);
    if (problem.empty()) return true;
    refuse(problem);
    return false;
}

} // namespace vcn
