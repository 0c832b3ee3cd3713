// text_util.h --
//
//	Small text helpers shared by the simulated host's files: case, blanks,
//	the host's number format and the copy into a caller's fixed buffer.

#ifndef VELSIM_TEXT_UTIL_H
#define VELSIM_TEXT_UTIL_H

#include <cstddef>
#include <string>
#include <vector>

namespace velsim {

// upperCase, equalsNoCase --
//   The text in upper case (ASCII letters); whether two texts are equal
//   but for case.
std::string upperCase(std::string text);
bool equalsNoCase(const std::string &a, const std::string &b);
// trim --
//   Without leading and trailing blanks and tabs.
std::string trim(const std::string &text);
// splitFields --
//   Splits at commas that are not inside single quotes; each piece trimmed.
std::vector<std::string> splitFields(const std::string &text);
// unquote --
//   The text without one pair of enclosing single quotes, if it has them.
std::string unquote(const std::string &text);
// formatNumber --
//   A number as the host prints it: up to ten significant digits.
std::string formatNumber(double value);
// copyToBuffer --
//   Writes text into a caller's buffer of capacity characters (and room for a
//   NUL after them): at most capacity characters, a NUL only when shorter.
void copyToBuffer(char *buffer, size_t capacity, const std::string &text);

} // namespace velsim

#endif
