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
#include <poll.h>
#include <unistd.h>

namespace velsim {

namespace {
constexpr size_t bufferSize = 1 << 16;
}

std::unique_ptr<FileSource> FileSource::open(const std::string &path, std::string &errorText)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        errorText = std::strerror(errno);
        return nullptr;
    }
    auto source = std::make_unique<FileSource>(fd, path);
    source->ownsFd_ = true;
    return source;
}

FileSource::FileSource(int fd, std::string name, InputHooks hooks)
    : fd_(fd), name_(std::move(name)), hooks_(std::move(hooks)), buffer_(new char[bufferSize])
{
}

FileSource::~FileSource()
{
    if (ownsFd_) ::close(fd_);
}

// Waits until the descriptor has data, calling the idle procedure every
// idleInterval milliseconds while it asks to be called. The prompt is shown
// only when no part of a line has arrived yet.
void FileSource::wait(bool freshLine)
{
    if (hooks_.prompt && freshLine) {
        std::string prompt = hooks_.prompt();
        std::fputs(prompt.c_str(), stdout);
        std::fflush(stdout);
    }
    if (!hooks_.idle) return;
    struct pollfd ready = {fd_, POLLIN, 0};
    while (hooks_.idle()) {
        int n = ::poll(&ready, 1, idleInterval);
        if (n > 0 || (n < 0 && errno != EINTR)) return;
    }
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
    for (;;) {
        ssize_t n = ::read(fd_, buffer_.get() + end_, bufferSize - end_);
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
        size_t room = maxLineLength - line.size();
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

} // namespace velsim
