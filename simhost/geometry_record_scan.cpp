// geometry_record_scan.cpp --
//
//	Records in the layout import's own spelling, read straight from the
//	input's buffer in one pass: no line is looked for before it is read,
//	the constant lines of a straight line and of a box's surface are
//	compared whole, and the numbers are read where they stand. What is
//	taken here is a strict subset of what the record commands accept,
//	read to the same values (decimalEnd is their scanner too; a whole
//	number written as digits alone is that number) and checked with the
//	same ranges, so the model is the one they would build; any
//	other text stops the scan before the record, and the record commands
//	read it and report what is wrong.

#include "geometry_record_scan.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "decimal_text.h"
#include "geometry_records.h"

namespace velsim {

namespace {

// Where the scan is: the bytes left, the start of the line it is in and the
// lines passed.
struct Scan {
    const char *p;
    const char *end;
    const char *lineStart;
    size_t maxLine;
    long lines = 0;
};

// The constant lines of a straight line (degree 1, two control points, not
// rational, knots 0 0 1 1) and of a bilinear surface (two by two control
// points, four knots each way), as the import writes them.
constexpr std::string_view kStraightLine = "1    2    0    4    2\n0.00    0.00    1.00    1.00\n";
constexpr long kStraightLineLines = 2;
constexpr std::string_view kBilinearSurface = "1 2 2 0 4 4 2 2\n0.0 0.0 1.0 1.0\n0.0 0.0 1.0 1.0\n";
constexpr long kBilinearSurfaceLines = 3;

// literal --
//   Takes `text` (whole lines, `lineCount` of them, or a piece of a line
//   when lineCount is 0) when the bytes start with it.
bool literal(Scan &s, std::string_view text, long lineCount = 0)
{
    if (static_cast<size_t>(s.end - s.p) < text.size() || std::memcmp(s.p, text.data(), text.size()) != 0)
        return false;
    s.p += text.size();
    if (lineCount > 0) {
        s.lines += lineCount;
        s.lineStart = s.p;
    }
    return true;
}

// lineEnd --
//   Takes the line end the scan is at; false when it is at none or the line
//   is longer than the input keeps whole. Inline, as skipBlanks: the two
//   steps of every number, kept in registers.
inline bool lineEnd(Scan &s)
{
    if (s.p == s.end || *s.p != '\n' || static_cast<size_t>(s.p - s.lineStart) > s.maxLine)
        return false;
    ++s.p;
    s.lineStart = s.p;
    ++s.lines;
    return true;
}

// skipBlanks --
//   Passes the blanks at the scan, eight at a time.
inline void skipBlanks(Scan &s)
{
    constexpr std::uint64_t kEightBlanks = 0x2020202020202020ULL;
    while (s.end - s.p >= 8) {
        std::uint64_t chunk;
        std::memcpy(&chunk, s.p, 8);
        std::uint64_t other = chunk ^ kEightBlanks;
        if (other != 0) {
            s.p += std::countr_zero(other) / 8;   // little-endian: the first byte is the lowest
            return;
        }
        s.p += 8;
    }
    while (s.p != s.end && *s.p == ' ')
        ++s.p;
}

// field --
//   A number of a record's first line and the comma after it, or, with
//   last set, the line end after it.
bool fieldEnd(Scan &s, const char *after, bool last)
{
    if (after == nullptr)
        return false;
    s.p = after;
    return last ? lineEnd(s) : literal(s, ",");
}

bool field(Scan &s, double &value, bool last = false)
{
    return fieldEnd(s, decimalEnd(s.p, s.end, value), last);
}

// wholeEnd --
//   The end of a whole number in [low, high] written as digits alone at
//   p, its value in `value`; null for any other text.
const char *wholeEnd(const char *p, const char *end, long long low, long long high, int &value)
{
    std::uint64_t digits;
    long count = 0;
    const char *after = decimal_text::digitRun(p, end, digits, count);
    if (count == 0 || count > 9 || static_cast<long long>(digits) < low || static_cast<long long>(digits) > high)
        return nullptr;
    value = static_cast<int>(digits);
    return after;
}

// numberField --
//   An entity number of a record's first line, as field; `written` gets its
//   text.
bool numberField(Scan &s, int &number, bool last = false)
{
    return fieldEnd(s, wholeEnd(s.p, s.end, 1, GeometryModel::kMaxNumber, number), last);
}

bool numberField(Scan &s, int &number, std::string_view &written)
{
    const char *start = s.p;
    if (!numberField(s, number)) return false;
    written = std::string_view(start, static_cast<size_t>(s.p - 1 - start));   // less the comma
    return true;
}

// toNextWord --
//   Past blanks and line ends to the next word of a record's data lines.
bool toNextWord(Scan &s)
{
    for (;;) {
        skipBlanks(s);
        if (s.p == s.end || *s.p != '\n')
            return true;
        if (!lineEnd(s))
            return false;
    }
}

// wordEnd --
//   After a number of the data lines: a blank or a line end must follow.
bool wordEnd(Scan &s, const char *after)
{
    if (after == nullptr || after == s.end || (*after != ' ' && *after != '\n'))
        return false;
    s.p = after;
    return true;
}

bool nextNumber(Scan &s, double &value)
{
    return toNextWord(s) && wordEnd(s, decimalEnd(s.p, s.end, value));
}

bool nextWhole(Scan &s, long long low, long long high, int &value)
{
    return toNextWord(s) && wordEnd(s, wholeEnd(s.p, s.end, low, high, value));
}

// restOfLine --
//   After the last number a read needs: blanks to the line end.
bool restOfLine(Scan &s)
{
    skipBlanks(s);
    return lineEnd(s);
}

bool numbers(Scan &s, double *values, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (!nextNumber(s, values[i]))
            return false;
    return restOfLine(s);
}

// numberLine --
//   The data line that repeats a record's number: the same text as in the
//   first line (`written`) is the same number; any other is read.
bool numberLine(Scan &s, int number, std::string_view written)
{
    size_t n = written.size();
    if (static_cast<size_t>(s.end - s.p) > n && std::memcmp(s.p, written.data(), n) == 0 && s.p[n] == '\n') {
        s.p += n;
        return lineEnd(s);
    }
    int repeated;
    return nextWhole(s, 1, GeometryModel::kMaxNumber, repeated) && restOfLine(s) && repeated == number;
}

// The last control point line read, as text (from its line start through
// its line end) and values: as the import writes straight lines, the line
// that ends one curve starts the next (each corner is formatted once), and
// the same text is the same point.
struct ControlLine {
    std::array<char, 96> text;
    size_t length = 0;   // 0: none to compare with
    long lines = 0;
    std::array<double, 3> values;
};

// controlPoint --
//   A control point line "x y z", at the start of a line: compared whole
//   with the last one read, else read (and kept for the next).
bool controlPoint(Scan &s, ControlLine &last, double *values)
{
    const char *start = s.p;
    if (last.length > 0 && static_cast<size_t>(s.end - s.p) >= last.length &&
        std::memcmp(s.p, last.text.data(), last.length) == 0) {
        s.p += last.length;
        s.lines += last.lines;
        s.lineStart = s.p;
        std::copy(last.values.begin(), last.values.end(), values);
        return true;
    }
    long before = s.lines;
    if (!numbers(s, values, 3))
        return false;
    size_t length = static_cast<size_t>(s.p - start);
    last.length = length <= last.text.size() ? length : 0;
    if (last.length > 0) {
        std::memcpy(last.text.data(), start, length);
        last.lines = s.lines - before;
        std::copy(values, values + 3, last.values.begin());
    }
    return true;
}

// keypointRecord --
//   kpt,N,X,Y,Z and "N".
bool keypointRecord(Scan &s, GeometryModel &model)
{
    Keypoint keypoint;
    std::string_view written;
    if (!literal(s, "kpt,") || !numberField(s, keypoint.number, written) || !field(s, keypoint.at.x) ||
        !field(s, keypoint.at.y) || !field(s, keypoint.at.z, true) || !numberLine(s, keypoint.number, written))
        return false;
    std::string error;
    return model.addKeypoint(keypoint, error);
}

// curveRecord --
//   lcurv,N,1,KP1,KP2,0,1, "N", the straight line's header and knots, and
//   its two control points, a line each.
bool curveRecord(Scan &s, GeometryModel &model)
{
    static ControlLine last;   // from curve to curve
    Curve curve;
    std::array<double, 10> values{0, 0, 1, 1};
    std::string_view written;
    if (!literal(s, "lcurv,") || !numberField(s, curve.number, written) || !literal(s, "1,") ||
        !numberField(s, curve.kp1) || !numberField(s, curve.kp2) || !literal(s, "0,1") || !lineEnd(s) ||
        !numberLine(s, curve.number, written) || !literal(s, kStraightLine, kStraightLineLines) ||
        !controlPoint(s, last, values.data() + 4) || !controlPoint(s, last, values.data() + 7))
        return false;
    curve.degree = 1;
    curve.controlCount = 2;
    curve.rational = false;
    std::string error;
    return model.addCurve(curve, values, error);
}

// areaRecord --
//   asurf,N,1,LOOPS,LARGEST,0,1,0,1, "N", per loop "flag count" and its
//   line numbers, the bilinear surface's header and knots, and its four
//   control points.
bool areaRecord(Scan &s, GeometryModel &model)
{
    static std::vector<int> table;   // reused from area to area
    Area area;
    double largest;
    std::string_view written;
    if (!literal(s, "asurf,") || !numberField(s, area.number, written) || !literal(s, "1,") ||
        !fieldEnd(s, wholeEnd(s.p, s.end, 0, kMaxAreaLoops, area.loopCount), false) || !field(s, largest) ||
        !literal(s, "0,1,0,1") || !lineEnd(s) || !numberLine(s, area.number, written))
        return false;
    table.clear();
    for (int i = 0; i < area.loopCount; ++i) {
        int inside, count;
        // A loop without lines has a row of its own: the record commands read it.
        if (!nextWhole(s, 0, 1, inside) || !nextWhole(s, 1, kMaxLoopCurves, count) || !restOfLine(s))
            return false;
        table.push_back(inside);
        table.push_back(count);
        for (int c = 0; c < count; ++c) {
            int curve;
            if (!nextWhole(s, 1, GeometryModel::kMaxNumber, curve))
                return false;
            table.push_back(curve);
        }
        if (!restOfLine(s))
            return false;
    }
    double points[12];
    if (!literal(s, kBilinearSurface, kBilinearSurfaceLines) || !numbers(s, points, 12))
        return false;
    std::array<Point3, 4> corners;
    for (size_t i = 0; i < 4; ++i)
        corners[i] = {points[3 * i], points[3 * i + 1], points[3 * i + 2]};
    std::string error;
    return model.addArea(area, corners, table, error);
}

// recordReader --
//   The reader of the record the bytes start with, by its first letter;
//   null when they start none.
using ScanReader = bool (*)(Scan &, GeometryModel &);

ScanReader recordReader(const Scan &s)
{
    if (s.p == s.end)
        return nullptr;
    switch (*s.p) {
    case 'k': return keypointRecord;
    case 'l': return curveRecord;
    case 'a': return areaRecord;
    default: return nullptr;
    }
}

} // namespace

size_t readImportRecords(GeometryModel &model, std::string_view bytes, size_t maxLine, long &lines)
{
    Scan s{bytes.data(), bytes.data() + bytes.size(), bytes.data(), maxLine};
    const char *taken = s.p;
    long takenLines = 0;
    try {
        for (ScanReader reader = recordReader(s); reader != nullptr && reader(s, model); reader = recordReader(s)) {
            taken = s.p;
            takenLines = s.lines;
        }
    } catch (const std::bad_alloc &) {
        // The record commands read the record again and report it.
    }
    lines = takenLines;
    return static_cast<size_t>(taken - bytes.data());
}

} // namespace velsim
