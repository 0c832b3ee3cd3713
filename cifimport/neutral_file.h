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

    // Creates (truncates) the file; false when it cannot be created.
    bool create(const std::string &path);
    // Writes what is buffered and closes; false when a write or the close
    // failed (failure() then gives the system's reason for the first).
    bool close();
    std::string failure() const;

    NeutralFile &text(std::string_view text);
    NeutralFile &integer(long value);                // %ld
    NeutralFile &integer(long value, int width);     // %<width>d
    NeutralFile &general(double value);              // %g
    NeutralFile &general(double value, int width, int precision);  // %<width>.<precision>g
    NeutralFile &fixed(double value);                // %f
    // %g when that text reads back as the value, else the shortest text
    // that does: a keypoint lies exactly where its curves end.
    NeutralFile &exactGeneral(double value);

private:
    static constexpr size_t capacity = 1 << 20;

    // Makes room for n more bytes (n at most a number's length).
    void makeRoom(size_t n);
    void flush();
    void fail();
    // Appends digits right-aligned in a field of width.
    void appendField(const char *digits, size_t length, int width);

    std::FILE *file_ = nullptr;
    std::unique_ptr<char[]> buffer_;
    size_t length_ = 0;
    bool failed_ = false;
    int error_ = 0;            // errno of the first failure
};

} // namespace cifimport

#endif
