// output_channel.cpp --
//
//	Checked writing of the host's output files. A file is opened without
//	truncation, compared with the files being read, and only then emptied,
//	so that refusing it leaves it as it was.

#include "output_channel.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef _WIN32
// Not inherited by child processes; written as text, as fopen() would.
#define O_CLOEXEC O_NOINHERIT
#endif

namespace velsim {

OutputChannel::~OutputChannel() { close(); }

void OutputChannel::attach(std::FILE *stream, std::string name)
{
    stream_ = stream;
    owned_ = false;
    name_ = std::move(name);
}

bool OutputChannel::open(const std::string &path, bool append, std::span<const platform::FileIdentity> inputs,
                         std::string &errorText)
{
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : 0), 0666);
    if (fd < 0) {
        errorText = std::strerror(errno);
        return false;
    }
    platform::FileIdentity identity;
    if (platform::fileIdentity(fd, identity) && std::find(inputs.begin(), inputs.end(), identity) != inputs.end()) {
        ::close(fd);
        errorText = "it is an input file being read";
        return false;
    }
    // Devices (/dev/null, /dev/full) cannot be truncated and need not be.
    struct stat info;
    if (!append && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::ftruncate(fd, 0) != 0) {
        errorText = std::strerror(errno);
        ::close(fd);
        return false;
    }
    std::FILE *stream = ::fdopen(fd, append ? "a" : "w");
    if (stream == nullptr) {
        errorText = std::strerror(errno);
        ::close(fd);
        return false;
    }
    close();
    stream_ = stream;
    owned_ = true;
    failed_ = failureTaken_ = false;
    name_ = path;
    return true;
}

void OutputChannel::fail()
{
    if (failed_) return;
    failed_ = true;
    reason_ = errno != 0 ? std::strerror(errno) : "write error";
}

bool OutputChannel::write(const std::string &text)
{
    if (stream_ == nullptr || failed_) return !failed_;
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stream_) != text.size()) fail();
    return !failed_;
}

bool OutputChannel::flush()
{
    if (stream_ == nullptr || failed_) return !failed_;
    errno = 0;
    if (std::fflush(stream_) != 0 || std::ferror(stream_)) fail();
    return !failed_;
}

bool OutputChannel::close()
{
    if (stream_ == nullptr) return !failed_;
    flush();
    if (owned_) {
        errno = 0;
        if (std::fclose(stream_) != 0) fail();
    }
    stream_ = nullptr;
    return !failed_;
}

bool OutputChannel::takeFailure(std::string &reason)
{
    if (!failed_ || failureTaken_) return false;
    failureTaken_ = true;
    reason = reason_;
    return true;
}

} // namespace velsim
