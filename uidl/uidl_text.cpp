// uidl_text.cpp --
//
//	Text helpers of the UIDL converter: the folded comparisons, tokens,
//	bounded text lists and the line reader, which takes its lines out of
//	blocks read ahead.

#include "uidl_text.h"

#include "uidl_log.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace uidl {

namespace {

constexpr std::size_t kReadAhead = 1 << 16;

// refill --
//   Reads the next block of the stream; false when nothing is left.
bool refill(TextInput &input)
{
    if (input.block.empty()) {
        input.block.resize(kReadAhead);
    }
    input.position = 0;
    input.filled = std::fread(input.block.data(), 1, input.block.size(), input.stream);
    // Lines are only searched for a NUL once one has come: they rarely do.
    input.nul_read = input.nul_read || std::memchr(input.block.data(), '\0', input.filled) != nullptr;
    return input.filled > 0;
}

} // namespace

std::string_view skip_blanks(std::string_view text)
{
    std::size_t start = text.find_first_not_of(' ');
    return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

std::string_view first_token(std::string_view text)
{
    // Tokens are a few characters long: a plain loop beats a library
    // search here.
    std::size_t length = 0;
    while (length < text.size() && text[length] != ' ') {
        length++;
    }
    return text.substr(0, length);
}

std::optional<std::string_view> rest_of_line(std::string_view text)
{
    std::size_t blank = first_token(text).size();
    if (blank == text.size()) {
        return std::nullopt;
    }
    return text.substr(blank + 1);
}

int add_text(std::vector<std::string> &list, std::string_view text, std::size_t limit)
{
    if (list.size() >= limit) {
        return 0;
    }
    try {
        list.emplace_back(text);
    } catch (const std::bad_alloc &) {
        return -1;
    }
    return 1;
}

bool open_text_input(TextInput &input, const std::string &name)
{
    if (input.stream != nullptr) {
        std::fclose(input.stream);
    }
    input.position = 0;
    input.filled = 0;
    input.nul_read = false;
    input.stream = std::fopen(name.c_str(), "r");
    return input.stream != nullptr;
}

int read_line(TextInput &input, std::string &line, bool *cut)
{
    // Keeps one byte beyond the limit: a carriage return there may still
    // be the one before the line feed.
    line.clear();
    std::size_t length = 0;     // bytes of the line so far
    char last = '\0';           // the last of them
    for (;;) {
        if (input.position == input.filled && !refill(input)) {
            return -1;
        }
        const char *start = input.block.data() + input.position;
        std::size_t available = input.filled - input.position;
        const void *feed = std::memchr(start, '\n', available);
        std::size_t taken = feed == nullptr ? available
            : static_cast<std::size_t>(static_cast<const char *>(feed) - start);
        if (line.size() <= kMaxText) {
            line.append(start, std::min(taken, kMaxText + 1 - line.size()));
        }
        if (taken > 0) {
            last = start[taken - 1];
        }
        length += taken;
        input.position += taken;
        if (feed != nullptr) {
            input.position++;
            break;
        }
    }
    // The carriage return before the line feed is not part of the line.
    if (length > 0 && last == '\r') {
        length--;
        if (line.size() > length) {
            line.resize(length);
        }
    }
    if (cut != nullptr) {
        *cut = length > kMaxText;
    }
    if (line.size() > kMaxText) {
        line.resize(kMaxText);
    }
    std::size_t stored = line.size();
    if (input.nul_read) {
        line.resize(std::min(line.size(), line.find('\0')));
    }
    return static_cast<int>(stored);
}

bool next_line(UidlReader &reader)
{
    bool cut = false;
    if (reader.ended || read_line(reader.input, reader.line, &cut) == -1) {
        reader.ended = true;
        reader.line.clear();
        return false;
    }
    if (cut) {
        log_warning(kBufferFile, "read_line",
                    "Line longer than 255 characters.  Rest of line ignored:  %s",
                    reader.line.c_str());
    }
    return true;
}

} // namespace uidl
