// command_text.cpp --
//
//	The splitting rules of the tilde-command texts. A Tcl command reaches
//	us through the host's comma-separated command line, so the rules here
//	decide what Tcl sees; they never look at Tcl syntax.

#include "command_text.h"

#include <cstring>

namespace veltcl {

std::string workingCopy(const char *text)
{
    if (text == nullptr) return std::string();
    // strnlen stops at the limit, so longer text is never read past it.
    return std::string(text, strnlen(text, kCommandTextLimit));
}

std::string commandWord(const std::string &text)
{
    // Without a comma, find returns npos, which as a length takes the whole text.
    return text.substr(0, text.find(','));
}

std::string afterFirstComma(const std::string &text)
{
    size_t comma = text.find(',');
    return comma == std::string::npos ? std::string() : text.substr(comma + 1);
}

void stripQuotes(std::string &text)
{
    size_t first = text.find('\'');
    if (first == std::string::npos) return;
    // The search may start at the very end of the text; it then finds nothing and the result is
    // empty. Text outside the quotes is dropped: x'ab'cd and x'ab both become ab.
    size_t second = text.find('\'', first + 1);
    size_t end = second == std::string::npos ? text.size() : second;
    text = text.substr(first + 1, end - first - 1);
}

std::vector<std::string> blankWords(const std::string &text)
{
    std::vector<std::string> words;
    size_t at = 0;
    while (true) {
        // Skipping the whole run of blanks means no empty words. Only spaces separate; a tab stays
        // inside its word.
        at = text.find_first_not_of(' ', at);
        if (at == std::string::npos) break;
        size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        words.push_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

FileRequest splitFileRequest(const std::string &request)
{
    FileRequest split;
    bool quoted = request.find('"') != std::string::npos;
    size_t nameStart = request.find_first_not_of(' ');
    if (quoted && nameStart != std::string::npos)
        nameStart = request.find_first_not_of('"', nameStart);
    // A request of nothing but blanks or double quotes has no name and returns empty, with a count
    // of 0.
    if (nameStart == std::string::npos) return split;
    size_t nameEnd = request.find(quoted ? '"' : ' ', nameStart);
    // Nothing ends the name, so it takes the rest and there are no arguments.
    if (nameEnd == std::string::npos) {
        split.fileName = request.substr(nameStart);
        return split;
    }
    split.fileName = request.substr(nameStart, nameEnd - nameStart);
    // For "my file.tcl" a b the name is my file.tcl, the arguments keep their leading blank, and
    // the count is 2.
    split.arguments = request.substr(nameEnd + 1);
    split.argumentCount = static_cast<int>(blankWords(split.arguments).size());
    return split;
}

} // namespace veltcl
