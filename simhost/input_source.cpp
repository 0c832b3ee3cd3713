// input_source.cpp --
//
//	Line sources over POSIX file descriptors. The buffer is refilled as
//	lines are taken from it; poll() lets an interactive source service
//	events while nothing has been typed.

#include "input_source.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#ifdef _WIN32
// Not inherited by child processes, and read as bytes (lines lose their
// '\r' below).
#define O_CLOEXEC (O_NOINHERIT | O_BINARY)
#else
#include <poll.h>
#endif

#include "platform.h"

namespace velsim {

namespace {
constexpr size_t kBufferSize = 1 << 20;
constexpr size_t kSharedPieceSize = 4096;
}

int openInputFile(const std::string &path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0 && platform::isFolder(fd)) {
        ::close(fd);
        errno = EISDIR;
        return -1;
    }
    return fd;
}

std::unique_ptr<FileSource> FileSource::open(const std::string &path, std::string &errorText)
{
    int fd = openInputFile(path);
    if (fd < 0) {
        errorText = std::strerror(errno);
        return nullptr;
    }
    auto source = std::make_unique<FileSource>(fd, path);
    source->ownsFd_ = true;
    return source;
}

FileSource::FileSource(int fd, std::string name, InputHooks hooks)
    : fd_(fd), seekable_(::lseek(fd, 0, SEEK_CUR) >= 0), name_(std::move(name)), hooks_(std::move(hooks)),
      buffer_(new char[kBufferSize]), hasIdentity_(platform::fileIdentity(fd, identity_))
{
}

FileSource::~FileSource()
{
    if (ownsFd_) ::close(fd_);
}

// Waits until the descriptor has data, calling the idle procedure every
// kIdleInterval milliseconds while it asks to be called. The prompt is shown
// only when no part of a line has arrived yet.
void FileSource::wait(bool freshLine)
{
    if (hooks_.prompt && freshLine) {
        std::string prompt = hooks_.prompt();
        std::fputs(prompt.c_str(), stdout);
        std::fflush(stdout);
    }
    if (!hooks_.idle) return;
#ifdef _WIN32
    // Windows cannot wait for a descriptor to have data: what is pending is
    // serviced once, then the read blocks.
    hooks_.idle();
#else
    struct pollfd ready = {fd_, POLLIN, 0};
    while (hooks_.idle()) {
        int n = ::poll(&ready, 1, kIdleInterval);
        if (n > 0 || (n < 0 && errno != EINTR)) return;
    }
#endif
}

// Moves the unread rest to the front and reads more; false at the end of
// the input or on a read error.
bool FileSource::fill(bool freshLine)
{
    if (atEnd_) return false;
    if (start_ > 0) {
        std::memmove(buffer_.get(), buffer_.get() + start_, end_ - start_);
        end_ -= start_;
        start_ = 0;
    }
    if (hooks_.prompt || hooks_.idle) wait(freshLine);
    // Shared input is read in small pieces: what is read ahead is read again
    // after each plug-in call; where it could not be, nothing is read ahead.
    size_t piece = kBufferSize - end_;
    if (hooks_.sharedWithPlugins) piece = seekable_ ? kSharedPieceSize : 1;
    if (piece > kBufferSize - end_) piece = kBufferSize - end_;
    for (;;) {
        ssize_t n = ::read(fd_, buffer_.get() + end_, piece);
        if (n > 0) {
            end_ += static_cast<size_t>(n);
            return true;
        }
        if (n < 0 && errno == EINTR) continue;
        failed_ = n < 0;
        atEnd_ = true;
        return false;
    }
}

bool FileSource::identity(platform::FileIdentity &identity) const
{
    identity = identity_;
    return hasIdentity_;
}

void FileSource::beforePlugin()
{
    if (!hooks_.sharedWithPlugins || start_ == end_) return;
    off_t unread = static_cast<off_t>(end_ - start_);
    if (::lseek(fd_, -unread, SEEK_CUR) < 0) return;   // a pipe or a terminal
    start_ = end_ = 0;
    atEnd_ = false;
}

std::string_view FileSource::unreadBytes() const
{
    return {buffer_.get() + start_, end_ - start_};
}

void FileSource::takeBytes(size_t bytes, long lines)
{
    start_ += bytes < end_ - start_ ? bytes : end_ - start_;
    lineNumber_ += lines;
    cut_ = false;
}

bool FileSource::readLine(std::string &line)
{
    line.clear();
    cut_ = false;
    bool any = false;
    for (;;) {
        char *begin = buffer_.get() + start_;
        size_t available = end_ - start_;
        char *newline = static_cast<char *>(std::memchr(begin, '\n', available));
        size_t take = newline ? static_cast<size_t>(newline - begin) : available;
        size_t room = kMaxLineLength - line.size();
        if (take > room) cut_ = true;
        line.append(begin, take < room ? take : room);
        any = any || take > 0 || newline;
        if (newline) {
            start_ += take + 1;
            break;
        }
        start_ = end_;
        if (!fill(!any && line.empty())) break;
    }
    if (!any) return false;
    ++lineNumber_;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

bool FileSource::nextLine(std::string_view &line)
{
    cut_ = false;
    for (;;) {
        char *begin = buffer_.get() + start_;
        size_t available = end_ - start_;
        char *newline = static_cast<char *>(std::memchr(begin, '\n', available));
        if (newline == nullptr && (available < kMaxLineLength || !atEnd_)) {
            // Not the whole line yet: refill, or read it the long way when
            // it is longer than the buffer holds.
            if (available >= kMaxLineLength) {
                if (!readLine(long_)) return false;
                line = long_;
                return true;
            }
            if (fill(available == 0)) continue;
            if (available == 0) return false;
            begin = buffer_.get() + start_;   // the last line, without a line end
        }
        size_t length = newline ? static_cast<size_t>(newline - begin) : available;
        start_ += newline ? length + 1 : length;
        ++lineNumber_;
        if (length > kMaxLineLength) {
            length = kMaxLineLength;
            cut_ = true;
        }
        if (length > 0 && begin[length - 1] == '\r') --length;
        line = std::string_view(begin, length);
        return true;
    }
}

} // namespace velsim
