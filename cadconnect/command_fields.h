// command_fields.h --
//
//	Splitting a CAD import command into its ten comma-separated fields, and
//	the readings of a field the parsers share.

#ifndef VCN_COMMAND_FIELDS_H
#define VCN_COMMAND_FIELDS_H

#include <string>

namespace vcn {

// splitCommandFields --
//   Empties all ten command fields and fills them from the command text:
//   field 0 first, a field per comma, a leading single quote keeping only
//   the text up to the next quote, nothing trimmed. Returns 0, or 1 after a
//   level-3 host error for a command or field longer than its limit.
int splitCommandFields(const std::string &command);

// clearCommandFields --
//   Empties all ten command fields.
void clearCommandFields();

// integerValue --
//   The leading decimal integer after optional blanks and sign, 0 when
//   there is none; values beyond the range of int are held at its ends.
int integerValue(const std::string &text);

// isSetNonZero --
//   1 when the text is not empty and its integer value is not 0, else 0.
int isSetNonZero(const std::string &text);

// upperCase --
//   The text in upper case (ASCII letters only).
std::string upperCase(std::string text);

// startsWith --
//   True when the text begins with the prefix.
bool startsWith(const std::string &text, const char *prefix);

// cutEnd --
//   Cuts `count` characters from the end of the text, or all of it when it
//   is shorter.
void cutEnd(std::string &text, size_t count);

} // namespace vcn

#endif
