// request_checks.h --
//
//	The checks a request text passes before anything is written or run,
//	by what the text is used for: every use forbids what would change its
//	meaning there (another command, another directory, another argument,
//	the end of a quoted host name).

#ifndef VCN_REQUEST_CHECKS_H
#define VCN_REQUEST_CHECKS_H

#include <string>

namespace vcn {

// The uses of a request text, combined with '|'.
enum SlotUse : unsigned {
    kInCommandLine = 1,   // a batch file's command line: no & | < > ^ % " or control character
    kAsFileName = 2,      // a file of the working directory: no / \ :, not . or ..
    kAsBareWord = 4,      // an argument without quotes: no blank, no leading -
    kInHostCommand = 8,   // a host command's quoted name: no ' and no !
};

// slotIsSafe --
//   True when the text is fit for all its uses. Otherwise false, after a
//   level-3 host error that names the field (`what`) and the first thing
//   refused.
bool slotIsSafe(const std::string &text, const char *what, unsigned uses);

} // namespace vcn

#endif
