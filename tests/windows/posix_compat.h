// posix_compat.h --
//
//	The few POSIX calls the tests use to set up their environment and
//	working directories, for the Windows build (force-included there):
//	setenv and unsetenv over the C runtime's _putenv_s, which also changes
//	what child processes inherit (a path's wide c_str() is taken too), and
//	mkdtemp over _mktemp_s and _mkdir.

#ifndef VELKOR_TESTS_POSIX_COMPAT_H
#define VELKOR_TESTS_POSIX_COMPAT_H

#ifdef _WIN32

#include <cstdlib>
#include <cstring>
#include <direct.h>
#include <filesystem>
#include <io.h>

// setenv --
//   POSIX's setenv for the tests on Windows: returns 0, or -1 when the
//   variable could not be set.
inline int setenv(const char *name, const char *value, int overwrite)
{
    if (!overwrite && std::getenv(name) != nullptr) return 0;
    return ::_putenv_s(name, value) == 0 ? 0 : -1;
}

// setenv --
//   The same for a wide value: the tests pass paths' c_str(), which is
//   wide on Windows.
inline int setenv(const char *name, const wchar_t *value, int overwrite)
{
    return setenv(name, std::filesystem::path(value).string().c_str(), overwrite);
}

// unsetenv --
//   POSIX's unsetenv: an empty value removes the variable on Windows.
inline int unsetenv(const char *name) { return ::_putenv_s(name, "") == 0 ? 0 : -1; }

// mkdtemp --
//   Replaces the pattern's trailing XXXXXX and creates that directory;
//   returns the pattern, or null when no directory could be made.
inline char *mkdtemp(char *pattern)
{
    if (::_mktemp_s(pattern, std::strlen(pattern) + 1) != 0) return nullptr;
    return ::_mkdir(pattern) == 0 ? pattern : nullptr;
}

#endif

#endif
