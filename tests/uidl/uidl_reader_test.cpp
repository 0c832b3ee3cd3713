// uidl_reader_test.cpp --
//
//	The line reader where lines meet the edges of the blocks it reads
//	ahead: a carriage return and its line feed in two blocks, lines longer
//	than a block, NUL bytes and an unended last line.

#include "uidl_text.h"
#include "uidl_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::string_literals;
using namespace uidl;
using namespace uidltest;

namespace {

struct LineRead {
    int length;         // what read_line returned
    bool cut;
    std::string text;

    bool operator==(const LineRead &) const = default;
};

std::vector<LineRead> readAll(const std::string &bytes)
{
    writeFile("lines.txt", bytes);
    TextInput input;
    EXPECT_TRUE(open_text_input(input, "lines.txt"));
    std::vector<LineRead> lines;
    std::string_view line;
    bool cut = false;
    for (int length; (length = read_line(input, line, &cut)) != -1;) {
        lines.push_back({length, cut, std::string(line)});
    }
    return lines;
}

std::string run(char c, std::size_t n)
{
    return std::string(n, c);
}

struct ReaderCase {
    const char *name;
    std::string bytes;
    std::vector<LineRead> lines;
};

TEST(ReadLine, LinesAcrossBlockEdgesReadAsInOnePiece)
{
    ScratchDir dir;
    const std::size_t block = kReadAhead;
    const ReaderCase cases[] = {
        {"carriage return ends a block, line feed begins the next",
         run('p', block - 7) + "\nshort\r\nlast\n",
         {{255, true, run('p', 255)}, {5, false, "short"}, {4, false, "last"}}},
        {"line longer than two blocks",
         run('L', 2 * block + 5) + "\r\nok\n",
         {{255, true, run('L', 255)}, {2, false, "ok"}}},
        // (Not CR CR LF: a Windows text stream reads it as CR LF.)
        {"255 and 256 characters before CR LF",
         run('a', 255) + "\r\n" + run('b', 256) + "\r\n",
         {{255, false, run('a', 255)}, {255, true, run('b', 255)}}},
        {"NUL ends the text, also after the first block",
         "ab\0cd\n"s + run('n', block) + "\nx\0y\n"s,
         {{5, false, "ab"}, {255, true, run('n', 255)}, {3, false, "x"}}},
        {"unended last line is no line", "one\ntwo", {{3, false, "one"}}},
        {"empty lines", "\n\r\n", {{0, false, ""}, {0, false, ""}}},
        {"empty file", "", {}},
    };
    for (const ReaderCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readAll(c.bytes), c.lines);
    }
}

} // namespace
