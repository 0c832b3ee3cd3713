// neutral_writer.cpp --
//
//	The records of the neutral geometry file and the walk that writes an
//	import's outlines and circles with them. Every outline becomes one
//	host area: keypoints, then its curves loop by loop, then the area that
//	the loops trim; every circle becomes four quarter arcs and an area.

#include "neutral_writer.h"

#include <algorithm>
#include <cmath>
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

// The state of writing one outline: the arcs it writes count as curves
// of the loop being written.
// The texts every record of a layer repeats: its z as the keypoints, the
// control points and the surface corners write it.
struct LayerTexts {
    std::string keypointZ;    // ",<%g z>\n"
    std::string controlZ;     // "   <%f z>\n"
    std::string cornerZ;      // " <%16.9g z>\n"
};

LayerTexts layerTexts(double z)
{
    char digits[NeutralFile::kNumberTextLimit];
    LayerTexts texts;
    texts.keypointZ = "," + std::string(digits, NeutralFile::formatExactGeneral(z, digits)) + "\n";
    texts.controlZ = "   " + std::string(digits, NeutralFile::formatFixed(z, digits)) + "\n";
    std::string corner(digits, NeutralFile::formatGeneral(z, 9, digits));
    texts.cornerZ = " " + std::string(corner.size() < 16 ? 16 - corner.size() : 0, ' ') + corner + "\n";
    return texts;
}

// The texts of one vertex, formatted once for its keypoint and for each of
// the two curves that start or end there: "x,y,z\n" and "x   y   z\n".
struct VertexText {
    size_t keypoint = 0, keypointLength = 0;
    size_t control = 0, controlLength = 0;
};

// The state of writing one outline: the arcs it writes count as curves
// of the loop being written.
struct OutlineWriter {
    NeutralFile &file;
    CifImportState &state;
    const LayerTexts &layer;
    bool mirrored;
    long linesInLoop = 0;
};

// Scratch reused from outline to outline.
struct OutlineScratch {
    std::string text;
    std::vector<VertexText> vertices;
    std::vector<LoopEntry> loops;
};

OutlineScratch &outlineScratch()
{
    static OutlineScratch scratch;
    return scratch;
}

void appendNumber(std::string &text, size_t (*format)(double, char *), double value)
{
    char digits[NeutralFile::kNumberTextLimit];
    text.append(digits, format(value, digits));
}

// appendPoint --
//   x, the separator, y and the tail, the numbers in one format.
void appendPoint(std::string &text, size_t (*format)(double, char *), double x, const char *separator, double y,
                 const std::string &tail)
{
    appendNumber(text, format, x);
    text += separator;
    appendNumber(text, format, y);
    text += tail;
}

void writeControlPoint(NeutralFile &file, PlanePoint p, const LayerTexts &layer)
{
    file.fixed(p.x).constant("   ").fixed(p.y).text(layer.controlZ);
}

void writeCurveHead(NeutralFile &file, long number, long kp1, long kp2)
{
    file.constant("lcurv,").integer(number).constant(",1,").integer(kp1).constant(",").integer(kp2)
        .constant(",0,1\n").integer(number).constant("\n");
}

// A text of the outline scratch, which keeps kShortTextReach bytes readable
// after every text it holds.
constexpr size_t kShortTextReach = 64;

void writeScratchText(NeutralFile &file, std::string_view text)
{
    if (text.size() <= kShortTextReach)
        file.shortText<kShortTextReach>(text.data(), text.size());
    else
        file.text(text);
}

// writeKeypoint --
//   kpt,N,<x,y,z and its line end> and the line "N".
void writeKeypoint(NeutralFile &file, long number, std::string_view coordinates)
{
    file.constant("kpt,").integer(number).constant(",").text(coordinates).integer(number).constant("\n");
}

std::string keypointCoordinates(double x, double y, const LayerTexts &layer)
{
    std::string text;
    appendPoint(text, NeutralFile::formatExactGeneral, x, ",", y, layer.keypointZ);
    return text;
}

// writeLine --
//   A straight curve between two vertices whose control point lines are
//   already formatted.
void writeLine(NeutralFile &file, long number, long kp1, long kp2, std::string_view from, std::string_view to)
{
    writeCurveHead(file, number, kp1, kp2);
    file.constant("1    2    0    4    2\n0.00    0.00    1.00    1.00\n");
    writeScratchText(file, from);
    writeScratchText(file, to);
}

// writeArcCurve --
//   A degree-2 rational curve from start over corner to end; the weights
//   line is left to the caller.
void writeArcCurve(NeutralFile &file, long number, long kp1, long kp2, PlanePoint start,
                   PlanePoint corner, PlanePoint end, const LayerTexts &layer)
{
    writeCurveHead(file, number, kp1, kp2);
    file.constant("2    3    1    6    3\n0.00    0.00    0.00    1.00    1.00    1.00\n");
    writeControlPoint(file, start, layer);
    writeControlPoint(file, corner, layer);
    writeControlPoint(file, end, layer);
}

void writeQuarterArc(NeutralFile &file, long number, long kp1, long kp2, PlanePoint start,
                     PlanePoint corner, PlanePoint end, const LayerTexts &layer)
{
    writeArcCurve(file, number, kp1, kp2, start, corner, end, layer);
    file.constant("1.00   0.707106781187   1.00\n");
}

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
    writeKeypoint(writer.file, kpMiddle, keypointCoordinates(middle.x, middle.y, writer.layer));
    writer.state.keypointNumber += 1;
    writeArc(writer, kp1, kpMiddle, start, centre, middle, halvings + 1);
    writeArc(writer, kpMiddle, kp2, middle, centre, end, halvings + 1);
}

// writeNumberText --
//   A number's text from an array of NeutralFile::kNumberTextLimit bytes or
//   more: the usual short one with a move of fixed length.
void writeNumberText(NeutralFile &file, const char *text, size_t length)
{
    if (length <= 32)
        file.shortText<32>(text, length);
    else
        file.text({text, length});
}

// writeArea --
//   The surface of an area: a bilinear patch over its keypoint box, grown
//   by a quarter of each coordinate's own magnitude. Each of its four
//   coordinates is formatted once for the two corners that share it.
void writeArea(NeutralFile &file, long number, const std::vector<LoopEntry> &loops,
               long largestCount, const Box &box, const LayerTexts &layer)
{
    file.constant("asurf,").integer(number).constant(",1,").integer(static_cast<long>(loops.size()))
        .constant(",").integer(largestCount).constant(",0,1,0,1\n").integer(number).constant("\n");
    for (const LoopEntry &loop : loops) {
        file.integer(loop.inside, 9).constant(" ").integer(loop.curveCount, 9).constant("\n");
        for (long c = 0; c < loop.curveCount; ++c) {
            file.integer(loop.firstCurve + c, 9).constant(" ");
            if ((c + 1) % 8 == 0 && c + 1 < loop.curveCount) file.constant("\n");
        }
        file.constant("\n");
    }
    file.constant("1 2 2 0 4 4 2 2\n0.0 0.0 1.0 1.0\n0.0 0.0 1.0 1.0\n");
    const double values[4] = {box.xmin - std::fabs(0.25 * box.xmin), box.ymin - std::fabs(0.25 * box.ymin),
                              box.xmax + std::fabs(0.25 * box.xmax), box.ymax + std::fabs(0.25 * box.ymax)};
    char texts[4][NeutralFile::kNumberTextLimit + 16];
    size_t lengths[4];
    for (int i = 0; i < 4; ++i) {
        char digits[NeutralFile::kNumberTextLimit];
        size_t length = NeutralFile::formatGeneral(values[i], 9, digits);
        size_t blanks = length < 16 ? 16 - length : 0;
        std::memset(texts[i], ' ', blanks);
        std::memcpy(texts[i] + blanks, digits, length);
        lengths[i] = blanks + length;
    }
    // (X0, Y0), (X1, Y0), (X0, Y1), (X1, Y1).
    const int corners[4][2] = {{0, 1}, {2, 1}, {0, 3}, {2, 3}};
    for (const auto &corner : corners) {
        writeNumberText(file, texts[corner[0]], lengths[corner[0]]);
        file.constant(" ");
        writeNumberText(file, texts[corner[1]], lengths[corner[1]]);
        file.text(layer.cornerZ);
    }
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
    std::string &text = scratch.text;
    text.clear();
    scratch.vertices.assign(n, VertexText{});

    // Keypoints: every vertex but the centre that follows an arc start.
    long k0 = state.keypointNumber;
    Box box{};
    bool first = true;
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && vertices[i - 1].arcStart) continue;
        VertexText &t = scratch.vertices[i];
        t.keypoint = text.size();
        appendPoint(text, NeutralFile::formatExactGeneral, vertices[i].x, ",", vertices[i].y, layer.keypointZ);
        t.keypointLength = text.size() - t.keypoint;
        t.control = text.size();
        appendPoint(text, NeutralFile::formatFixed, vertices[i].x, "   ", vertices[i].y, layer.controlZ);
        t.controlLength = text.size() - t.control;
        includeInBox(box, vertices[i].x, vertices[i].y, first);
        first = false;
    }
    text.append(kShortTextReach, ' ');
    auto keypointText = [&](size_t i) {
        return std::string_view(text).substr(scratch.vertices[i].keypoint, scratch.vertices[i].keypointLength);
    };
    auto controlText = [&](size_t i) {
        return std::string_view(text).substr(scratch.vertices[i].control, scratch.vertices[i].controlLength);
    };
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && vertices[i - 1].arcStart) continue;
        file.constant("kpt,").integer(state.keypointNumber).constant(",");
        writeScratchText(file, keypointText(i));
        file.integer(state.keypointNumber).constant("\n");
        state.keypointNumber += 1;
    }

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
    for (int i = 0; i < 4; ++i) writeKeypoint(file, k + i, keypointCoordinates(xs[i], ys[i], layer));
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
