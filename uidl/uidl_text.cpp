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

/*
 * fold --
 *
 *	Raises the bytes from '<' to 'Z' by 32; so letters fold to lower case
 *	and "<=>?@" fold onto "\]^_`", as the host's menu tools always did.
 */
int fold(unsigned char c)
{
    return (c >= 60 && c <= 90) ? c + 32 : c;
}

/*
 * byte_at --
 *
 *	The byte at i, or a NUL past the end: texts compare as C strings do.
 */
unsigned char byte_at(std::string_view text, std::size_t i)
{
    return i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
}

/*
 * refill --
 *
 *	Reads the next block of the stream; false when nothing is left.
 */
bool refill(TextInput &input)
{
    if (input.block.empty()) {
        input.block.resize(kReadAhead);
    }
    input.position = 0;
    input.filled = std::fread(input.block.data(), 1, input.block.size(), input.stream);
    return input.filled > 0;
}

} // namespace

int fold_compare(std::string_view a, std::string_view b)
{
    return fold_compare_n(a, b, static_cast<std::size_t>(-1));
}

int fold_compare_n(std::string_view a, std::string_view b, std::size_t n)
{
    for (std::size_t i = 0; i < n; i++) {
        int ca = fold(byte_at(a, i));
        int cb = fold(byte_at(b, i));
        if (ca != cb) {
            return ca - cb;
        }
        if (ca == 0) {
            return 0;
        }
    }
    return 0;
}

bool fold_prefix(std::string_view text, std::string_view keyword)
{
    return fold_compare_n(text, keyword, keyword.size()) == 0;
}

bool fold_equal(std::string_view text, std::string_view keyword)
{
    return text.size() == keyword.size() && fold_prefix(text, keyword);
}

std::string_view skip_blanks(std::string_view text)
{
    std::size_t start = text.find_first_not_of(' ');
    return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

std::string_view first_token(std::string_view text)
{
    return text.substr(0, text.find(' '));
}

std::optional<std::string_view> rest_of_line(std::string_view text)
{
    std::size_t blank = text.find(' ');
    if (blank == std::string_view::npos) {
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
    std::size_t nul = line.find('\0');
    if (nul != std::string::npos) {
        line.resize(nul);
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
