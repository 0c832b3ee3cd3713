// write_behind.h --
//
//	Writes the blocks of one output file on a thread of its own, one at a
//	time and in order, so that the next block is formatted while the
//	system copies this one (the copy takes about as long as the
//	formatting). The first failed write ends the writing: its errno is
//	kept and no later block is written, so a short file is never taken
//	for a whole one.

#ifndef CIFIMPORT_WRITE_BEHIND_H
#define CIFIMPORT_WRITE_BEHIND_H

#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <mutex>
#include <thread>

namespace cifimport {

class WriteBehind {
public:
    WriteBehind() = default;
    WriteBehind(const WriteBehind &) = delete;
    WriteBehind &operator=(const WriteBehind &) = delete;
    ~WriteBehind();

    // start --
    //   Starts the thread that writes to file (unbuffered, or its buffer
    //   would hide a full disk until the close).
    void start(std::FILE *file);
    // submit --
    //   Waits until the block handed over before is written, then hands
    //   over this one, which must stay untouched until the next submit or
    //   finish returns (without a thread it is written at once). False,
    //   and nothing handed over, when a write has failed (error() gives
    //   its errno).
    bool submit(const char *data, size_t length);
    // finish --
    //   Waits until the last block is written and ends the thread; false
    //   when a write failed.
    bool finish();
    int error() const { return error_; }

private:
    void run();
    // writeBlock --
    //   Writes a block; false, with errno in error, when that failed.
    bool writeBlock(const char *data, size_t length, int &error);
    void waitUntilIdle(std::unique_lock<std::mutex> &lock);

    std::FILE *file_ = nullptr;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    const char *data_ = nullptr;   // the block handed over, until written
    size_t length_ = 0;
    bool stopping_ = false;
    bool failed_ = false;
    int error_ = 0;                // errno of the failed write
};

} // namespace cifimport

#endif
