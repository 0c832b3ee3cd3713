// intersection_test.cpp --
//
//	The segment intersection test, the truncation rule and unit
//	directions, as the wire joints and the polygon clean-up rely on them.

#include <cmath>
#include <cstdint>

#include <gtest/gtest.h>

#include "case_name.h"
#include "segment_intersection.h"

namespace cifimport {
namespace {

// Checks three small geometry helpers against worked values. A table of segment pairs drives one
// parameterised test, which compares the returned code and, where a meeting is expected, its
// point. Plain tests then pin the conversion of a double to a 32-bit coordinate, the comparison of
// points by their truncated coordinates, and the unit vector between two points. Comparisons are
// exact, with no tolerance, so even a last-bit change in the arithmetic can fail them.
struct MeetingCase {
    const char *name;
    PlanePoint p1, p2, p3, p4;
    int code;
    PlanePoint q;   // checked when code is not 0
};

// Code 0 expects no meeting, 1 to 4 name the given point it falls on, and -1 is a crossing away
// from all four. Partial collinear overlaps differ by direction: the horizontal rows expect 0, the
// vertical ones an end point.
const MeetingCase kMeetingCases[] = {
    {"shared end point", {0, 0}, {10, 0}, {10, 0}, {10, 10}, 0, {}},
    {"segment with itself", {0, 0}, {10, 10}, {0, 0}, {10, 10}, 0, {}},
    {"falling segment with itself", {0, 10}, {10, 0}, {0, 10}, {10, 0}, 0, {}},
    {"vertical segment with itself", {0, 0}, {0, 10}, {0, 0}, {0, 10}, 0, {}},
    {"crossing", {0, 0}, {10, 10}, {0, 10}, {10, 0}, -1, {5, 5}},
    {"touching at P4", {0, 0}, {10, 0}, {5, -5}, {5, 0}, 4, {5, 0}},
    {"touching at P3", {0, 0}, {10, 0}, {5, 0}, {5, 5}, 3, {5, 0}},
    {"touching at P1", {5, 0}, {5, 5}, {0, 0}, {10, 0}, 1, {5, 0}},
    {"touching at P2", {5, 5}, {5, 0}, {0, 0}, {10, 0}, 2, {5, 0}},
    // Both coordinates of (0.5, 0.5) truncate to those of P1.
    {"crossing within a unit of P1", {0, 0}, {10, 10}, {0, 1}, {1, 0}, 1, {0.5, 0.5}},
    {"lines cross beyond the segments", {0, 0}, {1, 1}, {5, 0}, {6, -1}, 0, {}},
    {"horizontal collinear overlap", {0, 0}, {10, 0}, {5, 0}, {15, 0}, 0, {}},
    {"horizontal segment inside another", {2, 0}, {8, 0}, {0, 0}, {10, 0}, 0, {}},
    {"vertical collinear overlap", {0, 0}, {0, 10}, {0, 5}, {0, 15}, 2, {0, 10}},
    {"vertical overlap from below", {0, 5}, {0, 15}, {0, 0}, {0, 10}, 1, {0, 5}},
    {"parallel apart", {0, 0}, {10, 0}, {0, 5}, {10, 5}, 0, {}},
};

class IntersectSegments : public testing::TestWithParam<MeetingCase> {};

TEST_P(IntersectSegments, ClassifiesTheMeetingPoint)
{
    const MeetingCase &c = GetParam();
    SegmentMeeting m = intersectSegments(c.p1, c.p2, c.p3, c.p4);
    EXPECT_EQ(m.code, c.code) << c.name;
    if (c.code != 0) {
        EXPECT_EQ(m.point.x, c.q.x) << c.name;
        EXPECT_EQ(m.point.y, c.q.y) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, IntersectSegments, testing::ValuesIn(kMeetingCases),
                         velkor_test::NameField());

TEST(Truncation, TowardZeroWithOutOfRangeAsMinimum)
{
    EXPECT_EQ(truncateCoordinate(2.9), 2);
    EXPECT_EQ(truncateCoordinate(-0.7), 0);
    EXPECT_EQ(truncateCoordinate(-2.9), -2);
    // The range is judged after the fraction is dropped: 2147483647.9 still fits, while
    // 2147483648.0 does not and gives the minimum.
    EXPECT_EQ(truncateCoordinate(2147483647.9), INT32_MAX);
    EXPECT_EQ(truncateCoordinate(-2147483648.9), INT32_MIN);
    EXPECT_EQ(truncateCoordinate(2147483648.0), INT32_MIN);
    EXPECT_EQ(truncateCoordinate(-3e9), INT32_MIN);
    EXPECT_EQ(truncateCoordinate(std::nan("")), INT32_MIN);
    EXPECT_EQ(truncateCoordinate(HUGE_VAL), INT32_MIN);
}

TEST(Truncation, PointsOnEitherSideOfZeroAreTheSamePoint)
{
    // All four coordinates truncate to 0, so points 1.8 apart on each axis match, whereas 4.99 and
    // 5.0 below do not.
    EXPECT_TRUE(truncateAlike({-0.9, 0.9}, {0.9, -0.9}));
    EXPECT_TRUE(truncateAlike({3.1, 4.99}, {3.8, 4.0}));
    EXPECT_FALSE(truncateAlike({3.1, 4.99}, {3.1, 5.0}));
}

TEST(UnitDirection, PointsFromFirstToSecond)
{
    PlanePoint u = unitDirection(1, 1, 4, 5);
    // The step is (3, 4) and its length 5, hence 3/5 and 4/5.
    EXPECT_EQ(u.x, 0.6);
    EXPECT_EQ(u.y, 0.8);
    // The wire builder's left normal: the arguments in the order (b.y, a.x, a.y, b.x).
    PlanePoint n = unitDirection(0, 0, 0, 100);
    EXPECT_EQ(n.x, 0);
    EXPECT_EQ(n.y, 1);
}

}  // namespace
}  // namespace cifimport
