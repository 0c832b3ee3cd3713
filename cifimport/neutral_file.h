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
        commit(putLiteral(reserve(N), literal));
        return *this;
    }
    NeutralFile &integer(long value)                 // %ld
    {
        commit(putInteger(reserve(kIntegerLength), value));
        return *this;
    }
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
        commit(putShort<Readable>(reserve(Readable), text, length));
        return *this;
    }

    // The hot records are written straight into the buffer: reserve gives
    // the place, the put functions write and return the end, commit keeps
    // what lies before the end. A record checks for room once, not per
    // field, and its fields need no copy of their own.

    // kMoveReach --
    //   The put functions may write this many bytes past the end they
    //   return (their moves have fixed lengths); reserve leaves room for it.
    static constexpr size_t kMoveReach = 64;
    // kIntegerLength --
    //   The longest text of putInteger (a long's digits and sign); that of
    //   putField is at most this or its width, the larger.
    static constexpr size_t kIntegerLength = 20;
    // reserve --
    //   Where n more bytes go (n at most a megabyte less kMoveReach), with
    //   kMoveReach beyond them; writes the buffer out first when they do not
    //   fit. What is written there counts once commit is given its end.
    char *reserve(size_t n)
    {
        if (length_ + n + kMoveReach > kCapacity) flush();
        return buffer_.get() + length_;
    }
    // commit --
    //   Keeps what was written from the last reserve up to end.
    void commit(const char *end) { length_ = static_cast<size_t>(end - buffer_.get()); }
    // putInteger, putField --
    //   %ld, and %<width>d, of value at p; return the end.
    char *putInteger(char *p, long value)
    {
        // Eight bytes are moved as the one store that wrote them: a number
        // written just before is read back at once.
        const RecentNumber &recent = digitsOf(value);
        if (recent.length <= 8)
            std::memcpy(p, recent.digits, 8);
        else
            std::memcpy(p, recent.digits, sizeof recent.digits);
        return p + recent.length;
    }
    char *putField(char *p, long value, int width);
    // putLiteral --
    //   A string literal's text (without its NUL) at p; returns the end.
    template <size_t N>
    static char *putLiteral(char *p, const char (&literal)[N])
    {
        std::memcpy(p, literal, N - 1);
        return p + (N - 1);
    }
    // putShort --
    //   length bytes of text at p, moved Readable long (text holds that
    //   many readable bytes, Readable at most kMoveReach); returns the end.
    template <size_t Readable>
    static char *putShort(char *p, const char *text, size_t length)
    {
        static_assert(Readable <= kMoveReach);
        std::memcpy(p, text, Readable);
        return p + length;
    }
    // putText --
    //   A text of any length at p (at most what was reserved); the end.
    static char *putText(char *p, std::string_view text)
    {
        std::memcpy(p, text.data(), text.size());
        return p + text.size();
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

    void flush();
    void fail();
    // appendField --
    //   Appends digits (at most kNumberTextLimit) right-aligned in a field
    //   of width (at most kNumberTextLimit wide).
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
    const RecentNumber &digitsOf(long value)
    {
        RecentNumber &recent = recent_[static_cast<size_t>(value) % kRecentNumbers];
        if (recent.value != value) remember(recent, value);
        return recent;
    }
    // remember --
    //   Puts value's digits in its slot.
    static void remember(RecentNumber &recent, long value);

    std::FILE *file_ = nullptr;
    std::unique_ptr<char[]> buffer_;
    std::unique_ptr<RecentNumber[]> recent_ = std::make_unique<RecentNumber[]>(kRecentNumbers);
    size_t length_ = 0;
    bool failed_ = false;
    int error_ = 0;            // errno of the first failure
};

} // namespace cifimport

#endif
