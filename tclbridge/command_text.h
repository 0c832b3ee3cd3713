// command_text.h --
//
//	Splitting the tilde-command texts that the host hands to the entry
//	points: the command word, the Tcl part after the first comma, the
//	quote rule, the script-file request and the words of a ~tk command.

#ifndef VELTCL_COMMAND_TEXT_H
#define VELTCL_COMMAND_TEXT_H

#include <string>
#include <vector>

namespace veltcl {

// The host passes at most this many characters; every working copy holds
// this many and no more.
constexpr size_t kCommandTextLimit = 640;

// The argument vector of a ~tk command: the command word, the words, and
// the terminating null.
constexpr size_t kTkArgumentLimit = 32;

// workingCopy --
//   The text, cut to kCommandTextLimit characters; empty for null.
std::string workingCopy(const char *text);

// commandWord --
//   The text before the first comma (all of it when there is none).
std::string commandWord(const std::string &text);

// afterFirstComma --
//   Everything after the first comma; empty when there is no comma.
std::string afterFirstComma(const std::string &text);

// stripQuotes --
//   The quote rule: when the text holds a single quote, it becomes what
//   follows the first one, up to a second one if there is one.
void stripQuotes(std::string &text);

// The script-file request of cVel_Tcl_EvalFile: the file name and the
// argument text after it, and the number of words in that text.
struct FileRequest {
    std::string fileName;
    std::string arguments;
    int argumentCount = 0;
};

// splitFileRequest --
//   Splits the request into its file name and arguments. A quoted file
//   name may hold blanks: it runs from after the leading double quotes to
//   the next double quote. Otherwise the name is the first word. The
//   arguments are the rest of the request after the character that ended
//   the name, leading blanks and all.
FileRequest splitFileRequest(const std::string &request);

// blankWords --
//   The blank-separated words of a text, in order.
std::vector<std::string> blankWords(const std::string &text);

} // namespace veltcl

#endif
