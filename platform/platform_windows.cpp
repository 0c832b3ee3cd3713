// platform_windows.cpp -- the platform layer on Windows: paths are used as
// written, file identities and short paths come from the system, batch files
// and command lines go to the command interpreter through the C runtime's
// system().

#include "platform.h"

#include <cerrno>
#include <cstdlib>
#include <direct.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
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

std::FILE *openInputFile(const std::string &path)
{
    std::FILE *file = std::fopen(path.c_str(), "r");
    if (file == nullptr) {
        // The C runtime refuses a folder as access denied.
        DWORD attributes = ::GetFileAttributesA(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            errno = EISDIR;
        return nullptr;
    }
    // A device name (CON) or a pipe opens that, and its reads wait for input.
    if (::GetFileType(reinterpret_cast<HANDLE>(::_get_osfhandle(fileno(file)))) == FILE_TYPE_DISK)
        return file;
    std::fclose(file);
    errno = EINVAL;
    return nullptr;
}

bool removeFile(const std::string &path) { return ::DeleteFileA(path.c_str()) != 0; }

namespace {

int64_t ticks(const FILETIME &time)
{
    return static_cast<int64_t>((static_cast<uint64_t>(time.dwHighDateTime) << 32) |
                                time.dwLowDateTime);
}

} // namespace

// The change time is the creation time here: a file made anew gets a new
// one, and the identity (volume and file index) tells the rest.
FileState fileState(const std::string &path)
{
    FileState state;
    HANDLE file = ::CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return state;
    BY_HANDLE_FILE_INFORMATION info;
    if (::GetFileInformationByHandle(file, &info)) {
        state.present = true;
        state.identity = {info.dwVolumeSerialNumber,
                          (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) |
                              info.nFileIndexLow};
        state.size = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
        state.modified = ticks(info.ftLastWriteTime);
        state.changed = ticks(info.ftCreationTime);
    }
    ::CloseHandle(file);
    return state;
}

// Line ends are written as the C runtime's text mode writes them.
NewFile writeNewFile(const std::string &path, const std::string &text)
{
    DWORD attributes = ::GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) return NewFile::nameTaken;
        if (!::DeleteFileA(path.c_str())) return NewFile::failed;
    }
    int fd = ::_open(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                     _S_IREAD | _S_IWRITE);
    if (fd < 0) return errno == EEXIST ? NewFile::nameTaken : NewFile::failed;
    // A device name (CON, NUL) opens the device, not a file.
    if (::GetFileType(reinterpret_cast<HANDLE>(::_get_osfhandle(fd))) != FILE_TYPE_DISK) {
        ::_close(fd);
        return NewFile::nameTaken;
    }
    std::string bytes;
    for (char c : text) {
        if (c == '\n') bytes += '\r';
        bytes += c;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        int written = ::_write(fd, bytes.data() + done, static_cast<unsigned>(bytes.size() - done));
        if (written <= 0) break;
        done += static_cast<size_t>(written);
    }
    bool whole = done == bytes.size();
    if (::_close(fd) != 0) whole = false;
    if (whole) return NewFile::written;
    ::DeleteFileA(path.c_str());
    return NewFile::failed;
}

std::string runStatusText(int status)
{
    if (status == -1) return "no process could be started";
    return formatText("exit status %d", status);
}

// Windows gives large pages only to programs granted the right to lock
// memory: no advice to give.
void adviseLargePages(void *, std::size_t) {}

int runBatchFile(const std::string &file) { return std::system(file.c_str()); }

// The command interpreter's /c takes away the first and the last quote of a
// line that starts with one, which breaks a quoted program path followed by
// quoted arguments ("C:\my tools\x.exe" "a b"). A second pair around the
// whole line is what it takes away instead.
int runCommandLine(const std::string &line) { return std::system(("\"" + line + "\"").c_str()); }

} // namespace platform
