// neutral_writer.cpp --
//
//	The records of the neutral geometry file and the walk that writes an
//	import's outlines and circles with them. Every outline becomes one
//	host area: keypoints, then its curves loop by loop, then the area that
//	the loops trim; every circle becomes four quarter arcs and an area.

#include "neutral_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "layer_names.h"
#include "segment_intersection.h"
#include "geometry_build.h"
#include "velkor_api.h"

namespace cifimport {

namespace {

constexpr double kQuarterTurnHalf = 0.7853981633974483;   // pi/4
constexpr int kArcSplitLimit = 8;

// What the area record needs of each loop.
struct LoopEntry {
    long firstCurve;
    long curveCount;
    int inside;
};

struct Box {
    double xmin, xmax, ymin, ymax;
};

// A text made once and put many times, followed by NeutralFile::kMoveReach
// readable bytes, so that a short one goes with one move of fixed length.
struct PreparedText {
    std::string storage;
    size_t length = 0;
};

PreparedText prepared(const std::string &text)
{
    return {text + std::string(NeutralFile::kMoveReach, ' '), text.size()};
}

char *put(char *p, const PreparedText &text)
{
    if (text.length <= 16) return NeutralFile::putShort<16>(p, text.storage.data(), text.length);
    if (text.length <= NeutralFile::kMoveReach)
        return NeutralFile::putShort<NeutralFile::kMoveReach>(p, text.storage.data(), text.length);
    return NeutralFile::putText(p, {text.storage.data(), text.length});
}

// The texts every record of a layer repeats: its z as the keypoints, the
// control points and the surface corners write it.
struct LayerTexts {
    PreparedText keypointZ;    // ",<%g z>\n"
    PreparedText controlZ;     // "   <%f z>\n"
    PreparedText cornerZ;      // " <%16.9g z>\n"
};

LayerTexts layerTexts(double z)
{
    char digits[NeutralFile::kNumberTextLimit];
    LayerTexts texts;
    texts.keypointZ = prepared("," + std::string(digits, NeutralFile::formatExactGeneral(z, digits)) + "\n");
    texts.controlZ = prepared("   " + std::string(digits, NeutralFile::formatFixed(z, digits)) + "\n");
    std::string corner(digits, NeutralFile::formatGeneral(z, 9, digits));
    texts.cornerZ = prepared(" " + std::string(corner.size() < 16 ? 16 - corner.size() : 0, ' ') + corner + "\n");
    return texts;
}

// The texts of a number in the places the file writes one, as a keypoint's
// coordinate (exact %g), a control point's (%f) and a surface corner's
// (%16.9g), kept when short once they are written.
constexpr size_t kKeptText = 32;
struct NumberTexts {
    std::uint64_t bits = 0;
    bool hasPoint = false, hasSurface = false;   // which texts are kept for bits
    unsigned char generalLength = 0, fixedLength = 0, surfaceLength = 0;
    char general[kKeptText] = {}, fixed[kKeptText] = {}, surface[kKeptText] = {};
};

// The texts of the numbers written last, by their bits (a hash picks the
// slot): the corners of a rectilinear outline share each coordinate with
// a neighbour, and the shapes of a row or column share theirs with the
// next shape.
constexpr size_t kRecentNumbers = 64;

// Scratch reused from outline to outline: the control point lines of the
// outline's vertices (each is written by the two curves that meet there)
// and its loops.
struct OutlineScratch {
    std::vector<char> controls;
    std::vector<size_t> controlStart;
    std::vector<LoopEntry> loops;
};

OutlineScratch &outlineScratch()
{
    static OutlineScratch scratch;
    return scratch;
}

// Constant-initialised, so that reaching it costs no check.
NumberTexts recentNumbers[kRecentNumbers];

// recentNumber --
//   The slot of value's texts, emptied when it held another number.
NumberTexts &recentNumber(double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    NumberTexts &texts = recentNumbers[(bits * 0x9e3779b97f4a7c15ULL) >> 58];
    if (texts.bits != bits) {
        texts.bits = bits;
        texts.hasPoint = texts.hasSurface = false;
    }
    return texts;
}

// putKept --
//   A kept text at p, with one move of 16 or 32 bytes; returns the end.
char *putKept(char *p, const char *text, size_t length)
{
    if (length <= 16) return NeutralFile::putShort<16>(p, text, length);
    return NeutralFile::putShort<kKeptText>(p, text, length);
}

// The lengths of a coordinate's keypoint and control point texts.
struct CoordinateLengths {
    size_t keypoint, control;
};

// formatCoordinate --
//   The texts of a coordinate not at hand, at keypoint and at control
//   (each with room for kNumberTextLimit bytes); keeps them in texts when
//   short. Returns their lengths.
CoordinateLengths formatCoordinate(NumberTexts &texts, double value, char *keypoint, char *control)
{
    size_t general = NeutralFile::formatExactGeneral(value, keypoint);
    size_t fixed;
    // There a whole number below a million is written as its digits: %f
    // adds six zeros.
    if (std::fabs(value) < 1e6 && value == std::trunc(value)) {
        std::memcpy(control, keypoint, general);
        std::memcpy(control + general, ".000000", 7);
        fixed = general + 7;
    } else {
        fixed = NeutralFile::formatFixed(value, control);
    }
    if (general <= kKeptText && fixed <= kKeptText) {
        std::memcpy(texts.general, keypoint, general);
        std::memcpy(texts.fixed, control, fixed);
        texts.generalLength = static_cast<unsigned char>(general);
        texts.fixedLength = static_cast<unsigned char>(fixed);
        texts.hasPoint = true;
    }
    return {general, fixed};
}

// putCoordinate --
//   value's keypoint text at keypoint and its control point text at
//   control (each with room for kNumberTextLimit bytes and kMoveReach);
//   moves both to their ends.
void putCoordinate(char *&keypoint, char *&control, double value)
{
    NumberTexts &texts = recentNumber(value);
    if (!texts.hasPoint) {
        CoordinateLengths lengths = formatCoordinate(texts, value, keypoint, control);
        keypoint += lengths.keypoint;
        control += lengths.control;
        return;
    }
    keypoint = putKept(keypoint, texts.general, texts.generalLength);
    control = putKept(control, texts.fixed, texts.fixedLength);
}

// putSurfaceValue --
//   value's surface corner text at p (with room for kNumberTextLimit bytes
//   and kMoveReach); returns the end.
char *putSurfaceValue(char *p, double value)
{
    NumberTexts &texts = recentNumber(value);
    if (texts.hasSurface) return putKept(p, texts.surface, texts.surfaceLength);
    char digits[NeutralFile::kNumberTextLimit];
    size_t length = NeutralFile::formatGeneral(value, 9, digits);
    size_t blanks = length < 16 ? 16 - length : 0;
    std::memset(p, ' ', blanks);
    std::memcpy(p + blanks, digits, length);
    if (blanks + length <= kKeptText) {
        std::memcpy(texts.surface, p, blanks + length);
        texts.surfaceLength = static_cast<unsigned char>(blanks + length);
        texts.hasSurface = true;
    }
    return p + blanks + length;
}

// The longest control point line and keypoint coordinates: three numbers
// and their separators.
constexpr size_t kPointTextLimit = 3 * NeutralFile::kNumberTextLimit + 8;

void writeControlPoint(NeutralFile &file, PlanePoint p, const LayerTexts &layer)
{
    file.fixed(p.x).constant("   ").fixed(p.y).text({layer.controlZ.storage.data(), layer.controlZ.length});
}

// writeKeypoint --
//   kpt,N,x,y,z and the line "N"; the point's control point line goes to
//   control (room for kPointTextLimit bytes and kMoveReach), which is
//   moved to its end.
void writeKeypoint(NeutralFile &file, long number, double x, double y, const LayerTexts &layer, char *&control)
{
    char *p = file.reserve(kPointTextLimit + 2 * NeutralFile::kIntegerLength + 8);
    p = NeutralFile::putLiteral(p, "kpt,");
    p = file.putInteger(p, number);
    p = NeutralFile::putLiteral(p, ",");
    putCoordinate(p, control, x);
    p = NeutralFile::putLiteral(p, ",");
    control = NeutralFile::putLiteral(control, "   ");
    putCoordinate(p, control, y);
    p = put(p, layer.keypointZ);
    control = put(control, layer.controlZ);
    p = file.putInteger(p, number);
    file.commit(NeutralFile::putLiteral(p, "\n"));
}

// writeLoneKeypoint --
//   A keypoint whose control point line is not needed again.
void writeLoneKeypoint(NeutralFile &file, long number, double x, double y, const LayerTexts &layer)
{
    char control[kPointTextLimit + NeutralFile::kMoveReach];
    char *end = control;
    writeKeypoint(file, number, x, y, layer, end);
}

// The longest curve head: its words and four numbers.
constexpr size_t kCurveHeadLimit = 4 * NeutralFile::kIntegerLength + 16;

// putCurveHead --
//   lcurv,N,1,K1,K2,0,1 and the line "N" at p; returns the end.
char *putCurveHead(NeutralFile &file, char *p, long number, long kp1, long kp2)
{
    p = NeutralFile::putLiteral(p, "lcurv,");
    p = file.putInteger(p, number);
    p = NeutralFile::putLiteral(p, ",1,");
    p = file.putInteger(p, kp1);
    p = NeutralFile::putLiteral(p, ",");
    p = file.putInteger(p, kp2);
    p = NeutralFile::putLiteral(p, ",0,1\n");
    p = file.putInteger(p, number);
    return NeutralFile::putLiteral(p, "\n");
}

// The degree, orders and knots of the two kinds of curve.
constexpr char kLineKnots[] = "1    2    0    4    2\n0.00    0.00    1.00    1.00\n";
constexpr char kArcKnots[] = "2    3    1    6    3\n0.00    0.00    0.00    1.00    1.00    1.00\n";

// writeLine --
//   A straight curve between two vertices whose control point lines are
//   already formatted (each followed by kMoveReach readable bytes).
void writeLine(NeutralFile &file, long number, long kp1, long kp2, std::string_view from, std::string_view to)
{
    char *p = file.reserve(kCurveHeadLimit + sizeof kLineKnots + from.size() + to.size());
    p = putCurveHead(file, p, number, kp1, kp2);
    p = NeutralFile::putLiteral(p, kLineKnots);
    for (std::string_view control : {from, to}) {
        if (control.size() <= NeutralFile::kMoveReach)
            p = NeutralFile::putShort<NeutralFile::kMoveReach>(p, control.data(), control.size());
        else
            p = NeutralFile::putText(p, control);
    }
    file.commit(p);
}

// writeArcCurve --
//   A degree-2 rational curve from start over corner to end; the weights
//   line is left to the caller.
void writeArcCurve(NeutralFile &file, long number, long kp1, long kp2, PlanePoint start,
                   PlanePoint corner, PlanePoint end, const LayerTexts &layer)
{
    char *p = file.reserve(kCurveHeadLimit + sizeof kArcKnots);
    p = putCurveHead(file, p, number, kp1, kp2);
    file.commit(NeutralFile::putLiteral(p, kArcKnots));
    for (PlanePoint point : {start, corner, end}) writeControlPoint(file, point, layer);
}

void writeQuarterArc(NeutralFile &file, long number, long kp1, long kp2, PlanePoint start,
                     PlanePoint corner, PlanePoint end, const LayerTexts &layer)
{
    writeArcCurve(file, number, kp1, kp2, start, corner, end, layer);
    file.constant("1.00   0.707106781187   1.00\n");
}

// The state of writing one outline: the arcs it writes count as curves
// of the loop being written.
struct OutlineWriter {
    NeutralFile &file;
    CifImportState &state;
    const LayerTexts &layer;
    bool mirrored;
    long linesInLoop = 0;
};

// writeArc --
//   writeArc: the arc from S around O to E, split in halves until each piece
//   sweeps less than 90 degrees. Its corner lies where the tangents at S and
//   E meet, on the side the arc turns to: wire outlines run clockwise, so
//   most arcs turn clockwise, but an outline placed mirrored runs the other
//   way, and the inner arc of a sharp turn after a short segment turns
//   against the outline. A straight-through arc (no turn to read) follows
//   the outline's own direction.
//
//   A whole circle needs three halvings. Far from the origin (around 1e16)
//   the middle point rounds back onto an end and the halves never shrink:
//   beyond kArcSplitLimit halvings a piece is written as it is.
void writeArc(OutlineWriter &writer, long kp1, long kp2, PlanePoint start, PlanePoint centre,
              PlanePoint end, int halvings = 0)
{
    double dx = centre.x - start.x;
    double dy = centre.y - start.y;
    double r = std::sqrt(dx * dx + dy * dy);
    PlanePoint u = unitDirection(start, centre);
    PlanePoint v = unitDirection(end, centre);
    // Rounding can push the cosine of a straight-through joint just past
    // 1, where acos gives NaN and the split below would never end.
    double cosine = std::clamp(u.x * v.x + u.y * v.y, -1.0, 1.0);
    double half = std::acos(cosine) * 0.5;
    if (std::isnan(half)) half = 0.0;
    double k = std::tan(half) * r;
    double turn = (start.x - centre.x) * (end.y - centre.y) - (start.y - centre.y) * (end.x - centre.x);
    bool counterclockwise = turn > 0.0 || (turn == 0.0 && writer.mirrored);
    PlanePoint corner = counterclockwise ? PlanePoint{start.x + k * u.y, start.y - k * u.x}
                                         : PlanePoint{start.x - k * u.y, start.y + k * u.x};
    if (half < kQuarterTurnHalf || halvings == kArcSplitLimit) {
        NeutralFile &file = writer.file;
        writeArcCurve(file, writer.state.lineNumber, kp1, kp2, start, corner, end, writer.layer);
        file.constant("1.00   ").general(std::cos(half)).constant("   1.00\n");
        writer.state.lineNumber += 1;
        writer.linesInLoop += 1;
        return;
    }
    PlanePoint m = unitDirection(centre, corner);
    PlanePoint middle{m.x * r + centre.x, r * m.y + centre.y};
    long kpMiddle = writer.state.keypointNumber;
    writeLoneKeypoint(writer.file, kpMiddle, middle.x, middle.y, writer.layer);
    writer.state.keypointNumber += 1;
    writeArc(writer, kp1, kpMiddle, start, centre, middle, halvings + 1);
    writeArc(writer, kpMiddle, kp2, middle, centre, end, halvings + 1);
}

// writeArea --
//   The surface of an area: a bilinear patch over its keypoint box, grown
//   by a quarter of each coordinate's own magnitude. Each of its four
//   coordinates is formatted once for the two corners that share it (as
//   a recent number).
void writeArea(NeutralFile &file, long number, const std::vector<LoopEntry> &loops,
               long largestCount, const Box &box, const LayerTexts &layer)
{
    constexpr size_t kNumber = NeutralFile::kIntegerLength;
    char *p = file.reserve(4 * kNumber + 32);
    p = NeutralFile::putLiteral(p, "asurf,");
    p = file.putInteger(p, number);
    p = NeutralFile::putLiteral(p, ",1,");
    p = file.putInteger(p, static_cast<long>(loops.size()));
    p = NeutralFile::putLiteral(p, ",");
    p = file.putInteger(p, largestCount);
    p = NeutralFile::putLiteral(p, ",0,1,0,1\n");
    p = file.putInteger(p, number);
    file.commit(NeutralFile::putLiteral(p, "\n"));
    for (const LoopEntry &loop : loops) {
        p = file.reserve(2 * kNumber + 2);
        p = file.putField(p, loop.inside, 9);
        p = NeutralFile::putLiteral(p, " ");
        p = file.putField(p, loop.curveCount, 9);
        file.commit(NeutralFile::putLiteral(p, "\n"));
        // Rows of eight curves.
        for (long first = 0; first < loop.curveCount; first += 8) {
            long end = std::min(first + 8, loop.curveCount);
            p = file.reserve(8 * (kNumber + 1) + 1);
            for (long c = first; c < end; ++c) {
                p = file.putField(p, loop.firstCurve + c, 9);
                p = NeutralFile::putLiteral(p, " ");
            }
            file.commit(NeutralFile::putLiteral(p, "\n"));
        }
        if (loop.curveCount <= 0) file.constant("\n");
    }
    const double values[4] = {box.xmin - std::fabs(0.25 * box.xmin), box.ymin - std::fabs(0.25 * box.ymin),
                              box.xmax + std::fabs(0.25 * box.xmax), box.ymax + std::fabs(0.25 * box.ymax)};
    constexpr char kSurfaceKnots[] = "1 2 2 0 4 4 2 2\n0.0 0.0 1.0 1.0\n0.0 0.0 1.0 1.0\n";
    p = file.reserve(sizeof kSurfaceKnots + 4 * (2 * NeutralFile::kNumberTextLimit + 1 + layer.cornerZ.length));
    p = NeutralFile::putLiteral(p, kSurfaceKnots);
    // (X0, Y0), (X1, Y0), (X0, Y1), (X1, Y1).
    const int corners[4][2] = {{0, 1}, {2, 1}, {0, 3}, {2, 3}};
    for (const auto &corner : corners) {
        p = putSurfaceValue(p, values[corner[0]]);
        p = NeutralFile::putLiteral(p, " ");
        p = putSurfaceValue(p, values[corner[1]]);
        p = put(p, layer.cornerZ);
    }
    file.commit(p);
}

void includeInBox(Box &box, double x, double y, bool first)
{
    if (first) {
        box = {x, x, y, y};
        return;
    }
    box.xmin = std::min(box.xmin, x);
    box.xmax = std::max(box.xmax, x);
    box.ymin = std::min(box.ymin, y);
    box.ymax = std::max(box.ymax, y);
}

PlanePoint pointOf(const OutlineVertex &v) { return {v.x, v.y}; }

// writeOutline --
//   Writes one outline as keypoints, curves and its area.
void writeOutline(NeutralFile &file, CifImportState &state, const Outline &outline, const LayerTexts &layer)
{
    const std::vector<OutlineVertex> &vertices = outline.vertices;
    const size_t n = vertices.size();
    OutlineScratch &scratch = outlineScratch();
    std::vector<char> &controls = scratch.controls;
    scratch.controlStart.resize(n + 1);

    // Keypoints: every vertex but the centre that follows an arc start;
    // the control point line of each is kept for its curves.
    long k0 = state.keypointNumber;
    Box box{};
    bool first = true;
    size_t used = 0;
    for (size_t i = 0; i < n; ++i) {
        scratch.controlStart[i] = used;
        if (i > 0 && vertices[i - 1].arcStart) continue;
        if (controls.size() < used + kPointTextLimit + NeutralFile::kMoveReach)
            controls.resize(2 * (used + kPointTextLimit + NeutralFile::kMoveReach));
        char *control = controls.data() + used;
        writeKeypoint(file, state.keypointNumber, vertices[i].x, vertices[i].y, layer, control);
        state.keypointNumber += 1;
        used = static_cast<size_t>(control - controls.data());
        includeInBox(box, vertices[i].x, vertices[i].y, first);
        first = false;
    }
    scratch.controlStart[n] = used;
    auto controlText = [&](size_t i) {
        return std::string_view(controls.data() + scratch.controlStart[i],
                                scratch.controlStart[i + 1] - scratch.controlStart[i]);
    };

    OutlineWriter writer{file, state, layer, outline.mirrored};
    std::vector<LoopEntry> &loops = scratch.loops;
    loops.clear();
    loops.push_back({state.lineNumber, 0, vertices[0].inside ? 1 : 0});
    long cur = k0;
    long loopFirstKp = k0;
    size_t loopFirstVertex = 0;
    long largestMinus1 = 0;

    auto closeLoop = [&](size_t v) {
        writeLine(file, state.lineNumber, cur, loopFirstKp, controlText(v), controlText(loopFirstVertex));
        loops.back().curveCount = writer.linesInLoop + 1;
        largestMinus1 = std::max(largestMinus1, writer.linesInLoop);
        state.lineNumber += 1;
    };

    size_t v = 0;
    while (v + 1 < n) {
        size_t w = v + 1;
        if (vertices[w].loopStart) {
            closeLoop(v);
            cur += 1;
            loopFirstKp = cur;
            loopFirstVertex = w;
            writer.linesInLoop = 0;
            loops.push_back({state.lineNumber, 0, vertices[w].inside ? 1 : 0});
            v = w;
        } else if (vertices[v].arcStart) {
            if (w + 1 >= n) break;   // an arc without its end point has nothing to write
            writeArc(writer, cur, cur + 1, pointOf(vertices[v]), pointOf(vertices[w]),
                     pointOf(vertices[w + 1]));
            cur += 1;
            v = w + 1;
        } else {
            writeLine(file, state.lineNumber, cur, cur + 1, controlText(v), controlText(w));
            state.lineNumber += 1;
            writer.linesInLoop += 1;
            cur += 1;
            v = w;
        }
    }
    // A last loop that ends in an arc start is not closed and does not
    // count among the area's loops.
    if (vertices[v].arcStart)
        loops.pop_back();
    else
        closeLoop(v);
    writeArea(file, state.areaNumber, loops, largestMinus1 + 1, box, layer);
}

void writeCircle(NeutralFile &file, CifImportState &state, const Circle &circle, const LayerTexts &layer)
{
    const double cx = circle.centreX, cy = circle.centreY, r = circle.radius;
    const double xs[4] = {cx - r, cx, cx + r, cx}, ys[4] = {cy, cy + r, cy, cy - r};
    long k = state.keypointNumber;
    for (int i = 0; i < 4; ++i) writeLoneKeypoint(file, k + i, xs[i], ys[i], layer);
    state.keypointNumber += 4;

    long l = state.lineNumber;
    writeQuarterArc(file, l, k, k + 1, {cx - r, cy}, {cx - r, cy + r}, {cx, cy + r}, layer);
    writeQuarterArc(file, l + 1, k + 1, k + 2, {cx, cy + r}, {cx + r, cy + r}, {cx + r, cy}, layer);
    writeQuarterArc(file, l + 2, k + 2, k + 3, {cx + r, cy}, {cx + r, cy - r}, {cx, cy - r}, layer);
    writeQuarterArc(file, l + 3, k + 3, k, {cx, cy - r}, {cx - r, cy - r}, {cx - r, cy}, layer);
    state.lineNumber += 4;

    writeArea(file, state.areaNumber, {{l, 4, 0}}, 4, {cx - r, cx + r, cy - r, cy + r}, layer);
}

void printLayerLine(const LayerGeometry &layer, long areaNumber)
{
    cVel_printf("       Layer: %4s Area: %ld\r", layer.name.c_str(), areaNumber);
}

// writeProgressBlock --
//   The host's output goes to the log while the file is read, except for
//   one line per layer and every so many areas.
void writeProgressBlock(NeutralFile &file, const LayerGeometry &layer, const CifImportState &state,
                        const std::string &logFile, const char *outBack)
{
    bool quiet = state.options.verbosity == 0;
    if (quiet) file.text(outBack);
    char line[64];
    std::snprintf(line, sizeof line, "/com,Layer: %10s Area: %6ld\n", layer.name.c_str(),
                  state.areaNumber);
    file.text(line);
    if (quiet) file.text("/out,").text(logFile).text(",,,append\n");
}

// Every so many areas the layer line is printed again and the progress
// block repeated: after 50 outlines, or 25 circles, whose block sends the
// output back with a blank before the line end.
struct ProgressStep {
    int limit;
    const char *outBack;
};
constexpr ProgressStep kAfterOutline{50, "/out\n"};
constexpr ProgressStep kAfterCircle{25, "/out \n"};

// countArea --
//   Counts the area just written (areaNumber and the run's progress count).
void countArea(NeutralFile &file, const LayerGeometry &layer, CifImportState &state, const std::string &logFile,
               int &progress, const ProgressStep &step)
{
    state.areaNumber += 1;
    if (progress == step.limit) {
        printLayerLine(layer, state.areaNumber);
        writeProgressBlock(file, layer, state, logFile, step.outBack);
        progress = 1;
    } else {
        progress += 1;
    }
}

} // namespace

namespace {

// The layers are written in order; z, the layer count and the run's
// progress count carry from one to the next.
struct LayerWalk {
    NeutralFile &file;
    CifImportState &state;
    const std::string &logFile;
    int layerCount = 0;
    double z = 0.0;
    int progress = 0;
};

// startLayer --
//   The layer's line on the host output, its first lines and its progress
//   block; returns the layer's texts.
LayerTexts startLayer(LayerWalk &walk, const LayerGeometry &layer)
{
    printLayerLine(layer, walk.state.areaNumber);
    walk.file.text("/aux15\nasel,u,,,all\nlsel,u,,,all\nksel,u,,,all\n");
    writeProgressBlock(walk.file, layer, walk.state, walk.logFile, "/out\n");
    return layerTexts(walk.z);
}

void writeOutlines(LayerWalk &walk, const LayerGeometry &layer, const LayerTexts &texts)
{
    for (const Outline &outline : layer.outlines) {
        // Clean-up can leave an outline without vertices: no area.
        if (outline.vertices.empty()) continue;
        writeOutline(walk.file, walk.state, outline, texts);
        countArea(walk.file, layer, walk.state, walk.logFile, walk.progress, kAfterOutline);
    }
}

void writeCircles(LayerWalk &walk, const LayerGeometry &layer, const LayerTexts &texts)
{
    for (const Circle &circle : layer.circles) {
        writeCircle(walk.file, walk.state, circle, texts);
        countArea(walk.file, layer, walk.state, walk.logFile, walk.progress, kAfterCircle);
    }
}

// endLayer --
//   The layer's components and group; the next layer lies an offset higher.
void endLayer(LayerWalk &walk, const LayerGeometry &layer)
{
    const std::string &n = layer.name;
    walk.file.text("cm,a_").text(n).text(",area\ncm,l_").text(n).text(",line\ncm,k_").text(n)
        .text(",kp\ncmgrp,").text(layerGroupName(n)).text(",a_").text(n).text(",l_").text(n).text(",k_")
        .text(n).text("\n");
    walk.layerCount += 1;
    walk.z += walk.state.options.layerOffset;
}

// writeLayerTable --
//   The CIF layer table the host keeps.
void writeLayerTable(LayerWalk &walk)
{
    NeutralFile &file = walk.file;
    const CifImportState &state = walk.state;
    file.text("finish\n/prep7\n");
    for (const char *array : {"*dim,_ciflays,char,", "*dim,_ciflthk,,", "*dim,_cifmat,,",
                              "*dim,_cifsub,,"})
        file.text(array).integer(walk.layerCount).text("\n");
    int i = 1;
    for (const LayerGeometry &layer : state.layerGeometry) {
        file.text("_ciflays(").integer(i).text(") = '").text(layer.name).text("'\n");
        file.text("cmsel,s,").text(layerGroupName(layer.name)).text("\n");
        file.text("aatt,").integer(i).text(",1,1\n");
        file.text("_ciflthk(").integer(i).text(") = ").general(state.options.layerOffset).text("\n");
        file.text("_cifmat(").integer(i).text(") = ").integer(i).text("\n");
        file.text("_cifsub(").integer(i).text(") = 0\n");
        i += 1;
    }
    file.text("_numciflays = ").integer(walk.layerCount).text("\nallsel\n");
}

} // namespace

void writeNeutralFile(NeutralFile &file, const std::string &logFile)
{
    LayerWalk walk{file, importState(), logFile};
    cVel_printf("   --- Writing Out VELKOR Geometry\n");
    for (const LayerGeometry &layer : walk.state.layerGeometry) {
        LayerTexts texts = startLayer(walk, layer);
        writeOutlines(walk, layer, texts);
        writeCircles(walk, layer, texts);
        endLayer(walk, layer);
    }
    writeLayerTable(walk);
}

bool buildAndWriteNeutralFile(NeutralFile &file, const std::string &logFile)
{
    LayerWalk walk{file, importState(), logFile};
    bool geometry = false;
    cVel_printf("   --- Writing Out VELKOR Geometry\n");
    for (LayerGeometry &layer : walk.state.layerGeometry) {
        LayerTexts texts = startLayer(walk, layer);
        buildLayer(layer, [&] {
            geometry = geometry || std::any_of(layer.outlines.begin(), layer.outlines.end(), outlineHasGeometry);
            writeOutlines(walk, layer, texts);
            layer.outlines.clear();
        });
        geometry = geometry || std::any_of(layer.circles.begin(), layer.circles.end(), circleHasGeometry);
        writeCircles(walk, layer, texts);
        layer.circles = {};
        endLayer(walk, layer);
    }
    writeLayerTable(walk);
    return geometry;
}

} // namespace cifimport
