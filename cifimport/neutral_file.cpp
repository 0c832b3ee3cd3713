// neutral_file.cpp --
//
//	Buffered, platform-independent formatting of the neutral file's
//	numbers. std::to_chars converts exactly as printf does in the C locale
//	for the same conversion and precision. Layout coordinates are mostly
//	whole numbers, whose printf forms are their digits: those take a short
//	path that gives the same text.

#include "neutral_file.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

namespace cifimport {

namespace {

// The digits of a whole number whose magnitude stays below limit, or 0
// when value is not such a number (then the caller formats it in full).
size_t wholeDigits(double value, double limit, char *digits)
{
    if (!(std::fabs(value) < limit) || value != std::trunc(value)) return 0;
    if (value == 0.0 && std::signbit(value)) return 0;   // printf writes "-0"
    auto result = std::to_chars(digits, digits + 24, static_cast<long long>(value));
    return static_cast<size_t>(result.ptr - digits);
}

// 10 to the power p, for the precisions the file uses.
double tenToThe(int p)
{
    static const double powers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9,
                                    1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17};
    return p >= 0 && p < 18 ? powers[p] : 0.0;
}

} // namespace

NeutralFile::~NeutralFile() { close(); }

bool NeutralFile::create(const std::string &path)
{
    close();
    file_ = std::fopen(path.c_str(), "w");
    if (!buffer_) buffer_ = std::make_unique<char[]>(capacity);
    length_ = 0;
    failed_ = false;
    error_ = 0;
    // The buffer here is the only one: each flush reaches the system, which
    // reports a full disk at once.
    if (file_ != nullptr) std::setvbuf(file_, nullptr, _IONBF, 0);
    return file_ != nullptr;
}

bool NeutralFile::close()
{
    if (file_ == nullptr) return !failed_;
    flush();
    errno = 0;
    if (std::fclose(file_) != 0) fail();
    file_ = nullptr;
    return !failed_;
}

std::string NeutralFile::failure() const
{
    return error_ != 0 ? std::strerror(error_) : "the write failed";
}

void NeutralFile::fail()
{
    if (!failed_) error_ = errno;
    failed_ = true;
}

// Once a write has failed nothing more is written: the file is not whole.
void NeutralFile::flush()
{
    if (length_ > 0 && file_ != nullptr && !failed_) {
        errno = 0;
        if (std::fwrite(buffer_.get(), 1, length_, file_) != length_) fail();
    }
    length_ = 0;
}

void NeutralFile::makeRoom(size_t n)
{
    if (length_ + n > capacity) flush();
}

void NeutralFile::appendField(const char *digits, size_t length, int width)
{
    size_t blanks = width > 0 && length < static_cast<size_t>(width) ? static_cast<size_t>(width) - length : 0;
    makeRoom(blanks + length);
    std::memset(buffer_.get() + length_, ' ', blanks);
    std::memcpy(buffer_.get() + length_ + blanks, digits, length);
    length_ += blanks + length;
}

NeutralFile &NeutralFile::text(std::string_view text)
{
    if (text.size() > capacity) {
        flush();
        errno = 0;
        if (file_ != nullptr && !failed_ && std::fwrite(text.data(), 1, text.size(), file_) != text.size()) fail();
        return *this;
    }
    makeRoom(text.size());
    std::memcpy(buffer_.get() + length_, text.data(), text.size());
    length_ += text.size();
    return *this;
}

NeutralFile &NeutralFile::integer(long value) { return integer(value, 0); }

NeutralFile &NeutralFile::integer(long value, int width)
{
    char digits[24];
    auto result = std::to_chars(digits, digits + sizeof digits, value);
    appendField(digits, static_cast<size_t>(result.ptr - digits), width);
    return *this;
}

NeutralFile &NeutralFile::general(double value) { return general(value, 0, 6); }

NeutralFile &NeutralFile::general(double value, int width, int precision)
{
    // %.<p>g writes a whole number of at most p digits as its digits.
    char digits[64];
    size_t length = wholeDigits(value, tenToThe(precision), digits);
    if (length == 0) {
        auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general,
                                    precision);
        length = static_cast<size_t>(result.ptr - digits);
    }
    appendField(digits, length, width);
    return *this;
}

NeutralFile &NeutralFile::exactGeneral(double value)
{
    char digits[64];
    size_t length = wholeDigits(value, 1e6, digits);
    if (length == 0) {
        char *end = digits + sizeof digits;
        char *last = std::to_chars(digits, end, value, std::chars_format::general, 6).ptr;
        double back = 0.0;
        std::from_chars(digits, last, back);
        if (back != value && !std::isnan(value)) last = std::to_chars(digits, end, value).ptr;
        length = static_cast<size_t>(last - digits);
    }
    appendField(digits, length, 0);
    return *this;
}

NeutralFile &NeutralFile::fixed(double value)
{
    // %f of the largest doubles needs over 300 digits.
    char digits[400];
    size_t length = wholeDigits(value, 1e15, digits);
    if (length > 0) {
        std::memcpy(digits + length, ".000000", 7);
        length += 7;
    } else {
        auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 6);
        length = static_cast<size_t>(result.ptr - digits);
    }
    appendField(digits, length, 0);
    return *this;
}

} // namespace cifimport
