// uidl_text.h --
//
//	Text helpers of the UIDL converter: the folded comparisons that make
//	keywords case-insensitive, blank-separated tokens, bounded text lists
//	and the line reader.

#ifndef UIDL_TEXT_H
#define UIDL_TEXT_H

#include "uidl_records.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace uidl {

// fold --
//   Returns c with the bytes from '<' to 'Z' raised by 32; so letters
//   fold to lower case and "<=>?@" onto "\]^_`", as the host's menu
//   tools always did.
inline int fold(unsigned char c)
{
    return (c >= 60 && c <= 90) ? c + 32 : c;
}

// fold_compare_n --
//   Compares at most n characters of two texts after folding, like
//   strncmp: returns 0 when equal, else the sign of the first difference
//   (the end of a text counts as a NUL). Changes nothing. Inline: the
//   readers call it for every keyword of every line.
inline int fold_compare_n(std::string_view a, std::string_view b, std::size_t n)
{
    std::size_t common = std::min({n, a.size(), b.size()});
    for (std::size_t i = 0; i < common; i++) {
        int ca = fold(static_cast<unsigned char>(a[i]));
        int cb = fold(static_cast<unsigned char>(b[i]));
        if (ca != cb) {
            return ca - cb;
        }
        if (ca == 0) {
            return 0;
        }
    }
    if (common == n) {
        return 0;
    }
    int ca = common < a.size() ? fold(static_cast<unsigned char>(a[common])) : 0;
    int cb = common < b.size() ? fold(static_cast<unsigned char>(b[common])) : 0;
    return ca - cb;
}

// fold_compare --
//   As fold_compare_n over the whole texts, like strcmp.
inline int fold_compare(std::string_view a, std::string_view b)
{
    return fold_compare_n(a, b, static_cast<std::size_t>(-1));
}

// fold_prefix --
//   True when text begins with keyword, compared folded over the
//   keyword's length.
inline bool fold_prefix(std::string_view text, std::string_view keyword)
{
    if (text.size() < keyword.size()) {
        return fold_compare_n(text, keyword, keyword.size()) == 0;
    }
    // Most keyword tests fail at the first character: equal bytes need no
    // folding, bytes that fold alike are 32 apart, and a NUL in both ends
    // the comparison as in fold_compare_n.
    for (std::size_t i = 0; i < keyword.size(); i++) {
        unsigned char a = static_cast<unsigned char>(text[i]);
        unsigned char b = static_cast<unsigned char>(keyword[i]);
        if (a != b && ((a != b + 32 && b != a + 32) || fold(a) != fold(b))) {
            return false;
        }
        if (a == 0) {
            return true;
        }
    }
    return true;
}

// fold_equal --
//   True when text is keyword, compared folded over the whole text.
inline bool fold_equal(std::string_view text, std::string_view keyword)
{
    return text.size() == keyword.size() && fold_prefix(text, keyword);
}

// skip_blanks --
//   Returns text without its leading blanks (the space character only;
//   a tab is part of a token). Inline, as the tokens below: every line
//   passes through them.
inline std::string_view skip_blanks(std::string_view text)
{
    std::size_t start = 0;
    while (start < text.size() && text[start] == ' ') {
        start++;
    }
    return text.substr(start);
}

// first_token --
//   Returns the token that text begins with: up to a blank or the end.
inline std::string_view first_token(std::string_view text)
{
    std::size_t length = 0;
    while (length < text.size() && text[length] != ' ') {
        length++;
    }
    return text.substr(0, length);
}

// rest_of_line --
//   Returns everything after the first blank that follows the token at
//   the start of text; none when no blank follows it.
inline std::optional<std::string_view> rest_of_line(std::string_view text)
{
    std::size_t blank = first_token(text).size();
    if (blank == text.size()) {
        return std::nullopt;
    }
    return text.substr(blank + 1);
}

// add_text --
//   Appends a copy of text to list unless it holds limit texts already.
//   Returns 1 when stored, 0 when the list was full, -1 when there was no
//   storage for it (the list is then unchanged).
int add_text(std::vector<std::string> &list, std::string_view text, std::size_t limit);

// open_text_input --
//   Opens the file name for reading as text into input (closing the
//   stream it had); the input closes it when it goes. Returns false when
//   the file cannot be opened or is no file on disk (a pipe, a device).
bool open_text_input(TextInput &input, const std::string &name);

// read_line --
//   Reads the next line of input and makes line a view of it, without
//   its line feed and a carriage return before it; a NUL byte ends the
//   text of the line. The view stays valid until the next read. Returns
//   the number of characters read (at most kMaxText), or -1 at the end of
//   the file, also when bytes came before the end on that line. A longer
//   line keeps its first kMaxText characters, the rest is read and
//   dropped, and *cut is set to true (false otherwise).
int read_line(TextInput &input, std::string_view &line, bool *cut);

// read_failed --
//   True when a read of the input failed: read_line's -1 then came from
//   the failure, not from the end of the file, and the lines read are not
//   the whole file.
bool read_failed(const TextInput &input);

// next_line --
//   Makes the next line of the UIDL file the reader's current line (a
//   view that the following call replaces). Returns false, and marks the
//   reader ended with an empty line, at the end of the file. An overlong
//   line keeps its first kMaxText characters and logs a warning.
bool next_line(UidlReader &reader);

} // namespace uidl

#endif
