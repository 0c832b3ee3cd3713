// neutral_file.h --
//
//	The output file of a CIF import: a host neutral geometry file. Numbers
//	are formatted here rather than by the C library's printf, because the
//	file must be byte for byte the same on every platform (Windows' C
//	runtime prints doubles differently) and must be written fast (about a
//	kilobyte of text per box). Each append matches the printf conversion
//	it names.

#ifndef CIFIMPORT_NEUTRAL_FILE_H
#define CIFIMPORT_NEUTRAL_FILE_H

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace cifimport {

class NeutralFile {
public:
    NeutralFile() = default;
    NeutralFile(const NeutralFile &) = delete;
    NeutralFile &operator=(const NeutralFile &) = delete;
    ~NeutralFile();

    // create --
    //   Creates (truncates) the file; false when it cannot be created.
    bool create(const std::string &path);
    // close, failure --
    //   Writes what is buffered and closes; false when a write or the close
    //   failed (failure() then gives the system's reason for the first).
    bool close();
    std::string failure() const;

    // text, integer, general, fixed --
    //   Append a text, or a number as the printf format beside it writes
    //   it; return the file, so that the parts of a line chain.
    NeutralFile &text(std::string_view text);
    // constant --
    //   A string literal (only: the array's whole length less its NUL is
    //   written). Its length is known here, so the copy is inlined.
    template <size_t N>
    NeutralFile &constant(const char (&literal)[N])
    {
        if (length_ + N > kCapacity) flush();
        std::memcpy(buffer_.get() + length_, literal, N - 1);
        length_ += N - 1;
        return *this;
    }
    NeutralFile &integer(long value);                // %ld
    NeutralFile &integer(long value, int width);     // %<width>d
    NeutralFile &general(double value);              // %g
    NeutralFile &general(double value, int width, int precision);  // %<width>.<precision>g
    NeutralFile &fixed(double value);                // %f
    // shortText --
    //   A short text from an array that holds at least Readable bytes: the
    //   copy is always Readable long (one inlined move) and the file keeps
    //   the first length bytes.
    template <size_t Readable>
    NeutralFile &shortText(const char *text, size_t length)
    {
        if (length_ + Readable > kCapacity) flush();
        std::memcpy(buffer_.get() + length_, text, Readable);
        length_ += length;
        return *this;
    }

    static constexpr size_t kNumberTextLimit = 400;
    // formatGeneral, formatFixed --
    //   The texts of general and fixed into a caller's array of at least
    //   kNumberTextLimit bytes; each returns the length.
    static size_t formatGeneral(double value, int precision, char *out);
    static size_t formatFixed(double value, char *out);
    // formatExactGeneral --
    //   %g when that text reads back as the value, else the shortest text
    //   that does: a keypoint lies exactly where its curves end.
    static size_t formatExactGeneral(double value, char *out);

private:
    static constexpr size_t kCapacity = 1 << 20;

    // makeRoom --
    //   Makes room for n more bytes (n at most a number's length).
    void makeRoom(size_t n);
    void flush();
    void fail();
    // appendField --
    //   Appends digits right-aligned in a field of width.
    void appendField(const char *digits, size_t length, int width);

    // The digits of the numbers written last, by the number's low bits:
    // every entity number of the file is written again soon after (a
    // record's number line, the keypoints of a curve, the curves of a loop).
    struct RecentNumber {
        long long value = 0;          // every slot starts as a true entry: 0
        unsigned char length = 1;
        char digits[23] = {'0'};
    };
    static constexpr size_t kRecentNumbers = 64;
    const RecentNumber &digitsOf(long value);

    std::FILE *file_ = nullptr;
    std::unique_ptr<char[]> buffer_;
    std::unique_ptr<RecentNumber[]> recent_ = std::make_unique<RecentNumber[]>(kRecentNumbers);
    size_t length_ = 0;
    bool failed_ = false;
    int error_ = 0;            // errno of the first failure
};

} // namespace cifimport

#endif
