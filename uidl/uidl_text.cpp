// uidl_text.cpp --
//
//	Text helpers of the UIDL converter: the folded comparisons, tokens,
//	bounded text lists and the line reader, which takes its lines out of
//	blocks read ahead.

#include "uidl_text.h"

#include "uidl_log.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <new>

namespace uidl {

namespace {

// refill --
//   Moves the bytes not yet taken to the front of the block and reads the
//   stream into the rest of it; false when nothing more came.
bool refill(TextInput &input)
{
    if (input.block == nullptr) {
        // Not zeroed: only the bytes read are ever looked at.
        input.block = std::make_unique_for_overwrite<char[]>(kReadAhead);
    }
    std::size_t kept = input.filled - input.position;
    std::memmove(input.block.get(), input.block.get() + input.position, kept);
    input.position = 0;
    char *room = input.block.get() + kept;
    std::size_t got = std::fread(room, 1, kReadAhead - kept, input.stream);
    // Lines are only searched for a NUL once one has come: they rarely do.
    input.nul_read = input.nul_read || std::memchr(room, '\0', got) != nullptr;
    input.filled = kept + got;
    return got > 0;
}

// hand_out --
//   Makes line the view of text up to its first NUL byte; returns the
//   length of text.
int hand_out(const TextInput &input, std::string_view text, std::string_view &line)
{
    line = input.nul_read ? text.substr(0, text.find('\0')) : text;
    return static_cast<int>(text.size());
}

} // namespace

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
        input.stream = nullptr;
    }
    input.position = 0;
    input.filled = 0;
    input.nul_read = false;
    input.overlong = false;
    // Only a file is read: the open of a pipe would wait for a writer, and
    // the reads of a device (CON) for input, for good.
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(name, ignored)) {
        return false;
    }
    input.stream = std::fopen(name.c_str(), "r");
    return input.stream != nullptr;
}

int read_line(TextInput &input, std::string_view &line, bool *cut)
{
    line = std::string_view();
    for (;;) {
        const char *start = input.block.get() + input.position;
        std::size_t available = input.filled - input.position;
        const char *feed = available == 0 ? nullptr
            : static_cast<const char *>(std::memchr(start, '\n', available));
        if (feed != nullptr) {
            std::string_view text(start, static_cast<std::size_t>(feed - start));
            input.position += text.size() + 1;
            bool longer = input.overlong;
            if (longer) {
                // Far longer than kMaxText: the carriage return is cut off anyway.
                input.overlong = false;
                text = std::string_view(input.overlong_start.data(), kMaxText);
            } else if (!text.empty() && text.back() == '\r') {
                text.remove_suffix(1);
            }
            if (cut != nullptr) {
                *cut = longer || text.size() > kMaxText;
            }
            return hand_out(input, text.substr(0, kMaxText), line);
        }
        if (input.position == 0 && input.filled == kReadAhead) {
            // The line fills the whole block: keep its start, drop the rest.
            if (!input.overlong) {
                static_assert(kReadAhead > kMaxText, "a block holds the start of a line");
                input.overlong = true;
                std::memcpy(input.overlong_start.data(), start, kMaxText);
            }
            input.filled = 0;
        }
        if (!refill(input)) {
            // Bytes before the end of the file without a line feed are no line.
            input.overlong = false;
            input.position = 0;
            input.filled = 0;
            return -1;
        }
    }
}

bool read_failed(const TextInput &input)
{
    return input.stream != nullptr && std::ferror(input.stream) != 0;
}

bool next_line(UidlReader &reader)
{
    bool cut = false;
    if (reader.ended || read_line(reader.input, reader.line, &cut) == -1) {
        reader.ended = true;
        reader.line = std::string_view();
        return false;
    }
    if (cut) {
        log_warning(kBufferFile, "read_line",
                    "Line longer than 255 characters.  Rest of line ignored:  %.*s",
                    static_cast<int>(reader.line.size()), reader.line.data());
    }
    return true;
}

} // namespace uidl
