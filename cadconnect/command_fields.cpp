// command_fields.cpp -- splitting an import command into its fields.

#include "command_fields.h"

#include <cctype>
#include <climits>

#include "host_output.h"
#include "import_request.h"

namespace vcn {

// Splits a comma-separated import command into a fixed set of text fields, with helpers that read
// such texts as numbers, change their case or shorten them. splitCommandFields empties the shared
// fields first and fills them from the left, so those the command does not reach stay empty. When
// a field is refused as too long, the ones before it remain filled.
void clearCommandFields()
{
    for (std::string &field : commandFields()) field.clear();
}

int splitCommandFields(const std::string &command)
{
    CommandFields &fields = commandFields();
    clearCommandFields();
    if (command.size() > kMaxCommandLength)
        return refuse(formatText("The command is longer than %zu characters", kMaxCommandLength));

    size_t next = 0, count = 0;
    while (next < command.size() && count < kFieldCount) {
        size_t comma = command.find(',', next);
        size_t end = comma == std::string::npos ? command.size() : comma;
        std::string field = command.substr(next, end - next);
        next = comma == std::string::npos ? command.size() : comma + 1;

        // Quotes let a field start or end with blanks; the comma split
        // comes first, so a quoted field holds no comma.
        if (!field.empty() && field[0] == '\'') field = field.substr(1, field.find('\'', 1) - 1);
        // The limit applies to the text after its quotes are removed.
        if (field.size() > kMaxFieldLength)
            return refuse(formatText("Field %zu of the command is longer than %zu characters",
                                     count, kMaxFieldLength));
        fields[count++] = field;
    }
    return 0;
}

int integerValue(const std::string &text)
{
    size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    long long value = 0;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
        // Digits stop being added once the value passes INT_MAX, which keeps it far inside long
        // long: 3000000000 is held as it is and then returned as INT_MAX. Reading ends at the
        // first other character, so "12ab" gives 12 and "ab" gives 0.
        if (value <= INT_MAX) value = value * 10 + (text[at] - '0');
        ++at;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

int isSetNonZero(const std::string &text) { return !text.empty() && integerValue(text) != 0; }

std::string upperCase(std::string text)
{
    for (char &c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool startsWith(const std::string &text, const char *prefix)
{
    return text.rfind(prefix, 0) == 0;
}

void cutEnd(std::string &text, size_t count)
{
    // Cutting more than the text holds leaves it empty instead of wrapping the unsigned
    // difference.
    text.resize(text.size() > count ? text.size() - count : 0);
}

} // namespace vcn
