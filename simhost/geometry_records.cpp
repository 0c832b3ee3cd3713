// geometry_records.cpp --
//
//	The neutral-file records kpt, lcurv and asurf. A record's first line
//	is split into field views; its data lines are read straight from the
//	input's buffer and handed, as complete entities, to the model, so a
//	record that fails leaves the model as it was. Lines of a file as the
//	layout import writes it take this way without becoming commands: no
//	copy of the line, no field strings.

#include "geometry_records.h"

#include <cmath>
#include <string>
#include <vector>

#include "geometry_fields.h"
#include "text_util.h"

namespace velsim {

std::string_view RecordHead::field(size_t n) const
{
    return n < count ? fields[n] : std::string_view();
}

namespace {

// Scratch reused from record to record, so that a file of millions of
// entities does not allocate per line; it holds nothing between records.
struct RecordScratch {
    std::string head;                 // the record's first line, while its data lines are read
    RecordHead headFields;            // its fields
    std::vector<double> values;
    std::vector<double> one;
    std::vector<int> loopTable;
};

RecordScratch &scratch()
{
    static RecordScratch buffers;
    return buffers;
}

// The numbers of a record's data lines, taken whole lines at a time.
class RecordData {
public:
    explicit RecordData(SimHost &host) : host_(host) {}

    // Appends the next `count` numbers to `into`, reading lines as needed;
    // false (problem() says why) at the end of the input, at a word that is
    // not a number, or at a line that holds more numbers than are left.
    bool read(std::vector<double> &into, size_t count)
    {
        while (count > 0) {
            if (!host_.readDataView(line_))
                return fail("the record ends before its data does");
            const char *p = line_.data(), *end = p + line_.size();
            while (true) {
                while (p != end && (*p == ' ' || *p == '\t' || *p == '\r'))
                    ++p;
                if (p == end)
                    break;
                if (count == 0)
                    return fail("a data line holds more values than the record needs");
                // One pass over the usual number; any other word is read whole.
                const char *start = p;
                double value;
                p = scanDecimal(start, end, value);
                if (p == nullptr) {
                    p = start;
                    while (p != end && *p != ' ' && *p != '\t' && *p != '\r')
                        ++p;
                    if (!plainNumber(start, p, value))
                        return fail("\"" + std::string(start, p) + "\" is not a number");
                }
                into.push_back(value);
                --count;
            }
        }
        return true;
    }

    // One value that must be a whole number in [low, high].
    bool readInteger(long long low, long long high, const char *what, int &value)
    {
        one_.clear();
        if (!read(one_, 1))
            return false;
        if (!wholeNumber(one_[0], low, high, value))
            return fail(std::string(what) + " is not valid");
        return true;
    }

    // The data line of a record's number must repeat it.
    bool readNumberLine(int number)
    {
        int repeated;
        if (!readInteger(1, GeometryModel::kMaxNumber, "the number line", repeated))
            return false;
        if (repeated != number)
            return fail("its data line names " + std::to_string(repeated));
        return true;
    }

    // The row of a loop without curves: one line without numbers.
    bool readEmptyRow()
    {
        if (!host_.readDataView(line_))
            return fail("the record ends before its data does");
        if (line_.find_first_not_of(" \t\r") != std::string_view::npos)
            return fail("an empty loop has numbers in its row");
        return true;
    }

    const std::string &problem() const { return problem_; }

private:
    bool fail(const std::string &why)
    {
        problem_ = why;
        return false;
    }

    SimHost &host_;
    std::string_view line_;   // into the input's buffer, until the next line is read
    std::vector<double> &one_ = scratch().one;
    std::string problem_;
};

int recordError(SimHost &host, const RecordHead &head, const std::string &why)
{
    return host.report(3, "Neutral file record " + std::string(head.line) + " rejected: " + why + ".");
}

// recordNumber --
//   The number field of a record.
bool recordNumber(std::string_view text, int &number)
{
    double value;
    return plainNumber(text, value) && wholeNumber(value, 1, GeometryModel::kMaxNumber, number);
}

// keypointRecord --
//   kpt,N,X,Y,Z and the line "N".
int keypointRecord(SimHost &host, const RecordHead &head)
{
    Keypoint keypoint;
    if (!recordNumber(head.field(1), keypoint.number))
        return recordError(host, head, "the keypoint number is missing or invalid");
    double *coordinates[] = {&keypoint.at.x, &keypoint.at.y, &keypoint.at.z};
    for (size_t i = 0; i < 3; ++i) {
        std::string_view text = head.field(2 + i);
        if (!text.empty() && !plainNumber(text, *coordinates[i]))
            return recordError(host, head, "coordinate " + std::string(text) + " is not a number");
    }
    RecordData data(host);
    if (!data.readNumberLine(keypoint.number))
        return recordError(host, head, data.problem());
    std::string error;
    if (!host.geometry.addKeypoint(keypoint, error))
        return recordError(host, head, error);
    return 0;
}

// curveRecord --
//   lcurv,N,1,KP1,KP2,0,1 and its lines: "N", "degree count rational
//   knotcount order", the knots, the control points (x y z), the weights of a
//   rational curve.
int curveRecord(SimHost &host, const RecordHead &head)
{
    constexpr int maxDegree = 25, maxControlPoints = 1000000;
    Curve curve;
    if (!recordNumber(head.field(1), curve.number))
        return recordError(host, head, "the line number is missing or invalid");
    if (!recordNumber(head.field(3), curve.kp1) || !recordNumber(head.field(4), curve.kp2))
        return recordError(host, head, "a keypoint number is missing or invalid");

    RecordData data(host);
    std::vector<double> &values = scratch().values;
    values.clear();
    if (!data.readNumberLine(curve.number) || !data.read(values, 5))
        return recordError(host, head, data.problem());
    int degree, count, rational, knotCount;
    if (!wholeNumber(values[0], 1, maxDegree, degree) ||
        !wholeNumber(values[1], degree + 1, maxControlPoints, count) ||
        !wholeNumber(values[2], 0, 1, rational) || !wholeNumber(values[3], 0, 2 * maxControlPoints, knotCount) ||
        knotCount != count + degree + 1)
        return recordError(host, head, "its NURBS header is not valid");
    curve.degree = static_cast<std::uint8_t>(degree);
    curve.controlCount = count;
    curve.rational = rational == 1;

    values.clear();
    size_t n = static_cast<size_t>(count);
    if (!data.read(values, static_cast<size_t>(knotCount)) || !data.read(values, n * 3) ||
        (curve.rational && !data.read(values, n)))
        return recordError(host, head, data.problem());
    std::string error;
    if (!host.geometry.addCurve(curve, values, error))
        return recordError(host, head, error);
    return 0;
}

// readSurface --
//   The surface of an area record: "1 2 2 0 4 4 2 2" (the last four: knot
//   counts and control point counts in u and v; the fourth: rational), the
//   knots in u and in v, the control points, the weights of a rational one.
//   corners gets the four corners of the control net.
bool readSurface(RecordData &data, std::array<Point3, 4> &corners, std::string &why)
{
    constexpr int maxCount = 1000;
    std::vector<double> &values = scratch().values;
    values.clear();
    if (!data.read(values, 8)) {
        why = data.problem();
        return false;
    }
    int rational, knotsU, knotsV, countU, countV;
    if (!wholeNumber(values[3], 0, 1, rational) || !wholeNumber(values[4], 2, 2 * maxCount, knotsU) ||
        !wholeNumber(values[5], 2, 2 * maxCount, knotsV) || !wholeNumber(values[6], 2, maxCount, countU) ||
        !wholeNumber(values[7], 2, maxCount, countV)) {
        why = "its surface header is not valid";
        return false;
    }
    size_t points = static_cast<size_t>(countU) * static_cast<size_t>(countV);
    values.clear();
    if (!data.read(values, static_cast<size_t>(knotsU) + static_cast<size_t>(knotsV))) {
        why = data.problem();
        return false;
    }
    values.clear();
    if (!data.read(values, points * 3) || (rational && !data.read(values, points))) {
        why = data.problem();
        return false;
    }
    auto point = [&](int i, int j) {
        const double *p = values.data() + (static_cast<size_t>(j) * static_cast<size_t>(countU) + static_cast<size_t>(i)) * 3;
        return Point3{p[0], p[1], p[2]};
    };
    corners = {point(0, 0), point(countU - 1, 0), point(0, countV - 1), point(countU - 1, countV - 1)};
    return true;
}

// areaRecord --
//   asurf,N,1,LOOPS,LARGEST,0,1,0,1 and its lines: "N", per loop "flag
//   count" and the curve numbers, then the surface.
int areaRecord(SimHost &host, const RecordHead &head)
{
    Area area;
    if (!recordNumber(head.field(1), area.number))
        return recordError(host, head, "the area number is missing or invalid");
    double loops;
    if (!plainNumber(head.field(3), loops) || !wholeNumber(loops, 0, kMaxAreaLoops, area.loopCount))
        return recordError(host, head, "the loop count is missing or invalid");

    RecordData data(host);
    if (!data.readNumberLine(area.number))
        return recordError(host, head, data.problem());
    std::vector<int> &table = scratch().loopTable;
    std::vector<double> &values = scratch().values;
    table.clear();
    for (int i = 0; i < area.loopCount; ++i) {
        values.clear();
        int inside, count;
        if (!data.read(values, 2))
            return recordError(host, head, data.problem());
        if (!wholeNumber(values[0], 0, 1, inside) || !wholeNumber(values[1], 0, kMaxLoopCurves, count))
            return recordError(host, head, "loop " + std::to_string(i + 1) + " has an invalid header");
        table.push_back(inside);
        table.push_back(count);
        values.clear();
        if (count == 0 ? !data.readEmptyRow() : !data.read(values, static_cast<size_t>(count)))
            return recordError(host, head, data.problem());
        for (double v : values) {
            int curve;
            if (!wholeNumber(v, 1, GeometryModel::kMaxNumber, curve))
                return recordError(host, head, "loop " + std::to_string(i + 1) + " has an invalid line number");
            table.push_back(curve);
        }
    }
    std::string why;
    std::array<Point3, 4> corners;
    if (!readSurface(data, corners, why))
        return recordError(host, head, why);
    if (!host.geometry.addArea(area, corners, table, why))
        return recordError(host, head, why);
    return 0;
}

// splitHead --
//   The head of a record line: fields split at commas, blanks trimmed; false
//   when it has more fields than a record uses or a quote (such a line is
//   run as a command).
bool splitHead(std::string_view line, RecordHead &head)
{
    head.line = line;
    head.count = 0;
    size_t start = 0;
    while (true) {
        size_t comma = start;
        while (comma < line.size() && line[comma] != ',')
            ++comma;
        if (comma == line.size())
            comma = std::string_view::npos;
        std::string_view field = line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        while (!field.empty() && (field.front() == ' ' || field.front() == '\t'))
            field.remove_prefix(1);
        while (!field.empty() && (field.back() == ' ' || field.back() == '\t'))
            field.remove_suffix(1);
        if (head.count == head.fields.size()) return false;
        head.fields[head.count++] = field;
        if (comma == std::string_view::npos) return true;
        start = comma + 1;
    }
}

// recordCommand --
//   The table's way in: the fields the host split.
template <int (*Reader)(SimHost &, const RecordHead &)>
int recordCommand(SimHost &host, const Command &command)
{
    RecordHead head;
    head.line = command.line;
    if (command.fields.size() > head.fields.size())
        return recordError(host, head, "it has more fields than the record uses");
    for (const std::string &field : command.fields) head.fields[head.count++] = field;
    return Reader(host, head);
}

const CommandEntry kCommands[] = {
    {"KPT", recordCommand<keypointRecord>},
    {"LCURV", recordCommand<curveRecord>},
    {"ASURF", recordCommand<areaRecord>},
};

} // namespace

std::span<const CommandEntry> recordCommands() { return kCommands; }

RecordReader neutralRecordReader(std::string_view line)
{
    static const struct {
        std::string_view prefix;
        RecordReader reader;
    } records[] = {{"kpt,", keypointRecord}, {"lcurv,", curveRecord}, {"asurf,", areaRecord}};
    for (const auto &record : records) {
        if (line.substr(0, record.prefix.size()) != record.prefix) continue;
        // What a command line may hold beyond fields sends it the long way.
        for (char c : line)
            if (c == '!' || c == '=' || c == '\'' || c == '\t' || c == '\r') return nullptr;
        if (line.back() == ' ') return nullptr;
        return record.reader;
    }
    return nullptr;
}

int runNeutralRecord(SimHost &host, RecordReader reader, std::string_view line)
{
    std::string &copy = scratch().head;
    copy.assign(line);
    RecordHead &head = scratch().headFields;   // not cleared per record: splitHead sets what it uses
    if (!splitHead(copy, head)) return recordError(host, head, "it has more fields than the record uses");
    return reader(host, head);
}

} // namespace velsim
