// neutral_writer.cpp --
//
//	The records of the neutral geometry file and the walk that writes an
//	import's outlines and circles with them. Every outline becomes one
//	host area: keypoints, then its curves loop by loop, then the area that
//	the loops trim; every circle becomes four quarter arcs and an area.

#include "neutral_writer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "velkor_api.h"

namespace cifimport {

namespace {

constexpr double quarterTurnHalf = 0.7853981633974483;   // pi/4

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
struct OutlineWriter {
    NeutralFile &file;
    CifImportState &state;
    double z;
    bool mirrored;
    long linesInLoop = 0;
};

void writeControlPoint(NeutralFile &file, PlanePoint p, double z)
{
    file.fixed(p.x).text("   ").fixed(p.y).text("   ").fixed(z).text("\n");
}

void writeCurveHead(NeutralFile &file, long number, long kp1, long kp2)
{
    file.text("lcurv,").integer(number).text(",1,").integer(kp1).text(",").integer(kp2)
        .text(",0,1\n").integer(number).text("\n");
}

// A degree-2 rational curve from start over corner to end; the weights
// line is left to the caller.
void writeArcCurve(NeutralFile &file, long number, long kp1, long kp2, PlanePoint start,
                   PlanePoint corner, PlanePoint end, double z)
{
    writeCurveHead(file, number, kp1, kp2);
    file.text("2    3    1    6    3\n0.00    0.00    0.00    1.00    1.00    1.00\n");
    writeControlPoint(file, start, z);
    writeControlPoint(file, corner, z);
    writeControlPoint(file, end, z);
}

// writeArc: the arc from S around O to E, split in halves until each piece
// sweeps less than 90 degrees. Its corner lies where the tangents at S and
// E meet, on the side the arc turns to: wire outlines run clockwise, so
// most arcs turn clockwise, but an outline placed mirrored runs the other
// way, and the inner arc of a sharp turn after a short segment turns
// against the outline. A straight-through arc (no turn to read) follows
// the outline's own direction.
void writeArc(OutlineWriter &writer, long kp1, long kp2, PlanePoint start, PlanePoint centre,
              PlanePoint end)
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
    if (half < quarterTurnHalf) {
        NeutralFile &file = writer.file;
        writeArcCurve(file, writer.state.lineNumber, kp1, kp2, start, corner, end, writer.z);
        file.text("1.00   ").general(std::cos(half)).text("   1.00\n");
        writer.state.lineNumber += 1;
        writer.linesInLoop += 1;
        return;
    }
    PlanePoint m = unitDirection(centre, corner);
    PlanePoint middle{m.x * r + centre.x, r * m.y + centre.y};
    long kpMiddle = writer.state.keypointNumber;
    writeKeypoint(writer.file, kpMiddle, middle.x, middle.y, writer.z);
    writer.state.keypointNumber += 1;
    writeArc(writer, kp1, kpMiddle, start, centre, middle);
    writeArc(writer, kpMiddle, kp2, middle, centre, end);
}

// The surface of an area: a bilinear patch over its keypoint box, grown
// by a quarter of each coordinate's own magnitude.
void writeArea(NeutralFile &file, long number, const std::vector<LoopEntry> &loops,
               long largestCount, const Box &box, double z)
{
    file.text("asurf,").integer(number).text(",1,").integer(static_cast<long>(loops.size()))
        .text(",").integer(largestCount).text(",0,1,0,1\n").integer(number).text("\n");
    for (const LoopEntry &loop : loops) {
        file.integer(loop.inside, 9).text(" ").integer(loop.curveCount, 9).text("\n");
        for (long c = 0; c < loop.curveCount; ++c) {
            file.integer(loop.firstCurve + c, 9).text(" ");
            if ((c + 1) % 8 == 0 && c + 1 < loop.curveCount) file.text("\n");
        }
        file.text("\n");
    }
    file.text("1 2 2 0 4 4 2 2\n0.0 0.0 1.0 1.0\n0.0 0.0 1.0 1.0\n");
    double x0 = box.xmin - std::fabs(0.25 * box.xmin);
    double y0 = box.ymin - std::fabs(0.25 * box.ymin);
    double x1 = box.xmax + std::fabs(0.25 * box.xmax);
    double y1 = box.ymax + std::fabs(0.25 * box.ymax);
    const double corners[4][2] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
    for (const auto &corner : corners) {
        file.general(corner[0], 16, 9).text(" ").general(corner[1], 16, 9).text(" ")
            .general(z, 16, 9).text("\n");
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

// Writes one outline as keypoints, curves and its area.
void writeOutline(NeutralFile &file, CifImportState &state, const Outline &outline, double z)
{
    const std::vector<OutlineVertex> &vertices = outline.vertices;
    const size_t n = vertices.size();

    // Keypoints: every vertex but the centre that follows an arc start.
    long k0 = state.keypointNumber;
    Box box{};
    bool first = true;
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && vertices[i - 1].arcStart) continue;
        writeKeypoint(file, state.keypointNumber, vertices[i].x, vertices[i].y, z);
        state.keypointNumber += 1;
        includeInBox(box, vertices[i].x, vertices[i].y, first);
        first = false;
    }

    OutlineWriter writer{file, state, z, outline.mirrored};
    std::vector<LoopEntry> loops;
    loops.push_back({state.lineNumber, 0, vertices[0].inside ? 1 : 0});
    long cur = k0;
    long loopFirstKp = k0;
    size_t loopFirstVertex = 0;
    long largestMinus1 = 0;

    auto closeLoop = [&](size_t v) {
        const OutlineVertex &from = vertices[v];
        const OutlineVertex &to = vertices[loopFirstVertex];
        writeLine(file, state.lineNumber, cur, loopFirstKp, from.x, from.y, to.x, to.y, z);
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
            writeLine(file, state.lineNumber, cur, cur + 1, vertices[v].x, vertices[v].y,
                      vertices[w].x, vertices[w].y, z);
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
    writeArea(file, state.areaNumber, loops, largestMinus1 + 1, box, z);
}

void writeCircle(NeutralFile &file, CifImportState &state, const Circle &circle, double z)
{
    const double cx = circle.centreX, cy = circle.centreY, r = circle.radius;
    long k = state.keypointNumber;
    writeKeypoint(file, k, cx - r, cy, z);
    writeKeypoint(file, k + 1, cx, cy + r, z);
    writeKeypoint(file, k + 2, cx + r, cy, z);
    writeKeypoint(file, k + 3, cx, cy - r, z);
    state.keypointNumber += 4;

    long l = state.lineNumber;
    writeQuarterArc(file, l, k, k + 1, {cx - r, cy}, {cx - r, cy + r}, {cx, cy + r}, z);
    writeQuarterArc(file, l + 1, k + 1, k + 2, {cx, cy + r}, {cx + r, cy + r}, {cx + r, cy}, z);
    writeQuarterArc(file, l + 2, k + 2, k + 3, {cx + r, cy}, {cx + r, cy - r}, {cx, cy - r}, z);
    writeQuarterArc(file, l + 3, k + 3, k, {cx, cy - r}, {cx - r, cy - r}, {cx - r, cy}, z);
    state.lineNumber += 4;

    writeArea(file, state.areaNumber, {{l, 4, 0}}, 4, {cx - r, cx + r, cy - r, cy + r}, z);
}

void printLayerLine(const LayerGeometry &layer, long areaNumber)
{
    cVel_printf("       Layer: %4s Area: %ld\r", layer.name.c_str(), areaNumber);
}

// The host's output goes to the log while the file is read, except for
// one line per layer and every so many areas.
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

} // namespace

void writeKeypoint(NeutralFile &file, long number, double x, double y, double z)
{
    file.text("kpt,").integer(number).text(",").exactGeneral(x).text(",").exactGeneral(y).text(",")
        .exactGeneral(z).text("\n").integer(number).text("\n");
}

void writeLine(NeutralFile &file, long number, long kp1, long kp2, double x1, double y1, double x2,
               double y2, double z)
{
    writeCurveHead(file, number, kp1, kp2);
    file.text("1    2    0    4    2\n0.00    0.00    1.00    1.00\n");
    writeControlPoint(file, {x1, y1}, z);
    writeControlPoint(file, {x2, y2}, z);
}

void writeQuarterArc(NeutralFile &file, long number, long kp1, long kp2, PlanePoint start,
                     PlanePoint corner, PlanePoint end, double z)
{
    writeArcCurve(file, number, kp1, kp2, start, corner, end, z);
    file.text("1.00   0.707106781187   1.00\n");
}

void writeNeutralFile(NeutralFile &file, const std::string &logFile)
{
    CifImportState &state = importState();
    cVel_printf("   --- Writing Out VELKOR Geometry\n");
    int layerCount = 0;
    double z = 0.0;
    int progress = 0;
    for (const LayerGeometry &layer : state.layerGeometry) {
        printLayerLine(layer, state.areaNumber);
        file.text("/aux15\nasel,u,,,all\nlsel,u,,,all\nksel,u,,,all\n");
        writeProgressBlock(file, layer, state, logFile, "/out\n");
        for (const Outline &outline : layer.outlines) {
            // Clean-up can leave an outline without vertices: no area.
            if (outline.vertices.empty()) continue;
            writeOutline(file, state, outline, z);
            state.areaNumber += 1;
            if (progress == 50) {
                printLayerLine(layer, state.areaNumber);
                writeProgressBlock(file, layer, state, logFile, "/out\n");
                progress = 1;
            } else {
                progress += 1;
            }
        }
        for (const Circle &circle : layer.circles) {
            writeCircle(file, state, circle, z);
            state.areaNumber += 1;
            if (progress == 25) {
                printLayerLine(layer, state.areaNumber);
                writeProgressBlock(file, layer, state, logFile, "/out \n");
                progress = 1;
            } else {
                progress += 1;
            }
        }
        const std::string &n = layer.name;
        file.text("cm,a_").text(n).text(",area\ncm,l_").text(n).text(",line\ncm,k_").text(n)
            .text(",kp\ncmgrp,").text(n).text(",a_").text(n).text(",l_").text(n).text(",k_")
            .text(n).text("\n");
        layerCount += 1;
        z += state.options.layerOffset;
    }

    file.text("finish\n/prep7\n");
    for (const char *array : {"*dim,_ciflays,char,", "*dim,_ciflthk,,", "*dim,_cifmat,,",
                              "*dim,_cifsub,,"})
        file.text(array).integer(layerCount).text("\n");
    int i = 1;
    for (const LayerGeometry &layer : state.layerGeometry) {
        file.text("_ciflays(").integer(i).text(") = '").text(layer.name).text("'\n");
        file.text("cmsel,s,").text(layer.name).text("\n");
        file.text("aatt,").integer(i).text(",1,1\n");
        file.text("_ciflthk(").integer(i).text(") = ").general(state.options.layerOffset).text("\n");
        file.text("_cifmat(").integer(i).text(") = ").integer(i).text("\n");
        file.text("_cifsub(").integer(i).text(") = 0\n");
        i += 1;
    }
    file.text("_numciflays = ").integer(layerCount).text("\nallsel\n");
}

} // namespace cifimport
