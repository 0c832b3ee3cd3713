// platform_windows.cpp -- the platform layer on Windows: paths are used as
// written, file identities and short paths come from the system, batch files
// and command lines go to the command interpreter through the C runtime's
// system().

#include "platform.h"

#include <cstdlib>
#include <direct.h>
#include <io.h>
#include <windows.h>

namespace platform {

std::string nativePath(const std::string &path) { return path; }

bool currentDirectory(std::string &directory)
{
    char *text = ::_getcwd(nullptr, 0);
    if (text == nullptr) return false;
    directory = text;
    std::free(text);
    return true;
}

// The C runtime's st_ino is always 0 here: the identity is the system's.
bool fileIdentity(int fd, FileIdentity &identity)
{
    HANDLE handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    BY_HANDLE_FILE_INFORMATION info;
    if (handle == INVALID_HANDLE_VALUE || !::GetFileInformationByHandle(handle, &info)) return false;
    identity = {info.dwVolumeSerialNumber,
                (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
    return true;
}

bool shortPathName(const std::string &path, std::string &shortPath)
{
    char buffer[256];
    DWORD length = ::GetShortPathNameA(path.c_str(), buffer, sizeof buffer);
    if (length == 0 || length >= sizeof buffer) return false;
    shortPath.assign(buffer, length);
    return true;
}

int runBatchFile(const std::string &file) { return std::system(file.c_str()); }

// The command interpreter's /c takes away the first and the last quote of a
// line that starts with one, which breaks a quoted program path followed by
// quoted arguments ("C:\my tools\x.exe" "a b"). A second pair around the
// whole line is what it takes away instead.
int runCommandLine(const std::string &line) { return std::system(("\"" + line + "\"").c_str()); }

} // namespace platform
