// neutral_file.cpp --
//
//	Buffered, platform-independent formatting of the neutral file's
//	numbers. std::to_chars converts exactly as printf does in the C locale
//	for the same conversion and precision, without locale or allocation.

#include "neutral_file.h"

#include <charconv>

namespace cifimport {

namespace {
constexpr size_t flushSize = 1 << 20;
}

NeutralFile::~NeutralFile() { close(); }

bool NeutralFile::create(const std::string &path)
{
    close();
    file_ = std::fopen(path.c_str(), "w");
    buffer_.clear();
    buffer_.reserve(flushSize + 4096);
    written_ = 0;
    failed_ = false;
    return file_ != nullptr;
}

bool NeutralFile::close()
{
    if (file_ == nullptr) return !failed_;
    if (!buffer_.empty() && std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size())
        failed_ = true;
    written_ += buffer_.size();
    buffer_.clear();
    if (std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
    return !failed_;
}

void NeutralFile::flushIfFull()
{
    if (buffer_.size() < flushSize || file_ == nullptr) return;
    if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) failed_ = true;
    written_ += buffer_.size();
    buffer_.clear();
}

// Right-aligns what was appended from start on in a field of width.
void NeutralFile::pad(size_t start, int width)
{
    size_t length = buffer_.size() - start;
    if (width > 0 && length < static_cast<size_t>(width))
        buffer_.insert(start, static_cast<size_t>(width) - length, ' ');
}

NeutralFile &NeutralFile::text(std::string_view text)
{
    buffer_.append(text);
    flushIfFull();
    return *this;
}

NeutralFile &NeutralFile::integer(long value) { return integer(value, 0); }

NeutralFile &NeutralFile::integer(long value, int width)
{
    char digits[24];
    auto result = std::to_chars(digits, digits + sizeof digits, value);
    size_t start = buffer_.size();
    buffer_.append(digits, result.ptr);
    pad(start, width);
    flushIfFull();
    return *this;
}

NeutralFile &NeutralFile::general(double value) { return general(value, 0, 6); }

NeutralFile &NeutralFile::general(double value, int width, int precision)
{
    char digits[64];
    auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general,
                                precision);
    size_t start = buffer_.size();
    buffer_.append(digits, result.ptr);
    pad(start, width);
    flushIfFull();
    return *this;
}

NeutralFile &NeutralFile::fixed(double value)
{
    // %f of the largest doubles needs over 300 digits.
    char digits[400];
    auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 6);
    buffer_.append(digits, result.ptr);
    flushIfFull();
    return *this;
}

} // namespace cifimport
