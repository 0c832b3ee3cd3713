// geometry_model.cpp --
//
//	The simulated host's solid model: entities kept sorted by number,
//	their pools, selection, deletion, moves, renumbering and area
//	measurement. Components and groups are in geometry_components.cpp,
//	the *get items in geometry_items.cpp.

#include "geometry_model.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <new>

#include "platform.h"
#include "text_util.h"

namespace velsim {

namespace {

// findNumber --
//   The entity of that number in a vector sorted by number, or end().
template <class Vector>
auto findNumber(Vector &entities, int number)
{
    // Relies on the ascending order that insertPosition keeps. Vector may be const or not, and the
    // iterator returned follows it.
    auto it = std::lower_bound(entities.begin(), entities.end(), number,
                               [](const auto &e, int n) { return e.number < n; });
    // lower_bound gives the first entity not below the number, so a gap has to be told from a hit:
    // looking for 4 among 1, 3, 5 stops at 5, and end() is returned.
    if (it != entities.end() && it->number != number)
        return entities.end();
    return it;
}

// findConst --
//   A file numbers its entities in order from the first, so the entity of a
//   number is usually at its offset from the first number: looked up by
//   index, with the search when it is not there.
template <class T>
const T *findConst(const std::vector<T> &entities, int number)
{
    if (!entities.empty()) {
        // Subtracted in 64 bits, since the difference of two ints can overflow. With entities 1,
        // 2, 3, 5, number 3 gives index 2 and is found directly; number 5 gives index 4, past the
        // end, and goes to the search.
        long long index = static_cast<long long>(number) - entities.front().number;
        if (index >= 0 && index < static_cast<long long>(entities.size()) &&
            entities[static_cast<size_t>(index)].number == number)
            return &entities[static_cast<size_t>(index)];
    }
    auto it = findNumber(entities, number);
    // The pointer is into the vector itself, so adding or erasing entities of that kind makes it
    // invalid.
    return it == entities.end() ? nullptr : &*it;
}

// insertPosition --
//   Where an entity of that number goes; false when the number is in use.
template <class T>
bool insertPosition(std::vector<T> &entities, int number, size_t &position)
{
    if (entities.empty() || entities.back().number < number) {
        position = entities.size();   // files number in order: the usual case
        return true;
    }
    // Reached when the number is at or below the last one, so lower_bound cannot return end() and
    // the dereference below is valid.
    auto it = std::lower_bound(entities.begin(), entities.end(), number,
                               [](const T &e, int n) { return e.number < n; });
    // Given as an index, not an iterator, because the callers run roomFor before they insert, and
    // that may replace the storage.
    position = static_cast<size_t>(it - entities.begin());
    return it->number != number;
}

// roomFor --
//   Makes room for `more` entries at the end. A file adds millions, so the
//   capacity grows fourfold rather than twofold (a third as much is copied
//   on the way, into a third as many fresh pages; the capacity not used yet
//   is address space, not memory), and a large block is backed by large
//   pages where the system can: most of the time spent reading a
//   million-box file went to page faults.
template <class T>
void roomFor(std::vector<T> &entries, size_t more)
{
    // An empty vector first gets 1024 entries, then 4096, 16384 and so on. For the curve pool's
    // 8-byte doubles, single additions reach the 4 MiB limit at a capacity of 1048576.
    constexpr size_t kGrowth = 4, kFirstCapacity = 1024, kLargeBlock = size_t{4} << 20;
    if (entries.capacity() - entries.size() >= more)
        return;
    // The new block is advised before the entries are copied into it, so
    // that the copy too lands on large pages.
    std::vector<T> grown;
    // The size needed is one of the candidates because a single request can exceed four times the
    // capacity.
    grown.reserve(std::max({entries.size() + more, entries.capacity() * kGrowth, kFirstCapacity}));
    if (grown.capacity() * sizeof(T) >= kLargeBlock)
        platform::adviseLargePages(grown.data(), grown.capacity() * sizeof(T));
    // Copied, not moved, which costs nothing extra for the plain structs and numbers held here.
    // Pointers, iterators and spans into the old block are invalid after the swap.
    grown.insert(grown.end(), entries.begin(), entries.end());
    entries.swap(grown);
}

bool contains(const std::vector<int> &sorted, int number)
{
    // The list must be ascending; callers pass it through sortedUnique first.
    return std::binary_search(sorted.begin(), sorted.end(), number);
}


template <class T>
void applySelection(std::vector<T> &entities, GeometryModel::SelectMode mode,
                    const std::vector<int> &numbers, bool all)
{
    using Mode = GeometryModel::SelectMode;
    // Both lists ascend: one walk along the two.
    auto next = numbers.begin();
    // `next` moves forward alone, so the walk takes time in proportion to the two lengths added.
    // Entities 1, 3, 5 with numbers 2, 3, 8: 2 is skipped as undefined, 3 is named, and 8 is never
    // reached by an entity.
    for (T &e : entities) {
        while (next != numbers.end() && *next < e.number) ++next;
        bool named = all || (next != numbers.end() && *next == e.number);
        switch (mode) {
        // Replaces the selection: an entity that is not named is deselected, so an empty list
        // without `all` clears the kind.
        case Mode::Select: e.selected = named; break;
        case Mode::Reselect: e.selected = e.selected && named; break;
        case Mode::Also: e.selected = e.selected || named; break;
        case Mode::Unselect: e.selected = e.selected && !named; break;
        case Mode::All: e.selected = true; break;
        case Mode::None: e.selected = false; break;
        case Mode::Invert: e.selected = !e.selected; break;
        }
    }
}

template <class T>
std::vector<int> selectedNumbers(const std::vector<T> &entities)
{
    // Ascending without a sort, since the entities are; select can then walk such a list without
    // copying it.
    std::vector<int> numbers;
    // Counted first: a layer's component holds millions.
    numbers.reserve(static_cast<size_t>(
        std::count_if(entities.begin(), entities.end(), [](const T &e) { return e.selected; })));
    for (const T &e : entities)
        if (e.selected)
            numbers.push_back(e.number);
    return numbers;
}

template <class T>
std::vector<int> rangeNumbers(const std::vector<T> &entities, int first, int last, int step)
{
    std::vector<int> numbers;
    // A step below 1 is refused here, which also keeps the remainder below from dividing by zero.
    if (step < 1 || last < first)
        return numbers;
    auto it = std::lower_bound(entities.begin(), entities.end(), first,
                               [](const T &e, int n) { return e.number < n; });
    // Steps are counted from `first`, whether or not that number is defined. With first 3, last
    // 10, step 3 and entities 4, 5, 6, 9, the result is 6, 9. The 64-bit difference avoids
    // overflow for a very low `first`.
    for (; it != entities.end() && it->number <= last; ++it)
        if ((static_cast<long long>(it->number) - first) % step == 0)
            numbers.push_back(it->number);
    return numbers;
}

// eraseMarked --
//   Removes the entities whose index is marked; false when none was.
template <class T>
bool eraseMarked(std::vector<T> &entities, const std::vector<char> &marked)
{
    // Survivors slide down in place, so their order is kept and the vector stays sorted. `marked`
    // must have one entry per entity. With entities 1, 2, 3 and 2 marked, 3 is copied to index 1
    // and the size becomes 2.
    size_t out = 0;
    for (size_t i = 0; i < entities.size(); ++i)
        if (!marked[i])
            entities[out++] = entities[i];
    // Compared before the resize, which would make the two equal.
    bool removed = out != entities.size();
    entities.resize(out);
    return removed;
}


} // namespace

bool entityKind(const std::string &word, EntityType &type)
{
    static const struct {
        const char *word;
        EntityType type;
    } kinds[] = {{"KP", EntityType::Keypoint}, {"LINE", EntityType::Line}, {"AREA", EntityType::Area}};
    for (const auto &kind : kinds) {
        // The whole word has to match; `type` is left as it was when none does.
        if (equalsNoCase(word, kind.word)) {
            type = kind.type;
            return true;
        }
    }
    return false;
}

bool isArc(const Curve &curve)
{
    // The weights are not examined: a curve of this shape is treated as circular from its control
    // polygon alone.
    return curve.degree == 2 && curve.controlCount == 3 && curve.rational;
}

// strictlyAscending --
//   True when each number is above the one before it.
static bool strictlyAscending(const std::vector<int> &numbers)
{
    // greater_equal also catches equal neighbours, so 3, 3, 5 counts as not ascending and
    // sortedUnique removes the repeat. Lists of no or one number pass.
    return std::adjacent_find(numbers.begin(), numbers.end(), std::greater_equal<int>()) == numbers.end();
}

// Lists already ascending (components) are taken as they are.
std::vector<int> sortedUnique(std::vector<int> numbers)
{
    if (strictlyAscending(numbers))
        return numbers;
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}


bool arcGeometry(const Point3 &start, const Point3 &corner, const Point3 &end, ArcGeometry &arc)
{
    // The angle between the chord and the tangent at the start is half the
    // arc's sweep; the corner lies on the side the arc bulges to.
    double cx = end.x - start.x, cy = end.y - start.y;
    // z plays no part: the arc is taken in its projection on the xy plane.
    double tx = corner.x - start.x, ty = corner.y - start.y;
    double cross = cx * ty - cy * tx;
    double dot = cx * tx + cy * ty;
    double chord = std::sqrt(cx * cx + cy * cy);
    // atan2 with the absolute cross product gives an angle from 0 to pi, so sweeps beyond half a
    // circle are covered. For S (1,0), P (1,1), E (0,1), cross is -1 and dot is 1, hence half is
    // pi/4.
    double half = std::atan2(std::fabs(cross), dot);
    // A zero chord or a corner in line with it has no circle to compute, and would lead to a
    // division by zero below. The negated comparison also turns away NaN.
    if (chord == 0 || cross == 0 || !(half > 0))
        return false;
    double sinHalf = std::sin(half);
    // A chord is 2 r sin(half sweep). In the quarter circle from (1,0) to (0,1) the chord is
    // 1.4142 and the sine 0.7071, so the radius is 1.
    arc.radius = chord * 0.5 / sinHalf;
    double sweep = half * 2;
    // Circular sector less the triangle under the chord. For that quarter circle it is 0.5 *
    // (1.5708 - 1), about 0.2854. Past half a circle the sine is negative and the triangle is
    // added instead.
    arc.segment = arc.radius * arc.radius * 0.5 * (sweep - std::sin(sweep));
    // A negative cross product puts the corner to the right of the chord, so the arc bulges right
    // and turns left on its way to the end.
    arc.counterclockwise = cross < 0;
    arc.large = half > std::acos(0.0);   // a sweep beyond half a circle
    return true;
}

// ---- Lookup and pools ----

const Keypoint *GeometryModel::findKeypoint(int number) const { return findConst(keypoints_, number); }
const Curve *GeometryModel::findCurve(int number) const { return findConst(curves_, number); }
const Area *GeometryModel::findArea(int number) const { return findConst(areas_, number); }

// The same lookups for changing the entity found.
Keypoint *GeometryModel::keypointAt(int number) { return const_cast<Keypoint *>(findKeypoint(number)); }
Area *GeometryModel::areaAt(int number) { return const_cast<Area *>(findArea(number)); }

static size_t knotCount(const Curve &curve)
{
    // A plain line has 2 + 1 + 1 = 4 knots, a quadratic arc 3 + 2 + 1 = 6.
    return static_cast<size_t>(curve.controlCount) + static_cast<size_t>(curve.degree) + 1;
}

static size_t valueCount(const Curve &curve)
{
    // Doubles a curve takes in the pool. A plain line needs 4 + 6 = 10, a rational quadratic arc 6
    // + 9 + 3 = 18. addCurve demands exactly this many values, and compactPools copies by it.
    size_t n = static_cast<size_t>(curve.controlCount);
    return knotCount(curve) + n * 3 + (curve.rational ? n : 0);
}

namespace {

const double kPlainLineKnots[] = {0.0, 0.0, 1.0, 1.0};

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool samePoint(const double *values, const Point3 &p)
{
    return sameBits(values[0], p.x) && sameBits(values[1], p.y) && sameBits(values[2], p.z);
}

} // namespace

std::span<const double> GeometryModel::knots(const Curve &curve) const
{
    // The marker is not an index and has to be tested before the pool is addressed. The shared
    // array can be returned for each plain line because their knots are the same; other spans hold
    // until the pool grows or is compacted.
    if (curve.values == Curve::kPlainLine)
        return kPlainLineKnots;
    return {curvePool_.data() + curve.values, knotCount(curve)};
}

Point3 GeometryModel::controlPoint(const Curve &curve, int i) const
{
    // No null check is needed: addCurve refuses a line whose keypoints are undefined, and
    // deleteKeypoints keeps those a curve uses. `i` is 0 or 1 here. The point follows the keypoint
    // if that is moved.
    if (curve.values == Curve::kPlainLine)
        return findKeypoint(i == 0 ? curve.kp1 : curve.kp2)->at;
    // Control points start after the knots, three doubles apart: point 2 of an arc is at values +
    // 6 + 6.
    const double *p = curvePool_.data() + curve.values + knotCount(curve) + static_cast<size_t>(i) * 3;
    return {p[0], p[1], p[2]};
}

void GeometryModel::storePlainLines()
{
    for (Curve &c : curves_) {
        if (c.values != Curve::kPlainLine)
            continue;
        // Read before `values` changes, because controlPoint looks at the keypoints just while the
        // marker is in place.
        Point3 a = controlPoint(c, 0), b = controlPoint(c, 1);
        // Past what a pool index holds the command fails as out of memory.
        if (curvePool_.size() + 10 >= Curve::kPlainLine)
            throw std::bad_alloc();
        // Once stored, the line keeps its own copy of its ends and no longer follows its
        // keypoints, so whatever moves one must move the other.
        c.values = static_cast<std::uint32_t>(curvePool_.size());
        curvePool_.insert(curvePool_.end(), std::begin(kPlainLineKnots), std::end(kPlainLineKnots));
        curvePool_.insert(curvePool_.end(), {a.x, a.y, a.z, b.x, b.y, b.z});
    }
}

std::span<const double> GeometryModel::weights(const Curve &curve) const
{
    // Tested first, so a plain line, which is not rational, does not reach the pool arithmetic
    // with its marker value.
    if (!curve.rational)
        return {};
    size_t n = static_cast<size_t>(curve.controlCount);
    return {curvePool_.data() + curve.values + knotCount(curve) + n * 3, n};
}

std::vector<AreaLoop> GeometryModel::loops(const Area &area) const
{
    std::vector<AreaLoop> result;
    size_t at = area.loopData;
    for (int i = 0; i < area.loopCount; ++i) {
        AreaLoop loop;
        loop.inside = loopPool_[at] != 0;
        // In a table 0, 4, 11, 12, 13, 14, 1, 4, 21, ... the first loop has count 4 and curves at
        // offsets 2 to 5; the next starts at offset 6 and is a hole.
        size_t count = static_cast<size_t>(loopPool_[at + 1]);
        // A view into the loop pool, not a copy: it must be used before the pool grows or is
        // compacted.
        loop.curves = {loopPool_.data() + at + 2, count};
        at += 2 + count;
        result.push_back(loop);
    }
    return result;
}

std::array<Point3, 4> GeometryModel::corners(const Area &area) const
{
    if (area.surface != Area::kBoxSurface)
        return {surfacePool_[area.surface], surfacePool_[area.surface + 1], surfacePool_[area.surface + 2],
                surfacePool_[area.surface + 3]};
    const std::array<double, 5> &b = area.box;
    // Row by row, not around the edge: (X0,Y0), (X1,Y0), (X0,Y1), (X1,Y1). addArea tests and
    // stores corners in the same order.
    return {Point3{b[0], b[2], b[4]}, Point3{b[1], b[2], b[4]}, Point3{b[0], b[3], b[4]}, Point3{b[1], b[3], b[4]}};
}

void GeometryModel::compactPools()
{
    // Built beside the old pool, which has to stay intact until the last entity has copied its
    // values out. Afterwards the pool follows the order of the entity numbers, and spans taken
    // earlier from knots, weights or loops are invalid.
    std::vector<double> curvePool;
    curvePool.reserve(curvePool_.size());
    for (Curve &c : curves_) {
        if (c.values == Curve::kPlainLine)
            continue;
        size_t n = valueCount(c);
        // The old offset is saved before `values` is overwritten with the new one; the copy below
        // still needs it.
        size_t from = c.values;
        c.values = static_cast<std::uint32_t>(curvePool.size());
        curvePool.insert(curvePool.end(), curvePool_.begin() + from, curvePool_.begin() + from + n);
    }
    curvePool_.swap(curvePool);

    std::vector<int> loopPool;
    loopPool.reserve(loopPool_.size());
    for (Area &a : areas_) {
        size_t from = a.loopData, at = from;
        // A loop table has no stored length, so its end is found by stepping over the loops, two
        // entries plus the curve count for each.
        for (int i = 0; i < a.loopCount; ++i)
            at += 2 + static_cast<size_t>(loopPool_[at + 1]);
        a.loopData = static_cast<std::uint32_t>(loopPool.size());
        loopPool.insert(loopPool.end(), loopPool_.begin() + from, loopPool_.begin() + at);
    }
    loopPool_.swap(loopPool);

    std::vector<Point3> surfacePool;
    for (Area &a : areas_) {
        if (a.surface == Area::kBoxSurface)
            continue;
        size_t from = a.surface;
        a.surface = static_cast<std::uint32_t>(surfacePool.size());
        surfacePool.insert(surfacePool.end(), surfacePool_.begin() + static_cast<std::ptrdiff_t>(from),
                           surfacePool_.begin() + static_cast<std::ptrdiff_t>(from + 4));
    }
    surfacePool_.swap(surfacePool);
}

// ---- Adding entities ----

bool GeometryModel::addKeypoint(const Keypoint &keypoint, std::string &error)
{
    size_t position;
    if (keypoint.number < 1 || keypoint.number > kMaxNumber) {
        error = "keypoint number " + std::to_string(keypoint.number) + " is out of range";
        return false;
    }
    // The last check that can refuse the keypoint; the model is changed after it.
    if (!insertPosition(keypoints_, keypoint.number, position)) {
        error = "keypoint " + std::to_string(keypoint.number) + " is already defined";
        return false;
    }
    roomFor(keypoints_, 1);
    keypoints_.insert(keypoints_.begin() + static_cast<std::ptrdiff_t>(position), keypoint);
    return true;
}

bool GeometryModel::addCurve(const Curve &curve, std::span<const double> values, std::string &error)
{
    size_t position;
    if (curve.number < 1 || curve.number > kMaxNumber) {
        error = "line number " + std::to_string(curve.number) + " is out of range";
        return false;
    }
    // Also guards the comparisons further down, which read ten values for a degree 1 curve with
    // two control points.
    if (curve.degree < 1 || curve.controlCount < curve.degree + 1 || values.size() != valueCount(curve)) {
        error = "line " + std::to_string(curve.number) + " has inconsistent NURBS data";
        return false;
    }
    // Makes sure that both ends exist, which the comparison below and later controlPoint calls on
    // a plain line rely on.
    for (int kp : {curve.kp1, curve.kp2}) {
        if (!findKeypoint(kp)) {
            error = "line " + std::to_string(curve.number) + " names keypoint " +
                    std::to_string(kp) + ", which is not defined";
            return false;
        }
    }
    if (!insertPosition(curves_, curve.number, position)) {
        error = "line " + std::to_string(curve.number) + " is already defined";
        return false;
    }
    Curve added = curve;
    // Anything but an exact match goes to the pool. A line from (0,0,0) to (5,0,0) with knots 0 0
    // 2 2, for instance, is straight but would read back with other knots.
    bool plain = curve.degree == 1 && curve.controlCount == 2 && !curve.rational &&
                 std::equal(values.begin(), values.begin() + 4, std::begin(kPlainLineKnots), sameBits) &&
                 samePoint(values.data() + 4, findKeypoint(curve.kp1)->at) &&
                 samePoint(values.data() + 7, findKeypoint(curve.kp2)->at);
    if (plain) {
        added.values = Curve::kPlainLine;
    } else {
        // The sum is kept below the marker, so that no offset equals kPlainLine or is cut off in
        // 32 bits.
        if (curvePool_.size() + values.size() >= Curve::kPlainLine) {
            error = "line " + std::to_string(curve.number) + " does not fit: the model holds too many curve values";
            return false;
        }
        added.values = static_cast<std::uint32_t>(curvePool_.size());
        roomFor(curvePool_, values.size());
        curvePool_.insert(curvePool_.end(), values.begin(), values.end());
    }
    roomFor(curves_, 1);
    curves_.insert(curves_.begin() + static_cast<std::ptrdiff_t>(position), added);
    return true;
}

bool GeometryModel::walkLoop(std::span<const int> curveNumbers, std::vector<LoopStep> &steps) const
{
    steps.clear();
    for (int n : curveNumbers) {
        const Curve *c = findCurve(n);
        if (!c)
            return false;
        // The steps point into curves_, so they are valid until a curve is added or deleted.
        steps.push_back({c, false});
    }
    if (steps.empty())
        return false;
    // A lone curve closes when it starts and ends at the same keypoint.
    if (steps.size() == 1)
        return steps[0].curve->kp1 == steps[0].curve->kp2;
    // The first curve runs towards the keypoint it shares with the second.
    const Curve *first = steps[0].curve, *second = steps[1].curve;
    int start, end;
    // With curves 1-2, 3-2, 3-1 the first shares keypoint 2 at its kp2, so start is 1 and end is
    // 2. The second is then reversed, taking end to 3, and the third brings it back to 1: closed.
    if (first->kp2 == second->kp1 || first->kp2 == second->kp2) {
        start = first->kp1;
        end = first->kp2;
    } else if (first->kp1 == second->kp1 || first->kp1 == second->kp2) {
        start = first->kp2;
        end = first->kp1;
        steps[0].reversed = true;
    } else {
        return false;
    }
    for (size_t i = 1; i < steps.size(); ++i) {
        const Curve *c = steps[i].curve;
        if (c->kp1 == end) {
            end = c->kp2;
        } else if (c->kp2 == end) {
            end = c->kp1;
            steps[i].reversed = true;
        } else {
            return false;
        }
    }
    // The joins alone leave an open chain; the walk also has to return to where it began.
    return end == start;
}

bool GeometryModel::addArea(const Area &area, const std::array<Point3, 4> &corners, std::span<const int> loopTable,
                            std::string &error)
{
    // The names are made only for a message: a file holds millions of areas.
    auto name = [&] { return "area " + std::to_string(area.number); };
    auto loopName = [&](int i) { return name() + " loop " + std::to_string(i + 1); };
    size_t position;
    if (area.number < 1 || area.number > kMaxNumber) {
        error = "area number " + std::to_string(area.number) + " is out of range";
        return false;
    }
    if (area.loopCount < 1) {
        error = name() + " has no loops";
        return false;
    }
    static std::vector<LoopStep> steps;   // reused from area to area
    size_t at = 0;
    for (int i = 0; i < area.loopCount; ++i) {
        // The order of the tests matters: the count is read once its place is known to lie in the
        // table, and used as a size once it is known not to be negative.
        if (at + 2 > loopTable.size() || loopTable[at + 1] < 0 ||
            at + 2 + static_cast<size_t>(loopTable[at + 1]) > loopTable.size()) {
            error = name() + " has an incomplete loop table";
            return false;
        }
        std::span<const int> curves = loopTable.subspan(at + 2, static_cast<size_t>(loopTable[at + 1]));
        if (curves.empty()) {
            error = loopName(i) + " has no lines";
            return false;
        }
        for (int n : curves) {
            // walkLoop would refuse an undefined line too, but without telling which; this check
            // lets the message name it.
            if (!findCurve(n)) {
                error = loopName(i) + " names line " + std::to_string(n) + ", which is not defined";
                return false;
            }
        }
        if (!walkLoop(curves, steps)) {
            error = loopName(i) + " does not close: its lines do not join end to end";
            return false;
        }
        at += 2 + curves.size();
    }
    // Catches entries left over after the last loop. The table 0, 4, 1, 2, 3, 4 with one loop ends
    // at 6, its size.
    if (at != loopTable.size()) {
        error = name() + " has an inconsistent loop table";
        return false;
    }
    if (!insertPosition(areas_, area.number, position)) {
        error = name() + " is already defined";
        return false;
    }
    // Both offsets are 32 bits wide. Tested before either pool is touched, so a refusal leaves no
    // stray entries behind.
    if (loopPool_.size() + loopTable.size() >= Area::kBoxSurface || surfacePool_.size() + 4 >= Area::kBoxSurface) {
        error = name() + " does not fit: the model holds too many loops or surfaces";
        return false;
    }
    Area added = area;
    added.loopData = static_cast<std::uint32_t>(loopPool_.size());
    roomFor(loopPool_, loopTable.size());
    loopPool_.insert(loopPool_.end(), loopTable.begin(), loopTable.end());
    // A patch over a box at one height keeps five numbers, bit for bit.
    const Point3 &c0 = corners[0], &c1 = corners[1], &c2 = corners[2], &c3 = corners[3];
    // Corners (0,0,5), (10,0,5), (0,4,5), (10,4,5) pass and are kept as 0, 10, 0, 4, 5. X0 need
    // not be below X1, since corners() gives the values back in the same places.
    bool box = sameBits(c1.y, c0.y) && sameBits(c2.x, c0.x) && sameBits(c3.x, c1.x) && sameBits(c3.y, c2.y) &&
               sameBits(c1.z, c0.z) && sameBits(c2.z, c0.z) && sameBits(c3.z, c0.z);
    if (box) {
        added.surface = Area::kBoxSurface;
        added.box = {c0.x, c1.x, c0.y, c2.y, c0.z};
    } else {
        added.surface = static_cast<std::uint32_t>(surfacePool_.size());
        roomFor(surfacePool_, corners.size());
        surfacePool_.insert(surfacePool_.end(), corners.begin(), corners.end());
    }
    roomFor(areas_, 1);
    areas_.insert(areas_.begin() + static_cast<std::ptrdiff_t>(position), added);
    return true;
}

// ---- Measuring ----

double GeometryModel::loopArea(const std::vector<LoopStep> &steps) const
{
    // Twice the signed area of the polygon of curve ends and control
    // polygons, plus the circular segment each arc adds or cuts.
    double twice = 0, segments = 0;
    for (const LoopStep &step : steps) {
        const Curve &c = *step.curve;
        int n = c.controlCount;
        // Hides the direction: for a reversed step point 0 is the curve's last control point, so
        // consecutive steps join end to end.
        auto point = [&](int i) { return controlPoint(c, step.reversed ? n - 1 - i : i); };
        if (isArc(c)) {
            Point3 s = point(0), p = point(1), e = point(2);
            // The chord takes the arc's place in the polygon. In a quarter disc of radius 1 about
            // the origin, the two straight sides add 0 and the chord 1, so half of it plus the
            // segment 0.2854 gives 0.7854, pi/4.
            twice += s.x * e.y - e.x * s.y;
            ArcGeometry arc;
            if (arcGeometry(s, p, e, arc))
                segments += arc.counterclockwise ? arc.segment : -arc.segment;
            continue;
        }
        for (int i = 0; i + 1 < n; ++i) {
            Point3 a = point(i), b = point(i + 1);
            // Exact for straight curves; another curve of higher degree is measured by its control
            // polygon.
            twice += a.x * b.y - b.x * a.y;
        }
    }
    return twice * 0.5 + segments;
}

double GeometryModel::areaOf(int number) const
{
    const Area *area = findArea(number);
    if (!area)
        return 0;
    double total = 0;
    std::vector<LoopStep> steps;
    for (const AreaLoop &loop : loops(*area)) {
        if (!walkLoop(loop.curves, steps))
            continue;
        // The direction in which a loop was written does not matter: its size is taken unsigned,
        // and the inside flag decides whether it is added or taken off.
        double a = std::fabs(loopArea(steps));
        total += loop.inside ? -a : a;
    }
    return total;
}

// ---- Selection ----

template <class F>
auto GeometryModel::withKind(EntityType type, F &&f) const
{
    // The return type is deduced, so f must return the same type for the three vectors. Area is
    // handled after the switch so that each path returns a value.
    switch (type) {
    case EntityType::Keypoint: return f(keypoints_);
    case EntityType::Line: return f(curves_);
    case EntityType::Area: break;
    }
    return f(areas_);
}

template <class F>
void GeometryModel::withKind(EntityType type, F &&f)
{
    switch (type) {
    case EntityType::Keypoint: f(keypoints_); return;
    case EntityType::Line: f(curves_); return;
    case EntityType::Area: f(areas_); return;
    }
}

void GeometryModel::select(EntityType type, SelectMode mode, const std::vector<int> &numbers, bool all)
{
    // A list already ascending (a component's, millions long) is walked as
    // it is, not copied.
    std::vector<int> sorted;
    // The assignment yields `sorted` itself, so the reference names one of two existing vectors
    // and no temporary is made.
    const std::vector<int> &walked = strictlyAscending(numbers) ? numbers : (sorted = sortedUnique(numbers));
    withKind(type, [&](auto &entities) { applySelection(entities, mode, walked, all); });
}

void GeometryModel::selectEverything()
{
    for (EntityType type : {EntityType::Keypoint, EntityType::Line, EntityType::Area})
        select(type, SelectMode::All, {}, true);
}

std::vector<int> GeometryModel::selected(EntityType type) const
{
    return withKind(type, [](const auto &entities) { return selectedNumbers(entities); });
}

bool GeometryModel::isSelected(EntityType type, int number) const
{
    return withKind(type, [number](const auto &entities) {
        const auto *e = findConst(entities, number);
        return e && e->selected;
    });
}

int GeometryModel::firstNumber(EntityType type) const
{
    // 0 cannot be mistaken for an entity, since the lowest number accepted is 1.
    return withKind(type, [](const auto &entities) { return entities.empty() ? 0 : entities.front().number; });
}

int GeometryModel::lastNumber(EntityType type) const
{
    return withKind(type, [](const auto &entities) { return entities.empty() ? 0 : entities.back().number; });
}

size_t GeometryModel::count(EntityType type) const
{
    return withKind(type, [](const auto &entities) { return entities.size(); });
}

std::vector<int> GeometryModel::numbersInRange(EntityType type, int first, int last, int step) const
{
    return withKind(type, [&](const auto &entities) { return rangeNumbers(entities, first, last, step); });
}

// ---- Attributes, deletion, moves ----

void GeometryModel::setMaterial(const std::vector<int> &numbers, int material)
{
    for (int n : numbers)
        if (Area *a = areaAt(n))
            a->material = material;
}

size_t GeometryModel::deleteAreas(const std::vector<int> &numbers, bool sweep)
{
    std::vector<int> doomed = sortedUnique(numbers);
    std::vector<char> marked(areas_.size(), 0);
    std::vector<int> deleted, freedCurves;
    for (size_t i = 0; i < areas_.size(); ++i) {
        if (!contains(doomed, areas_[i].number))
            continue;
        marked[i] = 1;
        deleted.push_back(areas_[i].number);
        // Collected before erasing and compacting, while the loop table can still be read.
        for (const AreaLoop &loop : loops(areas_[i]))
            freedCurves.insert(freedCurves.end(), loop.curves.begin(), loop.curves.end());
    }
    if (!eraseMarked(areas_, marked))
        return 0;
    compactPools();
    forgetNumbers(EntityType::Area, deleted);
    // Runs after the areas are gone, so they no longer count as users of their curves. Where two
    // areas share a line and one is deleted, deleteCurves still finds it in the other's loops and
    // keeps it.
    if (sweep)
        deleteCurves(freedCurves, true);
    // Nothing in the model is built on an area, so none is kept back; curves the sweep had to keep
    // are not reported.
    return 0;
}

size_t GeometryModel::deleteCurves(const std::vector<int> &numbers, bool sweep)
{
    std::vector<int> doomed = sortedUnique(numbers);
    std::vector<int> used;
    for (const Area &a : areas_)
        for (const AreaLoop &loop : loops(a))
            used.insert(used.end(), loop.curves.begin(), loop.curves.end());
    used = sortedUnique(used);

    std::vector<char> marked(curves_.size(), 0);
    std::vector<int> deleted, freedKeypoints;
    size_t kept = 0;
    for (size_t i = 0; i < curves_.size(); ++i) {
        const Curve &c = curves_[i];
        if (!contains(doomed, c.number))
            continue;
        // Counted as kept when the curve is defined, asked for and in use; numbers that are not
        // defined are passed over without being counted.
        if (contains(used, c.number)) {
            ++kept;
            continue;
        }
        marked[i] = 1;
        deleted.push_back(c.number);
        freedKeypoints.push_back(c.kp1);
        freedKeypoints.push_back(c.kp2);
    }
    if (!eraseMarked(curves_, marked))
        return kept;
    compactPools();
    forgetNumbers(EntityType::Line, deleted);
    // The curves are already erased, so a keypoint goes unless a remaining curve ends there. The
    // result still counts curves alone.
    if (sweep)
        deleteKeypoints(freedKeypoints);
    return kept;
}

size_t GeometryModel::deleteKeypoints(const std::vector<int> &numbers)
{
    std::vector<int> doomed = sortedUnique(numbers);
    std::vector<int> used;
    // Keeping these is also what lets a plain line read its ends from its keypoints. Keypoints
    // have no pool data, so there is nothing to compact afterwards.
    for (const Curve &c : curves_) {
        used.push_back(c.kp1);
        used.push_back(c.kp2);
    }
    used = sortedUnique(used);

    std::vector<char> marked(keypoints_.size(), 0);
    std::vector<int> deleted;
    size_t kept = 0;
    for (size_t i = 0; i < keypoints_.size(); ++i) {
        int n = keypoints_[i].number;
        if (!contains(doomed, n))
            continue;
        if (contains(used, n)) {
            ++kept;
            continue;
        }
        marked[i] = 1;
        deleted.push_back(n);
    }
    if (eraseMarked(keypoints_, marked))
        forgetNumbers(EntityType::Keypoint, deleted);
    return kept;
}

void GeometryModel::moveAreas(const std::vector<int> &numbers, double dx, double dy, double dz)
{
    auto shift = [&](Point3 &p) {
        p.x += dx;
        p.y += dy;
        p.z += dz;
    };
    // Needed before the curve loop below as well, which treats `values` as a pool offset and would
    // run far outside the pool with the marker.
    storePlainLines();
    std::vector<int> curves, keypoints;
    for (int n : sortedUnique(numbers)) {
        Area *a = areaAt(n);
        if (!a)
            continue;
        if (a->surface == Area::kBoxSurface) {
            a->box = {a->box[0] + dx, a->box[1] + dx, a->box[2] + dy, a->box[3] + dy, a->box[4] + dz};
        } else {
            // The four points belong to this area alone, as addArea appends a set for each patch
            // that is not a box.
            for (size_t i = 0; i < 4; ++i)
                shift(surfacePool_[a->surface + i]);
        }
        for (const AreaLoop &loop : loops(*a))
            curves.insert(curves.end(), loop.curves.begin(), loop.curves.end());
    }
    // Made unique so that a line shared by two moved areas shifts once; taken per area it would
    // move by twice the distance. The keypoints are treated alike, since neighbouring lines share
    // them.
    for (int n : sortedUnique(curves)) {
        const Curve *c = findCurve(n);
        if (!c)
            continue;
        // Starts past the knots and stops before the weights, neither of which changes in a move.
        double *p = curvePool_.data() + c->values + knotCount(*c);
        for (int i = 0; i < c->controlCount; ++i, p += 3) {
            p[0] += dx;
            p[1] += dy;
            p[2] += dz;
        }
        keypoints.push_back(c->kp1);
        keypoints.push_back(c->kp2);
    }
    for (int n : sortedUnique(keypoints))
        if (Keypoint *k = keypointAt(n))
            shift(k->at);
}

// ---- Renumbering ----

bool GeometryModel::offsetNumbers(EntityType type, long long offset)
{
    if (count(type) == 0)
        return true;
    // The numbers are sorted, so testing the two ends covers those between, and it is done before
    // anything changes. Numbers 1 to 5 with offset -1 would reach 0 and are refused.
    if (firstNumber(type) + offset < 1 || lastNumber(type) + offset > kMaxNumber)
        return false;
    auto shifted = [offset](int n) { return static_cast<int>(n + offset); };
    // One offset for the whole kind keeps the order and the gaps, so no sorting is needed and no
    // two numbers can collide.
    withKind(type, [&](auto &entities) {
        for (auto &e : entities)
            e.number = shifted(e.number);
    });
    if (type == EntityType::Keypoint) {
        // Must go along with the keypoints: a plain line finds its coordinates through these
        // numbers.
        for (Curve &c : curves_) {
            c.kp1 = shifted(c.kp1);
            c.kp2 = shifted(c.kp2);
        }
    } else if (type == EntityType::Line) {
        for (const Area &a : areas_) {
            size_t at = a.loopData;
            for (int i = 0; i < a.loopCount; ++i) {
                size_t n = static_cast<size_t>(loopPool_[at + 1]);
                // Flags and counts share the table with the curve numbers and must not be shifted:
                // with offset 100, 0, 4, 1, 2, 3, 4 becomes 0, 4, 101, 102, 103, 104.
                for (size_t j = 0; j < n; ++j)
                    loopPool_[at + 2 + j] = shifted(loopPool_[at + 2 + j]);
                at += 2 + n;
            }
        }
    }
    // Components refer to entities by number too; their lists stay ascending under a common
    // offset.
    for (auto &[key, c] : components_)
        if (c.type == type)
            for (int &n : c.numbers)
                n = shifted(n);
    return true;
}

} // namespace velsim
