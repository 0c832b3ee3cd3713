// text_util.cpp --
//
//	Small text helpers shared by the simulated host's files.

#include "text_util.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace velsim {

std::string upperCase(std::string text)
{
    // toupper is defined only for EOF and unsigned char values, so the cast keeps a negative char
    // out of it.
    for (char &c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool equalsNoCase(const std::string &a, const std::string &b)
{
    // Equal lengths also make b[i] valid for every i below.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string trim(const std::string &text)
{
    size_t first = text.find_first_not_of(" \t");
    // Blank or empty text ends here; substr with npos as its start would throw.
    if (first == std::string::npos) return std::string();
    size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::vector<std::string> splitFields(const std::string &text)
{
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    for (char c : text) {
        // Quotes stay in the field for unquote to remove later: A,'b,c',D gives A, 'b,c' and D.
        if (c == '\'') quoted = !quoted;
        if (c == ',' && !quoted) {
            fields.push_back(trim(field));
            field.clear();
        } else {
            field += c;
        }
    }
    // The last piece has no comma after it. Even empty text yields one empty field, so fields[0]
    // exists for any input.
    fields.push_back(trim(field));
    return fields;
}

std::string unquote(const std::string &text)
{
    // The length check keeps a lone quote, which is both front and back, from counting as a pair.
    if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'')
        return text.substr(1, text.size() - 2);
    return text;
}

std::string formatNumber(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

void copyToBuffer(char *buffer, size_t capacity, const std::string &text)
{
    // With capacity 4, "abc" gets its NUL at buffer[3], while "abcd" fills the buffer and gets
    // none.
    size_t length = text.size() < capacity ? text.size() : capacity;
    std::memcpy(buffer, text.data(), length);
    if (length < capacity) buffer[length] = '\0';
}

} // namespace velsim
