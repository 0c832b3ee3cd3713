// write_behind.cpp --
//
//	The writing thread of an output file and its hand-over: one block at
//	a time under one mutex, the thread and the formatter waking each other
//	through one condition variable.

#include "write_behind.h"

#include <cerrno>
#include <system_error>

namespace cifimport {

WriteBehind::~WriteBehind() { finish(); }

void WriteBehind::start(std::FILE *file)
{
    finish();
    file_ = file;
    data_ = nullptr;
    length_ = 0;
    stopping_ = false;
    failed_ = false;
    error_ = 0;
    // Without a thread (the system has none to give) each block is written
    // as it is handed over.
    try {
        thread_ = std::thread(&WriteBehind::run, this);
    } catch (const std::system_error &) {
        thread_ = std::thread();
    }
}

bool WriteBehind::writeBlock(const char *data, size_t length, int &error)
{
    errno = 0;
    bool written = std::fwrite(data, 1, length, file_) == length;
    error = errno;
    return written;
}

void WriteBehind::waitUntilIdle(std::unique_lock<std::mutex> &lock)
{
    changed_.wait(lock, [this] { return data_ == nullptr; });
}

bool WriteBehind::submit(const char *data, size_t length)
{
    if (!thread_.joinable()) {
        if (!failed_ && !writeBlock(data, length, error_)) failed_ = true;
        return !failed_;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    waitUntilIdle(lock);
    if (failed_) return false;
    data_ = data;
    length_ = length;
    changed_.notify_all();
    return true;
}

bool WriteBehind::finish()
{
    if (!thread_.joinable()) return !failed_;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        waitUntilIdle(lock);
        stopping_ = true;
        changed_.notify_all();
    }
    thread_.join();
    return !failed_;
}

void WriteBehind::run()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return data_ != nullptr || stopping_; });
        if (data_ == nullptr) return;
        const char *data = data_;
        size_t length = length_;
        // failed_ and error_ change only here while the thread runs; the
        // other side reads them under the lock once the block is back.
        lock.unlock();
        int error = 0;
        bool written = writeBlock(data, length, error);
        lock.lock();
        if (!written) {
            failed_ = true;
            error_ = error;
        }
        data_ = nullptr;
        changed_.notify_all();
    }
}

} // namespace cifimport
