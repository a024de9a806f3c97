/*
 * Tests the CSFRect, CSFPoint and CSFSize geometry records and the MulDiv helper. Each test checks
 * one area: the Win32-compatible layout, intersect, union and subtract, offset and inflate, hit
 * testing, centre and packed-value decoding, and rounding. The binary rectangle operations are
 * table-driven, and each row goes through the named method, the compound operator and the plain
 * operator, so all three must agree. RectIs lets a failure print both rectangles instead of a bare
 * false.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "interfaces/SFGeometry.h"

namespace {

::testing::AssertionResult RectIs(const tagRECT& r, LONG l, LONG t, LONG rr, LONG b) {
    // Right and bottom are compared like left and top, so a swapped or unnormalised rectangle
    // fails here.
    if (r.left == l && r.top == t && r.right == rr && r.bottom == b) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom
                                         << ") != (" << l << ", " << t << ", " << rr << ", " << b << ")";
}

// One table row: the two input rectangles, the rectangle the operation must produce, and the BOOL
// it must return.
struct BinaryCase {
    tagRECT a, b;
    tagRECT expected;
    BOOL result;
};

TEST(Geometry, RecordsKeepTheWin32Layout) {
    // The sizes of 16 and 8 bytes match four and two 4-byte LONG fields. In tagNMHDR, the code
    // field must follow a window handle and a pointer-sized id, as in Win32.
    static_assert(sizeof(CSFRect) == 16 && sizeof(CSFPoint) == 8 && sizeof(CSFSize) == 8);
    static_assert(offsetof(tagNMHDR, code) == 2 * sizeof(void*));
    CSFRect r(1, 2, 3, 4);
    // The implicit conversion must yield the record's own address, so callers taking a tagRECT*
    // see and change this rectangle.
    const tagRECT* raw = r;
    EXPECT_EQ(raw, static_cast<const tagRECT*>(&r));
    EXPECT_EQ(r.TopLeft(), CSFPoint(1, 2));
    EXPECT_EQ(r.BottomRight(), CSFPoint(3, 4));
    // The corner references write through to the rectangle.
    r.TopLeft().Offset(10, 20);
    r.BottomRight() = CSFPoint(30, 40);
    EXPECT_TRUE(RectIs(r, 11, 22, 30, 40));
}

TEST(Geometry, IntersectTable) {
    const BinaryCase cases[] = {
        {{0, 0, 10, 10}, {5, 5, 15, 15}, {5, 5, 10, 10}, 1},
        {{0, 0, 10, 10}, {10, 0, 20, 10}, {0, 0, 0, 0}, 0},  // sharing an edge only
        {{0, 0, 10, 10}, {0, 10, 10, 20}, {0, 0, 0, 0}, 0},
        {{0, 0, 10, 10}, {2, 2, 4, 4}, {2, 2, 4, 4}, 1},
        {{0, 0, 10, 10}, {20, 20, 30, 30}, {0, 0, 0, 0}, 0},
        {{-5, -5, 5, 5}, {-10, 0, 0, 10}, {-5, 0, 0, 5}, 1},
        {{0, 0, 0, 10}, {0, 0, 10, 10}, {0, 0, 0, 0}, 0},  // empty input
    };
    for (const auto& c : cases) {
        // The 7s are a sentinel. A row expecting zeros proves that a failed intersection writes an
        // empty rectangle rather than leaving the output untouched.
        CSFRect out(7, 7, 7, 7);
        EXPECT_EQ(out.IntersectRect(&c.a, &c.b), c.result);
        EXPECT_TRUE(RectIs(out, c.expected.left, c.expected.top, c.expected.right, c.expected.bottom));
        CSFRect viaOp(c.a);
        viaOp &= c.b;
        EXPECT_EQ(viaOp, c.expected);
        EXPECT_EQ(CSFRect(c.a) & c.b, c.expected);
    }
}

TEST(Geometry, UnionTable) {
    const BinaryCase cases[] = {
        {{0, 0, 0, 0}, {1, 2, 3, 4}, {1, 2, 3, 4}, 1},
        {{1, 2, 3, 4}, {5, 5, 5, 9}, {1, 2, 3, 4}, 1},  // second empty (zero width)
        {{0, 0, 0, 0}, {3, 3, 1, 1}, {0, 0, 0, 0}, 0},  // both empty
        {{0, 0, 10, 10}, {5, -5, 20, 5}, {0, -5, 20, 10}, 1},
        {{-3, -3, -1, -1}, {1, 1, 2, 2}, {-3, -3, 2, 2}, 1},
    };
    for (const auto& c : cases) {
        CSFRect out(7, 7, 7, 7);
        // An empty input, whether of zero width or inverted, adds nothing. When both inputs are
        // empty the result is zeroed and 0 is returned.
        EXPECT_EQ(out.UnionRect(&c.a, &c.b), c.result);
        EXPECT_TRUE(RectIs(out, c.expected.left, c.expected.top, c.expected.right, c.expected.bottom));
        CSFRect viaOp(c.a);
        viaOp |= c.b;
        EXPECT_EQ(viaOp, c.expected);
        EXPECT_EQ(CSFRect(c.a) | c.b, c.expected);
    }
}

TEST(Geometry, SubtractTable) {
    const BinaryCase cases[] = {
        {{0, 0, 10, 10}, {5, -5, 20, 20}, {0, 0, 5, 10}, 1},   // cuts the right side
        {{0, 0, 10, 10}, {-5, -5, 3, 20}, {3, 0, 10, 10}, 1},  // cuts the left side
        {{0, 0, 10, 10}, {-1, -1, 11, 4}, {0, 4, 10, 10}, 1},  // cuts the top
        {{0, 0, 10, 10}, {-1, 6, 11, 11}, {0, 0, 10, 6}, 1},   // cuts the bottom
        {{0, 0, 10, 10}, {2, 2, 4, 4}, {0, 0, 10, 10}, 1},     // a hole leaves a unchanged
        {{0, 0, 10, 10}, {3, -1, 6, 11}, {0, 0, 10, 10}, 1},   // full-height band in the middle
        {{0, 0, 10, 10}, {20, 20, 30, 30}, {0, 0, 10, 10}, 1}, // no overlap
        {{0, 0, 10, 10}, {-1, -1, 11, 11}, {0, 0, 0, 0}, 0},   // covered completely
        {{0, 0, 0, 10}, {0, 0, 1, 1}, {0, 0, 0, 0}, 0},        // a empty
    };
    for (const auto& c : cases) {
        CSFRect out(7, 7, 7, 7);
        // The subtraction only shrinks a when b spans a whole edge of it. A hole or an interior
        // band cannot be expressed as one rectangle, so a comes back unchanged with 1. Only full
        // coverage or an empty a gives zeros and 0.
        EXPECT_EQ(out.SubtractRect(&c.a, &c.b), c.result);
        EXPECT_TRUE(RectIs(out, c.expected.left, c.expected.top, c.expected.right, c.expected.bottom));
    }
}

TEST(Geometry, OffsetInflateNormaliseMove) {
    CSFRect r(1, 2, 3, 4);
    // (1,2,3,4) shifted by (10,-2) becomes (11,0,13,2).
    r.OffsetRect(10, -2);
    EXPECT_TRUE(RectIs(r, 11, 0, 13, 2));
    r -= CSFPoint(1, 1);
    EXPECT_TRUE(RectIs(r, 10, -1, 12, 1));
    r += CSFSize(-10, 1);
    EXPECT_TRUE(RectIs(r, 0, 0, 2, 2));
    EXPECT_TRUE(RectIs(r + CSFPoint(1, 1), 1, 1, 3, 3));
    EXPECT_TRUE(RectIs(CSFPoint(1, 1) + static_cast<const tagRECT*>(r), 1, 1, 3, 3));
    // A size minus a rectangle shifts the rectangle back by the size: (0,0,2,2) minus (1,1) gives
    // (-1,-1,1,1).
    EXPECT_TRUE(RectIs(CSFSize(1, 1) - static_cast<const tagRECT*>(r), -1, -1, 1, 1));

    CSFRect g(10, 10, 20, 20);
    g.InflateRect(1, 2);
    EXPECT_TRUE(RectIs(g, 9, 8, 21, 22));
    g.DeflateRect(1, 2);
    EXPECT_TRUE(RectIs(g, 10, 10, 20, 20));
    const tagRECT by{1, 2, 3, 4};
    // Adding a RECT pointer inflates each side by its own field: 10-1, 10-2, 20+3 and 20+4 give
    // (9,8,23,24). Subtracting deflates the same way.
    EXPECT_TRUE(RectIs(g + &by, 9, 8, 23, 24));
    EXPECT_TRUE(RectIs(g - &by, 11, 12, 17, 16));
    g.InflateRect(1, 2, 3, 4);
    g.DeflateRect(&by);
    EXPECT_TRUE(RectIs(g, 10, 10, 20, 20));

    // Left greater than right makes this rectangle empty until NormalizeRect swaps the pairs into
    // (1,2,5,6).
    CSFRect n(5, 6, 1, 2);
    EXPECT_TRUE(n.IsRectEmpty());
    n.NormalizeRect();
    EXPECT_TRUE(RectIs(n, 1, 2, 5, 6));
    // MoveToXY keeps the 4 by 4 size while moving the top-left corner.
    n.MoveToXY(-1, -1);
    EXPECT_TRUE(RectIs(n, -1, -1, 3, 3));
    EXPECT_EQ(n.Width(), 4);
    EXPECT_EQ(n.Size(), CSFSize(4, 4));
    CSFRect::SwapLeftRight(&n);
    EXPECT_TRUE(RectIs(n, 3, -1, -1, 3));
}

TEST(Geometry, PointInRectHasExclusiveEdges) {
    const CSFRect r(0, 0, 10, 5);
    struct {
        CSFPoint p;
        BOOL inside;
    } cases[] = {{{0, 0}, 1}, {{9, 4}, 1}, {{10, 0}, 0}, {{0, 5}, 0}, {{-1, 2}, 0}, {{5, -1}, 0}};
    // The left and top edges are inside, but the right and bottom edges are not: (10,0) and (0,5)
    // miss.
    for (const auto& c : cases) EXPECT_EQ(r.PtInRect(c.p), c.inside) << c.p.x << "," << c.p.y;
    EXPECT_EQ(CSFRect(0, 0, 0, 0).IsRectNull(), 1);
    EXPECT_EQ(CSFRect(0, 0, 0, 1).IsRectNull(), 0);
}

TEST(Geometry, CenterTruncatesTowardZeroAndPackedValuesSignExtend) {
    // (-3+0)/2 is -1.5, which truncates to -1 and not -2.
    EXPECT_EQ(CSFRect(-3, -3, 0, 0).CenterPoint(), CSFPoint(-1, -1));
    EXPECT_EQ(CSFRect(0, 0, 3, 5).CenterPoint(), CSFPoint(1, 2));
    // The low 16 bits become x and the high 16 bits y, each sign-extended: 0xFFFF0001 gives x=1,
    // y=-1.
    EXPECT_EQ(CSFPoint(static_cast<LONG>(0xFFFF0001u)), CSFPoint(1, -1));
    EXPECT_EQ(CSFSize(static_cast<DWORD>(0x8000FFFFu)), CSFSize(-1, -32768));
    EXPECT_EQ(CSFPoint(3, 4) - CSFPoint(1, 1), CSFSize(2, 3));
    EXPECT_EQ(-CSFSize(1, -2), CSFSize(-1, 2));
    EXPECT_EQ(CSFSize(1, 2) + CSFPoint(3, 4), CSFPoint(4, 6));
}

TEST(Geometry, MulDivRoundsHalfAwayFromZeroAndReportsMinusOne) {
    struct {
        int value, mul, div, expected;
    } cases[] = {
        {2, 3, 1, 6},       {1, 2, 3, 1},         {1, 1, 3, 0},       {1, 1, 2, 1},  // 0.5 rounds up
        {-1, 1, 2, -1},     {1, -1, 2, -1},       {-1, -1, 2, 1},     {3, 1, -2, -2},
        {-3, 1, 2, -2},     {5, 1, 0, -1},        {0, 0, 0, -1},
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX},     // the 64-bit product does not overflow
        {INT_MAX, 2, 1, -1}, {INT_MIN, 1, 1, INT_MIN}, {INT_MIN, -1, 1, -1},
        {65536, 65536, 65536, 65536},
    };
    // The product is formed in 64 bits, then divided with halves rounded away from zero. Examples:
    // 1*1/2 gives 1, -1*1/2 gives -1, and 3/-2 gives -2. Division by zero and results outside int,
    // such as INT_MIN*-1, give -1.
    for (const auto& c : cases)
        EXPECT_EQ(MulDiv(c.value, c.mul, c.div), c.expected) << c.value << "*" << c.mul << "/" << c.div;
    EXPECT_TRUE(RectIs(CSFRect(1, 1, 1, 1).MulDiv(2, 3), 1, 1, 1, 1));
    EXPECT_TRUE(RectIs(CSFRect(1, 2, 3, 4).MulDiv(1, 0), -1, -1, -1, -1));
    // Each coordinate goes through MulDiv: 1/2 rounds to 1, -3/2 to -2, 10/2 to 5 and 20/2 to 10.
    EXPECT_TRUE(RectIs(CSFRect(1, -3, 10, 20).MulDiv(1, 2), 1, -2, 5, 10));
}

}  // namespace
