// geometry_commands.cpp --
//
//	The geometry commands of the simulated host. The neutral-file records
//	read their data lines here and hand complete entities to the model, so
//	a record that fails leaves the model as it was; every other command is
//	a thin layer over the model's operations.

#include "geometry_commands.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "plot_svg.h"
#include "text_util.h"

namespace velsim {

namespace {

using Mode = GeometryModel::SelectMode;

// ---- Fields ----

// Plain decimals such as "12.500000" make up nearly every number of a
// neutral file. With at most 15 digits and 22 decimals both the digits and
// the power of ten are exact doubles, so one division rounds correctly,
// exactly as the library's conversion would; anything else goes to it.
bool shortDecimal(const char *p, const char *end, double &value)
{
    bool negative = p != end && *p == '-';
    if (negative)
        ++p;
    static const double powers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11,
                                    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    long long digits = 0;
    int count = 0, decimals = -1;
    for (; p != end; ++p) {
        if (*p == '.' && decimals < 0) {
            decimals = 0;
            continue;
        }
        if (*p < '0' || *p > '9' || ++count > 15)
            return false;
        digits = digits * 10 + (*p - '0');
        if (decimals >= 0)
            ++decimals;
    }
    if (count == 0 || decimals > 22)
        return false;
    value = static_cast<double>(digits) / powers[decimals < 0 ? 0 : decimals];
    if (negative)
        value = -value;
    return true;
}

// A number written in the record itself (no expressions in a neutral file).
bool plainNumber(const char *begin, const char *end, double &value)
{
    if (begin != end && *begin == '+')
        ++begin;
    if (shortDecimal(begin, end, value))
        return true;
    auto result = std::from_chars(begin, end, value);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(value);
}

bool plainNumber(const std::string &text, double &value)
{
    return plainNumber(text.data(), text.data() + text.size(), value);
}

bool wholeNumber(double value, long long low, long long high, int &out)
{
    if (!(value >= static_cast<double>(low) && value <= static_cast<double>(high)) ||
        value != std::trunc(value))
        return false;
    out = static_cast<int>(value);
    return true;
}

const char *pluralName(EntityType type)
{
    switch (type) {
    case EntityType::Keypoint: return "keypoints";
    case EntityType::Line: return "lines";
    case EntityType::Area: return "areas";
    }
    return "";
}

// An integer field (an expression truncated toward zero); false after the
// host reported why.
bool integerField(SimHost &host, const Command &command, size_t n, double fallback, int &value)
{
    double number;
    if (!host.numberField(command, n, fallback, number))
        return false;
    if (!(std::fabs(number) <= GeometryModel::maxNumber)) {
        host.report(3, upperCase(command.field(0)) + ": " + command.field(n) + " is out of range.");
        return false;
    }
    value = static_cast<int>(std::trunc(number));
    return true;
}

// Fields n, n+1 and n+2 as a range LOW, HIGH (LOW when blank) and STEP (1
// when blank, at least 1); false after the host reported why.
bool numberRange(SimHost &host, const Command &command, size_t n, int &low, int &high, int &step)
{
    if (!integerField(host, command, n, 0, low) || !integerField(host, command, n + 1, low, high) ||
        !integerField(host, command, n + 2, 1, step))
        return false;
    if (step < 1) {
        host.report(3, upperCase(command.field(0)) + ": the increment must be at least 1.");
        return false;
    }
    return true;
}

// The entities fields n, n+1 and n+2 name, as N1, N2, NINC: ALL (the
// selected ones), a component or group, or numbers N1 to N2 in steps of
// NINC. False after the host reported why.
bool namedEntities(SimHost &host, const Command &command, size_t n, EntityType type,
                   std::vector<int> &numbers)
{
    const GeometryModel &model = host.geometry;
    const std::string &first = command.field(n);
    std::string word = upperCase(command.field(0));
    if (first.empty()) {
        host.report(3, word + " needs the " + pluralName(type) + " to work on (ALL, a number or a component).");
        return false;
    }
    if (equalsNoCase(first, "ALL")) {
        numbers = model.selected(type);
        return true;
    }
    if (GeometryModel::validComponentName(first) &&
        (model.components().count(upperCase(first)) || model.groups().count(upperCase(first)))) {
        numbers = model.componentNumbers(first, type);
        return true;
    }
    int low, high, step;
    if (!numberRange(host, command, n, low, high, step))
        return false;
    numbers = model.numbersInRange(type, low, high, step);
    return true;
}

// ---- Data lines of the neutral-file records ----

// Scratch reused from record to record, so that a file of millions of
// entities does not allocate per line; it holds nothing between records.
struct RecordScratch {
    std::string line;
    std::vector<double> values;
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
    explicit RecordData(SimHost &host) : host_(host), line_(scratch().line) {}

    // Appends the next `count` numbers to `into`, reading lines as needed;
    // false (problem() says why) at the end of the input, at a word that is
    // not a number, or at a line that holds more numbers than are left.
    bool read(std::vector<double> &into, size_t count)
    {
        while (count > 0) {
            if (!host_.readDataLine(line_))
                return fail("the record ends before its data does");
            const char *p = line_.data(), *end = p + line_.size();
            while (true) {
                while (p != end && (*p == ' ' || *p == '\t' || *p == '\r'))
                    ++p;
                if (p == end)
                    break;
                const char *start = p;
                while (p != end && *p != ' ' && *p != '\t' && *p != '\r')
                    ++p;
                if (count == 0)
                    return fail("a data line holds more values than the record needs");
                double value;
                if (!plainNumber(start, p, value))
                    return fail("\"" + std::string(start, p) + "\" is not a number");
                into.push_back(value);
                --count;
            }
        }
        return true;
    }

    // One value that must be a whole number in [low, high].
    bool readInteger(long long low, long long high, const char *what, int &value)
    {
        std::vector<double> one;
        if (!read(one, 1))
            return false;
        if (!wholeNumber(one[0], low, high, value))
            return fail(std::string(what) + " is not valid");
        return true;
    }

    // The data line of a record's number must repeat it.
    bool readNumberLine(int number)
    {
        int repeated;
        if (!readInteger(1, GeometryModel::maxNumber, "the number line", repeated))
            return false;
        if (repeated != number)
            return fail("its data line names " + std::to_string(repeated));
        return true;
    }

    // The row of a loop without curves: one line without numbers.
    bool readEmptyRow()
    {
        if (!host_.readDataLine(line_))
            return fail("the record ends before its data does");
        if (line_.find_first_not_of(" \t\r") != std::string::npos)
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
    std::string &line_;
    std::string problem_;
};

int recordError(SimHost &host, const Command &command, const std::string &why)
{
    return host.report(3, "Neutral file record " + command.line + " rejected: " + why + ".");
}

// The number field of a record.
bool recordNumber(const std::string &text, int &number)
{
    double value;
    return plainNumber(text, value) && wholeNumber(value, 1, GeometryModel::maxNumber, number);
}

// kpt,N,X,Y,Z and the line "N".
int keypointRecord(SimHost &host, const Command &command)
{
    Keypoint keypoint;
    if (!recordNumber(command.field(1), keypoint.number))
        return recordError(host, command, "the keypoint number is missing or invalid");
    double *coordinates[] = {&keypoint.at.x, &keypoint.at.y, &keypoint.at.z};
    for (size_t i = 0; i < 3; ++i) {
        const std::string &text = command.field(2 + i);
        if (!text.empty() && !plainNumber(text, *coordinates[i]))
            return recordError(host, command, "coordinate " + text + " is not a number");
    }
    RecordData data(host);
    if (!data.readNumberLine(keypoint.number))
        return recordError(host, command, data.problem());
    std::string error;
    if (!host.geometry.addKeypoint(keypoint, error))
        return recordError(host, command, error);
    return 0;
}

// lcurv,N,1,KP1,KP2,0,1 and its lines: "N", "degree count rational
// knotcount order", the knots, the control points (x y z), the weights of a
// rational curve.
int curveRecord(SimHost &host, const Command &command)
{
    constexpr int maxDegree = 25, maxControlPoints = 1000000;
    Curve curve;
    if (!recordNumber(command.field(1), curve.number))
        return recordError(host, command, "the line number is missing or invalid");
    if (!recordNumber(command.field(3), curve.kp1) || !recordNumber(command.field(4), curve.kp2))
        return recordError(host, command, "a keypoint number is missing or invalid");

    RecordData data(host);
    std::vector<double> &values = scratch().values;
    values.clear();
    if (!data.readNumberLine(curve.number) || !data.read(values, 5))
        return recordError(host, command, data.problem());
    int degree, count, rational, knotCount;
    if (!wholeNumber(values[0], 1, maxDegree, degree) ||
        !wholeNumber(values[1], degree + 1, maxControlPoints, count) ||
        !wholeNumber(values[2], 0, 1, rational) || !wholeNumber(values[3], 0, 2 * maxControlPoints, knotCount) ||
        knotCount != count + degree + 1)
        return recordError(host, command, "its NURBS header is not valid");
    curve.degree = degree;
    curve.controlCount = count;
    curve.rational = rational == 1;

    values.clear();
    size_t n = static_cast<size_t>(count);
    if (!data.read(values, static_cast<size_t>(knotCount)) || !data.read(values, n * 3) ||
        (curve.rational && !data.read(values, n)))
        return recordError(host, command, data.problem());
    std::string error;
    if (!host.geometry.addCurve(curve, values, error))
        return recordError(host, command, error);
    return 0;
}

// The surface of an area record: "1 2 2 0 4 4 2 2" (the last four: knot
// counts and control point counts in u and v; the fourth: rational), the
// knots in u and in v, the control points, the weights of a rational one.
// The area keeps the four corners of the control net.
bool readSurface(RecordData &data, Area &area, std::string &why)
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
    area.corners = {point(0, 0), point(countU - 1, 0), point(0, countV - 1), point(countU - 1, countV - 1)};
    return true;
}

// asurf,N,1,LOOPS,LARGEST,0,1,0,1 and its lines: "N", per loop "flag
// count" and the curve numbers, then the surface.
int areaRecord(SimHost &host, const Command &command)
{
    constexpr int maxLoops = 1000000, maxCurves = 1000000;
    Area area;
    if (!recordNumber(command.field(1), area.number))
        return recordError(host, command, "the area number is missing or invalid");
    double loops;
    if (!plainNumber(command.field(3), loops) || !wholeNumber(loops, 0, maxLoops, area.loopCount))
        return recordError(host, command, "the loop count is missing or invalid");

    RecordData data(host);
    if (!data.readNumberLine(area.number))
        return recordError(host, command, data.problem());
    std::vector<int> &table = scratch().loopTable;
    std::vector<double> &values = scratch().values;
    table.clear();
    for (int i = 0; i < area.loopCount; ++i) {
        values.clear();
        int inside, count;
        if (!data.read(values, 2))
            return recordError(host, command, data.problem());
        if (!wholeNumber(values[0], 0, 1, inside) || !wholeNumber(values[1], 0, maxCurves, count))
            return recordError(host, command, "loop " + std::to_string(i + 1) + " has an invalid header");
        table.push_back(inside);
        table.push_back(count);
        values.clear();
        if (count == 0 ? !data.readEmptyRow() : !data.read(values, static_cast<size_t>(count)))
            return recordError(host, command, data.problem());
        for (double v : values) {
            int curve;
            if (!wholeNumber(v, 1, GeometryModel::maxNumber, curve))
                return recordError(host, command, "loop " + std::to_string(i + 1) + " has an invalid line number");
            table.push_back(curve);
        }
    }
    std::string why;
    if (!readSurface(data, area, why))
        return recordError(host, command, why);
    if (!host.geometry.addArea(area, table, why))
        return recordError(host, command, why);
    return 0;
}

// ---- Numbering, selection, components ----

// numoff,LABEL,VALUE: the existing entities of a kind are renumbered by
// VALUE, so that a file numbered from 1 can be read next to them.
int numberOffset(SimHost &host, const Command &command)
{
    std::string label = upperCase(command.field(1));
    int offset;
    if (!integerField(host, command, 2, 0, offset))
        return 3;
    EntityType type;
    if (label == "VOLU")
        return 0;   // no volumes in this model
    if (!entityKind(label, type))
        return host.report(2, "NUMOFF," + label + " is not modelled by this host; ignored.");
    if (!host.geometry.offsetNumbers(type, offset))
        return host.report(3, "NUMOFF," + label + "," + std::to_string(offset) +
                                  " would move numbers outside 1 to " + std::to_string(GeometryModel::maxNumber) + ".");
    return 0;
}

bool selectMode(const std::string &word, Mode &mode)
{
    static const struct {
        const char *word;
        Mode mode;
    } modes[] = {{"S", Mode::Select}, {"R", Mode::Reselect}, {"A", Mode::Also}, {"U", Mode::Unselect},
                 {"ALL", Mode::All}, {"NONE", Mode::None}, {"INVE", Mode::Invert}};
    for (const auto &m : modes) {
        if (equalsNoCase(word, m.word)) {
            mode = m.mode;
            return true;
        }
    }
    return false;
}

// asel, lsel, ksel: TYPE,ITEM,COMP,VMIN,VMAX,VINC. TYPE S, R, A or U with
// the entity numbers (VMIN ALL, a range, or a component), or with the item
// MAT (areas) and a material range; ALL, NONE or INVE alone.
int selectEntities(SimHost &host, const Command &command)
{
    std::string word = upperCase(command.field(0));
    EntityType type = word == "ASEL" ? EntityType::Area : word == "LSEL" ? EntityType::Line : EntityType::Keypoint;
    Mode mode;
    if (!selectMode(command.field(1), mode))
        return host.report(3, word + ": selection type " + command.field(1) + " is not valid (S, R, A, U, ALL, NONE, INVE).");
    std::vector<int> numbers;
    if (mode == Mode::All || mode == Mode::None || mode == Mode::Invert) {
        host.geometry.select(type, mode, numbers, false);
        return 0;
    }
    std::string item = upperCase(command.field(2));
    static const char *const ownItem[] = {"KP", "LINE", "AREA"};
    if (item.empty() || item == ownItem[static_cast<int>(type)]) {
        if (equalsNoCase(command.field(4), "ALL")) {
            host.geometry.select(type, mode, numbers, true);
            return 0;
        }
        if (!namedEntities(host, command, 4, type, numbers))
            return 3;
    } else if (item == "MAT" && type == EntityType::Area) {
        int low, high, step;
        if (!numberRange(host, command, 4, low, high, step))
            return 3;
        for (const Area &a : host.geometry.areas())
            if (a.material >= low && a.material <= high && (static_cast<long long>(a.material) - low) % step == 0)
                numbers.push_back(a.number);
    } else {
        return host.report(3, word + ": item " + item + " is not modelled by this host.");
    }
    host.geometry.select(type, mode, numbers, false);
    return 0;
}

int selectEverything(SimHost &host, const Command &)
{
    host.geometry.selectEverything();
    return 0;
}

// cm,NAME,AREA|LINE|KP: a component of the current selection.
int defineComponent(SimHost &host, const Command &command)
{
    const std::string &name = command.field(1);
    EntityType type;
    if (!GeometryModel::validComponentName(name))
        return host.report(3, "CM: " + name + " is not a valid component name.");
    if (!entityKind(command.field(2), type))
        return host.report(3, "CM: component type " + command.field(2) + " is not modelled (AREA, LINE or KP).");
    std::string error;
    if (!host.geometry.defineComponent(name, type, error))
        return host.report(3, "CM," + upperCase(name) + ": " + error + ".");
    return 0;
}

// cmgrp,NAME,MEMBER,...: a group of components and groups.
int defineGroup(SimHost &host, const Command &command)
{
    const std::string &name = command.field(1);
    if (!GeometryModel::validComponentName(name))
        return host.report(3, "CMGRP: " + name + " is not a valid group name.");
    std::vector<std::string> members;
    for (size_t i = 2; i < command.fields.size(); ++i)
        if (!command.fields[i].empty())
            members.push_back(command.fields[i]);
    if (members.empty())
        return host.report(3, "CMGRP," + upperCase(name) + " names no components.");
    std::string error;
    if (!host.geometry.defineGroup(name, members, error))
        return host.report(3, "CMGRP," + upperCase(name) + ": " + error + ".");
    return 0;
}

// cmsel,S|R|A|U,NAME and cmsel,ALL|NONE.
int selectComponent(SimHost &host, const Command &command)
{
    std::string type = command.field(1).empty() ? "S" : upperCase(command.field(1));
    if (type == "ALL" || type == "NONE") {
        host.geometry.selectAllComponents(type == "ALL" ? Mode::Also : Mode::Unselect);
        return 0;
    }
    Mode mode;
    if (!selectMode(type, mode) || mode == Mode::All || mode == Mode::None || mode == Mode::Invert)
        return host.report(3, "CMSEL: selection type " + type + " is not valid (S, R, A, U, ALL, NONE).");
    const std::string &name = command.field(2);
    if (!host.geometry.selectComponent(name, mode))
        return host.report(2, "CMSEL: component " + upperCase(name) + " is not defined; the selection is unchanged.");
    return 0;
}

// cmdele,NAME and cmdel,NAME (ALL: every component and group).
int deleteComponent(SimHost &host, const Command &command)
{
    const std::string &name = command.field(1);
    GeometryModel &model = host.geometry;
    if (equalsNoCase(name, "ALL")) {
        std::vector<std::string> names;
        for (const auto &entry : model.components())
            names.push_back(entry.first);
        for (const auto &entry : model.groups())
            names.push_back(entry.first);
        for (const std::string &n : names)
            model.deleteComponent(n);
        return 0;
    }
    if (!model.deleteComponent(name))
        return host.report(2, upperCase(command.field(0)) + ": component " + upperCase(name) + " is not defined.");
    return 0;
}

// ---- Attributes, deletion, moves ----

// aatt,MAT,REAL,TYPE: the material of the selected areas (blank: kept).
int areaAttributes(SimHost &host, const Command &command)
{
    if (command.field(1).empty())
        return 0;
    int material;
    if (!integerField(host, command, 1, 0, material))
        return 3;
    if (material < 0)
        return host.report(3, "AATT: material " + command.field(1) + " is not valid.");
    host.geometry.setMaterial(host.geometry.selected(EntityType::Area), material);
    return 0;
}

// adel,NA1,NA2,NINC,KSWP; ldel,NL1,NL2,NINC,KSWP; kdel,NP1,NP2,NINC.
int deleteEntities(SimHost &host, const Command &command)
{
    std::string word = upperCase(command.field(0));
    EntityType type = word == "ADEL" ? EntityType::Area : word == "LDEL" ? EntityType::Line : EntityType::Keypoint;
    std::vector<int> numbers;
    if (!namedEntities(host, command, 1, type, numbers))
        return 3;
    int sweep = 0;
    if (type != EntityType::Keypoint && !integerField(host, command, 4, 0, sweep))
        return 3;
    GeometryModel &model = host.geometry;
    size_t kept = type == EntityType::Area ? model.deleteAreas(numbers, sweep == 1)
                  : type == EntityType::Line ? model.deleteCurves(numbers, sweep == 1)
                                             : model.deleteKeypoints(numbers);
    if (kept > 0)
        return host.report(2, word + ": " + std::to_string(kept) + " " + pluralName(type) + " are still used by " +
                                  (type == EntityType::Line ? "areas" : "lines") + " and were not deleted.");
    return 0;
}

// agen,ITIME,NA1,NA2,NINC,DX,DY,DZ,KINC,NOELEM,IMOVE with IMOVE 1: moves
// the areas with their lines and keypoints. Copies are not modelled.
int generateAreas(SimHost &host, const Command &command)
{
    int move;
    if (!integerField(host, command, 10, 0, move))
        return 3;
    if (move != 1)
        return host.report(3, "AGEN: only moving areas (IMOVE = 1) is modelled by this host; copies are not.");
    std::vector<int> numbers;
    double dx, dy, dz;
    if (!namedEntities(host, command, 2, EntityType::Area, numbers) || !host.numberField(command, 5, 0, dx) ||
        !host.numberField(command, 6, 0, dy) || !host.numberField(command, 7, 0, dz))
        return 3;
    host.geometry.moveAreas(numbers, dx, dy, dz);
    return 0;
}

// ---- *vget and *vmask ----

// PAR(i[,j[,k]]) naming an element of a numeric array; false after the host
// reported why.
bool arrayElement(SimHost &host, const std::string &word, const std::string &text, Reference &reference,
                  const Parameter *&array)
{
    std::string error;
    ExpressionContext context{host.parameters, host.options().batch};
    if (!parseReference(text, context, reference, error)) {
        host.report(3, word + ": " + error + ".");
        return false;
    }
    array = host.parameters.find(reference.name);
    if (!array || array->type != ParameterType::Array) {
        host.report(3, word + ": " + upperCase(reference.name) + " is not a numeric array; define it with *DIM first.");
        return false;
    }
    reference.indices.resize(3, 1);
    int i = reference.indices[0], j = reference.indices[1], k = reference.indices[2];
    if (i < 1 || i > array->rows || j < 1 || j > array->cols || k < 1 || k > array->planes) {
        host.report(3, word + ": " + text + " is outside the array.");
        return false;
    }
    return true;
}

size_t storageIndex(const Parameter &array, int i, int j, int k)
{
    return static_cast<size_t>(i - 1) + static_cast<size_t>(j - 1) * static_cast<size_t>(array.rows) +
           static_cast<size_t>(k - 1) * static_cast<size_t>(array.rows) * static_cast<size_t>(array.cols);
}

// *vmask,PAR(i): the next *vget writes only where this array is not 0.
int vectorMask(SimHost &host, const Command &command)
{
    Reference reference;
    const Parameter *array;
    if (!arrayElement(host, "*VMASK", command.field(1), reference, array))
        return 3;
    host.geometry.vectorMask = {array->name, reference.indices};
    return 0;
}

// *vget,PAR(i),AREA|LINE|KP,ENTNUM,ITEM1,IT1NUM: element i on down the
// column gets the item of entity ENTNUM on, e.g. ASEL (1 selected, 0 not)
// or ATTR,MAT. A mask set by *vmask applies once.
int vectorGet(SimHost &host, const Command &command)
{
    VectorMask mask = host.geometry.vectorMask;
    host.geometry.vectorMask = VectorMask();
    Reference target;
    const Parameter *array;
    EntityType type;
    if (!arrayElement(host, "*VGET", command.field(1), target, array))
        return 3;
    if (!entityKind(command.field(2), type))
        return host.report(3, "*VGET: entity " + command.field(2) + " is not modelled by this host (AREA, LINE, KP).");
    int first;
    if (!integerField(host, command, 3, 1, first))
        return 3;
    const Parameter *maskArray = nullptr;
    if (!mask.name.empty()) {
        maskArray = host.parameters.find(mask.name);
        if (!maskArray || maskArray->type != ParameterType::Array)
            return host.report(3, "*VGET: the mask array " + mask.name + " is no longer defined.");
    }
    std::vector<std::string> item{command.field(2), "", command.field(4), command.field(5)};
    double value;
    item[1] = std::to_string(std::max(first, 1));
    if (!geometryValue(host.geometry, item, value))
        return host.report(3, "*VGET: item " + upperCase(command.field(4)) + " of " + upperCase(command.field(2)) +
                                  " is not modelled by this host.");
    Parameter &out = *host.parameters.find(target.name);
    int i0 = target.indices[0], j = target.indices[1], k = target.indices[2];
    for (int i = i0; i <= out.rows; ++i) {
        if (maskArray) {
            int m = mask.indices[0] + (i - i0);
            if (m > maskArray->rows || maskArray->numbers[storageIndex(*maskArray, m, mask.indices[1], mask.indices[2])] == 0)
                continue;
        }
        long long number = static_cast<long long>(first) + (i - i0);
        value = 0;
        if (number >= 1 && number <= GeometryModel::maxNumber) {
            item[1] = std::to_string(number);
            geometryValue(host.geometry, item, value);
        }
        out.numbers[storageIndex(out, i, j, k)] = value;
    }
    return 0;
}

// ---- Plots ----

int plotOptionNumber(SimHost &host, const Command &command)
{
    if (equalsNoCase(command.field(1), "MAT")) {
        int key;
        if (!integerField(host, command, 2, 0, key))
            return 3;
        host.geometry.plotOptions.materialColours = key != 0;
    }
    return 0;
}

int plotNumbering(SimHost &host, const Command &command)
{
    int key;
    if (!integerField(host, command, 1, 0, key))
        return 3;
    host.geometry.plotOptions.numberKey = key;
    return 0;
}

int plotView(SimHost &host, const Command &command)
{
    Point3 &view = host.geometry.plotOptions.view;
    if (!host.numberField(command, 2, 0, view.x) || !host.numberField(command, 3, 0, view.y) ||
        !host.numberField(command, 4, 1, view.z))
        return 3;
    return 0;
}

// aplot, lplot, kplot [,N1,N2,NINC]: a picture of the selected (or named)
// entities in the next file velkorNNN.svg of the working directory.
int plotEntities(SimHost &host, const Command &command)
{
    std::string word = upperCase(command.field(0));
    EntityType type = word == "APLOT" ? EntityType::Area : word == "LPLOT" ? EntityType::Line : EntityType::Keypoint;
    std::vector<int> numbers;
    if (command.field(1).empty())
        numbers = host.geometry.selected(type);
    else if (!namedEntities(host, command, 1, type, numbers))
        return 3;
    PlotOptions &options = host.geometry.plotOptions;
    char name[32];
    std::snprintf(name, sizeof name, "velkor%03d.svg", options.nextFile % 1000000);
    std::string error;
    if (!writeSvgPlot(host.geometry, type, numbers, name, error))
        return host.report(3, word + ": cannot write the plot file " + name + ": " + error + ".");
    ++options.nextFile;
    // The file is the stand-in's graphics window: name it even under /nopr.
    host.output(std::string("PLOT FILE: ") + name + "\n");
    return 0;
}

const CommandEntry table[] = {
    {"KPT", keypointRecord},
    {"LCURV", curveRecord},
    {"ASURF", areaRecord},
    {"NUMOFF", numberOffset},
    {"ASEL", selectEntities},
    {"LSEL", selectEntities},
    {"KSEL", selectEntities},
    {"ALLSEL", selectEverything},
    {"CM", defineComponent},
    {"CMGRP", defineGroup},
    {"CMSEL", selectComponent},
    {"CMDELE", deleteComponent},
    {"CMDEL", deleteComponent},
    {"AATT", areaAttributes},
    {"ADEL", deleteEntities},
    {"LDEL", deleteEntities},
    {"KDEL", deleteEntities},
    {"AGEN", generateAreas},
    {"*VGET", vectorGet},
    {"*VMASK", vectorMask},
    {"/PNUM", plotOptionNumber},
    {"/NUM", plotNumbering},
    {"/VIEW", plotView},
    {"APLOT", plotEntities},
    {"LPLOT", plotEntities},
    {"KPLOT", plotEntities},
};

} // namespace

std::span<const CommandEntry> geometryCommands() { return table; }

} // namespace velsim
