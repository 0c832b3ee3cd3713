// platform.h --
//
//	The few things the plug-ins need from the operating system that differ
//	between Windows and POSIX: paths written with '\', the working
//	directory, the environment, file checks, the short form of a path, and
//	running a batch file as the C runtime's system() does on Windows.

#ifndef VELKOR_PLATFORM_H
#define VELKOR_PLATFORM_H

#include <string>

namespace platform {

// A path as the host's users write it ('\' separators) in the form this
// system opens; on Windows unchanged.
std::string nativePath(const std::string &path);

// The value of an environment variable; false when it is unset.
bool getEnv(const char *name, std::string &value);

bool fileExists(const std::string &path);

} // namespace platform

#endif
