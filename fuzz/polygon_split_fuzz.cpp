// polygon_split_fuzz.cpp --
//
//	Differential fuzz target of polygon splitting: the input is decoded
//	into one polygon outline and the placement of the call that places
//	it; the outline is cleaned once with the plain pairwise search and
//	once with the indexed one, and the run aborts when the two differ in
//	any vertex (bit for bit), its flags, the traced flag, the host calls
//	or the text printed on standard output.
//
//	The input, every value little-endian, missing bytes read as zero:
//	  byte 0   origin (low four bits) and unit (high four bits) of the
//	           grid the shape is drawn on: a grid point (i, j) is the
//	           point origin + unit * (i, j), so a few bytes give small
//	           integers, integers near 2^31, fractions, differences of
//	           1e-150 near 1e-140, or coordinates near 1e150 and beyond
//	  byte 1   scale (low four bits: the element's scale, by which the
//	           import multiplies every coordinate, up to one that
//	           overflows), mirror in x (16), mirror in y (32), a rotation
//	           (64: two 16-bit integers follow), a translation (128: two
//	           32-bit integers follow, scaled like the coordinates)
//	  then     drawing operations, one byte each (kind = byte % 9,
//	           parameter = byte / 9) and their operands, until the input
//	           or the vertex budget ends; see drawOperation.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cif_records.h"
#include "fuzz_support.h"
#include "geometry_build.h"
#include "import_state.h"
#include "layer_geometry.h"
#include "polygon_cleanup.h"
#include "recording_backend.h"

namespace {

// The pairwise search costs the square of the edge count (and splitting
// may add two thousand edges): this many vertices keep most inputs within
// a few milliseconds, and every one within a second, uninstrumented. They
// are enough for a tree of edge runs seven levels deep.
constexpr std::size_t kVertexLimit = 500;

constexpr double kOrigins[16] = {
    0.0,         1.0,     2147418112.0, -2147483648.0, 2147483647.5, 1e-140, -1e-140, 1e150,
    0.99e150,    1e-300,  0x1p52,       1e300,         0.1,          123456.789, 0x1p30, -1e150,
};
constexpr double kUnits[16] = {
    1.0,   1.0,   0.37,   0x1p-20, 1e-150, 1e-142, 1e-140,  1e148,
    1e135, 1e290, 65536.0, 1.0 / 3, 4096.0, 1e-300, 1e20,   5e-324,
};
constexpr double kScales[16] = {
    1.0,    1.0,    2.0,     0.5,    0.37,   1e-150, 1e150, 1e300,
    HUGE_VAL, 1e-300, 100.0, 1.0 / 3, 0x1p-30, 0x1p30, 1e-10, 1e10,
};
// Coordinates an operation may set directly, in place of the grid's.
constexpr double kSpecialValues[] = {
    0.0,    -0.0,          1e-150,        -1e-150,      1e-140,     1.0000000000000002e-140,
    5e-324, 2147483647.0,  -2147483648.0, 2147483648.0, 0x1p53,     0x1p53 + 2,
    1e150,  -1e150,        1.0000000000000002e150,      1e151,      1e300,
    1.7976931348623157e308, HUGE_VAL,     -HUGE_VAL,    NAN,
};
constexpr std::size_t kSpecialCount = sizeof kSpecialValues / sizeof kSpecialValues[0];

// Grid coordinates stay within this, so no step overflows.
constexpr std::int64_t kGridReach = std::int64_t{1} << 40;

// The bytes of the input, read from the front.
class Bytes {
public:
    Bytes(const uint8_t *data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    std::uint64_t unsignedOf(int count)
    {
        std::uint64_t value = 0;
        for (int i = 0; i < count; ++i) {
            std::uint64_t byte = at_ < size_ ? data_[at_] : 0;
            ++at_;
            value |= byte << (8 * i);
        }
        return value;
    }
    int byte() { return static_cast<int>(unsignedOf(1)); }
    int small() { return static_cast<std::int8_t>(unsignedOf(1)); }
    int medium() { return static_cast<std::int16_t>(unsignedOf(2)); }
    std::int32_t large() { return static_cast<std::int32_t>(unsignedOf(4)); }
    double raw()
    {
        std::uint64_t bits = unsignedOf(8);
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

private:
    const uint8_t *data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// A vertex as drawn: a grid point, each coordinate possibly set directly.
struct Drawn {
    std::int64_t i = 0, j = 0;
    bool fixedX = false, fixedY = false;
    double x = 0, y = 0;
};

class Drawing {
public:
    std::vector<Drawn> vertices;

    bool full() const { return vertices.size() >= kVertexLimit; }
    Drawn last() const { return vertices.empty() ? Drawn{} : vertices.back(); }

    void add(Drawn v)
    {
        if (!full()) vertices.push_back(v);
    }
    // v moved on the grid; a coordinate set directly stays.
    void addMoved(Drawn v, std::int64_t di, std::int64_t dj)
    {
        v.i = clampGrid(v.i + di);
        v.j = clampGrid(v.j + dj);
        add(v);
    }
    void addGrid(std::int64_t i, std::int64_t j) { addMoved(Drawn{}, i, j); }
    void step(std::int64_t di, std::int64_t dj)
    {
        Drawn v = last();
        addGrid(v.i + di, v.j + dj);
    }

private:
    static std::int64_t clampGrid(std::int64_t v)
    {
        return v < -kGridReach ? -kGridReach : v > kGridReach ? kGridReach : v;
    }
};

// spikes --
//   count corners around the last vertex whose distance swings from corner
//   to corner by up to the whole radius (seeded), as in a spiky outline.
void spikes(Drawing &drawing, int count, std::int64_t radius, std::uint32_t seed)
{
    Drawn centre = drawing.last();
    double swing = (seed & 0xff) / 255.0;
    for (int k = 0; k < count && !drawing.full(); ++k) {
        seed = seed * 1664525u + 1013904223u;
        double angle = 6.283185307179586 * k / count;
        double r = static_cast<double>(radius) * (1 - swing * (seed >> 8) * 0x1p-24);
        drawing.addGrid(centre.i + std::llround(r * std::cos(angle)),
                        centre.j + std::llround(r * std::sin(angle)));
    }
}

// drawOperation --
//   Reads one operation and draws it:
//   0 a grid point: two 16-bit coordinates;
//   1 a step: two 8-bit differences, times 2^(parameter % 32);
//   2 the last vertex again, parameter + 1 times (edges of no length);
//   3 a collinear run of parameter + 2 steps by two 8-bit differences;
//   4 a hairpin of near-parallel long edges: out by 2^(parameter % 32)
//     times two 8-bit differences, aside by two more, back to the start
//     off by two more;
//   5 copies of the last parameter + 1 vertices: a byte gives how many
//     times, two 8-bit differences how far each copy is moved, a byte
//     whether every other copy runs backward (combs and parallel lines);
//   6 the last vertex with coordinates from the special values: a byte
//     for x, one for y (beyond the table: keep the coordinate);
//   7 a vertex of two raw doubles;
//   8 spikes: a byte gives 4 x (byte + 1) corners, then the seed byte,
//     around the last vertex at radius 2^(parameter % 32).
void drawOperation(Bytes &bytes, Drawing &drawing)
{
    int op = bytes.byte();
    int parameter = op / 9;
    switch (op % 9) {
    case 0: {
        int i = bytes.medium();
        drawing.addGrid(i, bytes.medium());
        break;
    }
    case 1: {
        std::int64_t times = std::int64_t{1} << (parameter % 32);
        std::int64_t di = bytes.small(), dj = bytes.small();
        drawing.step(di * times, dj * times);
        break;
    }
    case 2:
        for (int k = 0; k <= parameter; ++k) {
            drawing.add(drawing.last());
        }
        break;
    case 3: {
        int di = bytes.small(), dj = bytes.small();
        for (int k = 0; k < parameter + 2; ++k) {
            drawing.step(di, dj);
        }
        break;
    }
    case 4: {
        Drawn start = drawing.last();
        std::int64_t length = std::int64_t{1} << (parameter % 32);
        std::int64_t di = bytes.small(), dj = bytes.small();
        drawing.step(di * length, dj * length);
        int si = bytes.small(), sj = bytes.small();
        drawing.step(si, sj);
        int bi = bytes.small(), bj = bytes.small();
        drawing.addGrid(start.i + bi, start.j + bj);
        break;
    }
    case 5: {
        std::size_t run = std::min<std::size_t>(parameter + 1, drawing.vertices.size());
        int times = bytes.byte();
        int di = bytes.small(), dj = bytes.small();
        bool alternate = bytes.byte() & 1;
        std::vector<Drawn> pattern(drawing.vertices.end() - run, drawing.vertices.end());
        for (int t = 1; t <= times && !drawing.full(); ++t) {
            for (std::size_t k = 0; k < run; ++k) {
                drawing.addMoved(pattern[alternate && t % 2 == 1 ? run - 1 - k : k],
                                 std::int64_t{di} * t, std::int64_t{dj} * t);
            }
        }
        break;
    }
    case 6: {
        Drawn v = drawing.last();
        std::size_t ix = static_cast<std::size_t>(bytes.byte());
        std::size_t iy = static_cast<std::size_t>(bytes.byte());
        if (ix < kSpecialCount) {
            v.fixedX = true;
            v.x = kSpecialValues[ix];
        }
        if (iy < kSpecialCount) {
            v.fixedY = true;
            v.y = kSpecialValues[iy];
        }
        drawing.add(v);
        break;
    }
    case 7: {
        Drawn v = drawing.last();
        v.fixedX = v.fixedY = true;
        v.x = bytes.raw();
        v.y = bytes.raw();
        drawing.add(v);
        break;
    }
    default: {
        int count = 4 * (bytes.byte() + 1);
        std::uint32_t seed = static_cast<std::uint32_t>(bytes.byte()) * 2654435761u;
        spikes(drawing, count, std::int64_t{1} << (parameter % 32), seed);
        break;
    }
    }
}

// placedOutline --
//   The outline the import would clean: the drawn vertices on the grid,
//   times the element's scale, under the call's placement (built and
//   applied by the import's own functions).
cifimport::Outline placedOutline(Bytes &bytes)
{
    int grid = bytes.byte();
    int placement = bytes.byte();
    double origin = kOrigins[grid & 15];
    double unit = kUnits[grid >> 4];
    double scale = kScales[placement & 15];
    cifimport::Transform call;
    if (placement & 16) cifimport::mirrorX(call);
    if (placement & 32) cifimport::mirrorY(call);
    if (placement & 64) {
        int a = bytes.medium();
        cifimport::rotate(call, a, bytes.medium());
    }
    if (placement & 128) {
        std::int32_t x = bytes.large();
        cifimport::translate(call, x, bytes.large());
        call.m[6] *= scale;
        call.m[7] *= scale;
    }
    Drawing drawing;
    while (!bytes.empty() && !drawing.full()) {
        drawOperation(bytes, drawing);
    }

    cifimport::Outline outline;
    for (const Drawn &d : drawing.vertices) {
        cifimport::OutlineVertex v;
        v.x = (d.fixedX ? d.x : origin + unit * static_cast<double>(d.i)) * scale;
        v.y = (d.fixedY ? d.y : origin + unit * static_cast<double>(d.j)) * scale;
        outline.vertices.push_back(v);
    }
    std::vector<cifimport::Transform> &placements = cifimport::importState().placements;
    placements.assign(1, cifimport::Transform{});
    cifimport::pushPlacement(call);
    cifimport::placeVertices(outline.vertices);
    outline.mirrored = cifimport::placementMirrors();
    placements.clear();
    return outline;
}

// What one clean-up gave and said.
struct Cleaned {
    cifimport::Outline outline;
    std::vector<velhost::RecordingBackend::Call> calls;
    std::string printed;
};

Cleaned cleanedBy(const cifimport::Outline &placed, cifimport::SplitSearch search,
                  velhost::RecordingBackend &host)
{
    Cleaned result{placed, {}, {}};
    host.clear();
    velfuzz::startOutputCapture();
    cifimport::cleanPolygon(result.outline, search);
    result.printed = velfuzz::capturedOutput();
    result.calls = host.calls;
    return result;
}

bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// firstDifference --
//   What differs between the two clean-ups, or null when nothing does.
const char *firstDifference(const Cleaned &plain, const Cleaned &indexed)
{
    const std::vector<cifimport::OutlineVertex> &p = plain.outline.vertices;
    const std::vector<cifimport::OutlineVertex> &q = indexed.outline.vertices;
    if (p.size() != q.size()) return "vertex count";
    for (std::size_t k = 0; k < p.size(); ++k) {
        if (!sameBits(p[k].x, q[k].x) || !sameBits(p[k].y, q[k].y)) return "vertex coordinates";
        if (p[k].loopStart != q[k].loopStart || p[k].inside != q[k].inside
            || p[k].arcStart != q[k].arcStart) {
            return "vertex flags";
        }
    }
    if (plain.outline.traced != indexed.outline.traced) return "traced flag";
    if (plain.calls.size() != indexed.calls.size()) return "host call count";
    for (std::size_t k = 0; k < plain.calls.size(); ++k) {
        if (plain.calls[k].function != indexed.calls[k].function
            || plain.calls[k].args != indexed.calls[k].args) {
            return "host calls";
        }
    }
    if (plain.printed != indexed.printed) return "printed text";
    return nullptr;
}

// printOutline --
//   Writes the outline's vertices to the stream, one exact pair a line.
void printOutline(std::FILE *stream, const cifimport::Outline &outline)
{
    std::fprintf(stream, "placed outline, %zu vertices:\n", outline.vertices.size());
    for (const cifimport::OutlineVertex &v : outline.vertices) {
        std::fprintf(stream, "  {%a, %a},\n", v.x, v.y);
    }
}

// reportDifference --
//   Describes the polygon and the difference on standard error and aborts.
[[noreturn]] void reportDifference(const char *what, const cifimport::Outline &placed,
                                   const Cleaned &plain, const Cleaned &indexed)
{
    std::fprintf(stderr, "polygon_split: the searches differ in the %s\n", what);
    printOutline(stderr, placed);
    for (const Cleaned *c : {&plain, &indexed}) {
        std::fprintf(stderr, "%s: %zu vertices, traced %d, %zu host calls, printed \"%s\"\n",
                     c == &plain ? "every pair" : "box index", c->outline.vertices.size(),
                     c->outline.traced, c->calls.size(), c->printed.c_str());
    }
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    velfuzz::enterScratchDirectory();
    static velhost::RecordingBackend host;
    Bytes bytes(data, size);
    cifimport::Outline placed = placedOutline(bytes);
    // The import cleans no polygon of fewer than three points.
    if (placed.vertices.size() < 3) return 0;
    // VELKOR_FUZZ_OUTPUT shows what an input decodes to.
    static const bool showOutline = std::getenv("VELKOR_FUZZ_OUTPUT") != nullptr;
    if (showOutline) printOutline(stdout, placed);
    Cleaned plain = cleanedBy(placed, cifimport::SplitSearch::everyPair, host);
    Cleaned indexed = cleanedBy(placed, cifimport::SplitSearch::boxIndex, host);
    if (const char *what = firstDifference(plain, indexed)) {
        reportDifference(what, placed, plain, indexed);
    }
    host.clear();
    return 0;
}
