// platform.h --
//
//	The few things the plug-ins need from the operating system that differ
//	between Windows and POSIX: paths written with '\', the working
//	directory, the environment, file checks, the short form of a path, and
//	running a batch file as the C runtime's system() does on Windows. Also
//	printf into a string of any length and a host number as an int, kept
//	here because every plug-in needs them and this is the one library they
//	all link.

#ifndef VELKOR_PLATFORM_H
#define VELKOR_PLATFORM_H

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// Lets the compiler check the arguments against the format. MinGW's
// printf family is its own C99 one (%zu works), which its checks know by
// another name.
#if defined(__MINGW_PRINTF_FORMAT)
#  define PLATFORM_PRINTF_LIKE(n) __attribute__((format(__MINGW_PRINTF_FORMAT, n, n + 1)))
#elif defined(__GNUC__)
#  define PLATFORM_PRINTF_LIKE(n) __attribute__((format(printf, n, n + 1)))
#else
#  define PLATFORM_PRINTF_LIKE(n)
#endif

namespace platform {

// formatText, formatTextV --
//   The text printf would write for the format and arguments, of whatever
//   length; "" when the format cannot be applied.
std::string formatText(const char *format, ...) PLATFORM_PRINTF_LIKE(1);
std::string formatTextV(const char *format, va_list args);

// truncatedInt --
//   A host number as the int the plug-ins count with, truncated toward
//   zero; NaN gives 0 and numbers beyond int are held at its ends, as the
//   user can make any parameter any size.
int truncatedInt(double number);

// nativePath --
//   A path as the host's users write it ('\' separators) in the form this
//   system opens; on Windows unchanged.
std::string nativePath(const std::string &path);

// getEnv --
//   The value of an environment variable; false when it is unset.
bool getEnv(const char *name, std::string &value);

// fileExists --
//   True when the path (in the host's form) names a file or folder, a
//   link counting as what it points to.
bool fileExists(const std::string &path);

// openInputFile --
//   Opens a file for reading as text. Only a file on disk is opened: a
//   folder is refused as a missing file would be, with errno set to
//   EISDIR, and a pipe, device or other special file, whose open or reads
//   may wait for a writer forever, with errno set to EINVAL. Null (errno
//   set) when the file cannot be read.
std::FILE *openInputFile(const std::string &path);

// What tells one file from another whatever name it is reached by: the
// device and file number on POSIX, the volume and file index on Windows.
struct FileIdentity {
    unsigned long long volume = 0;
    unsigned long long file = 0;
    bool operator==(const FileIdentity &) const = default;
};

// fileIdentity --
//   The identity of the file an open descriptor reads or writes; false when
//   the system cannot tell.
bool fileIdentity(int fd, FileIdentity &identity);

// isFolder --
//   True when the open descriptor is a folder (POSIX lets open() and fopen()
//   read one, and the reads then fail).
bool isFolder(int fd);

// adviseLargePages --
//   Asks the system to back the part of a large, long-lived memory block
//   that its large pages cover with large pages, so that filling it takes
//   a fraction of the page faults (Linux: transparent huge pages where they
//   are left to the program's advice); nothing where there is no such
//   advice. The contents and the owner of the block stay as they are.
void adviseLargePages(void *block, std::size_t bytes);

// removeFile --
//   Deletes a file (a link itself, never what it points to, and never a
//   directory); false when it could not be deleted (or did not exist).
bool removeFile(const std::string &path);

// What tells one state of a file from another: whether it is there, its
// identity, size and modification and change times at the file system's
// full resolution. Two states are equal when nothing of that changed.
struct FileState {
    bool present = false;
    FileIdentity identity;
    uint64_t size = 0;
    int64_t modified = 0;   // nanoseconds (Windows: 100-nanosecond ticks)
    int64_t changed = 0;
    bool operator==(const FileState &other) const;
};

// fileState --
//   The state of the file at `path` (a link counting as what it points
//   to); not present when there is nothing there.
FileState fileState(const std::string &path);

// Outcomes of writing a file of the working directory afresh.
enum class NewFile { written, nameTaken, failed };

// writeNewFile --
//   Writes `text` (in text mode) as a new file at `path`. What the name
//   held before is removed first when it is a file or a link; the new file
//   is then created exclusively, so that no link is followed and no other
//   file is written through. A directory or special file of that name is
//   left alone (nameTaken). On a failed write the new file is removed.
NewFile writeNewFile(const std::string &path, const std::string &text);

// currentDirectory --
//   The process's working directory; false when it cannot be had.
bool currentDirectory(std::string &directory);

// shortPathName --
//   The short form of a long path (Windows 8.3 names). On POSIX there is no
//   short form and the path comes back unchanged. False when the conversion
//   failed; `shortPath` is then left as it was.
bool shortPathName(const std::string &path, std::string &shortPath);

// runBatchFile --
//   Runs a batch file of the working directory and waits for it to end.
//   Returns what the C runtime's system() returns for it: on Windows the
//   command interpreter's result; on POSIX the wait status of the last
//   command the file runs (exit code times 256), -1 when the file cannot be
//   read or no process could be started.
//
//   On POSIX the file is run by a runner of the subset the CAD launchers
//   write, never by a shell: "set NAME=VALUE" and "set \"NAME=VALUE\"" lines
//   set the environment of the commands after them (with "%%" read as "%"),
//   empty lines are skipped, every other line is a command of quoted and
//   bare words with an optional "> file".
int runBatchFile(const std::string &file);

// runStatusText --
//   The status runBatchFile or runCommandLine returned, in words: "exit
//   status N", or how else the run ended.
std::string runStatusText(int status);

// runCommandLine --
//   Runs one command line of that same subset (a program with its arguments
//   and an optional "> file"), as system() with that line would; the result
//   as for runBatchFile.
int runCommandLine(const std::string &line);

} // namespace platform

#endif
