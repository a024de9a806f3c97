/*
 * Bodies of the rectangle operations and of the rounding MulDiv. Edge arithmetic goes through the
 * sfgeom helpers, so coordinates wrap instead of overflowing. The set operations copy their inputs
 * first and count a rectangle without area as empty. On an empty result they zero this rectangle
 * and return 0.
 */
#include "interfaces/SFGeometry.h"

#include <algorithm>
#include <cstdint>
#include <limits>

// Worked: MulDiv(7, 1, 2) has quotient 3 and remainder 1; twice 1 reaches 2, so the result is 4.
// MulDiv(-7, 1, 2) has quotient -3 and remainder -1, and the signs differ, so the result is -4.
int MulDiv(int value, int multiplier, int divisor) {
    if (divisor == 0) return -1;
    const int64_t product = static_cast<int64_t>(value) * multiplier;
    int64_t quotient = product / divisor;
    const int64_t remainder = product % divisor;
    // Round half away from zero: the remainder carries the sign of the product.
    const int64_t absRemainder = remainder < 0 ? -remainder : remainder;
    const int64_t absDivisor = divisor < 0 ? -static_cast<int64_t>(divisor) : divisor;
    if (2 * absRemainder >= absDivisor) quotient += ((product < 0) != (divisor < 0)) ? -1 : 1;
    // The range test comes after rounding, so a quotient that rounds past the int range also
    // yields -1.
    if (quotient < std::numeric_limits<int32_t>::min() || quotient > std::numeric_limits<int32_t>::max()) return -1;
    return static_cast<int>(quotient);
}

namespace {
// Zero width or height is empty, so rectangles that only share an edge have no intersection.
bool Empty(const tagRECT& r) { return r.right <= r.left || r.bottom <= r.top; }
}  // namespace

// The 64-bit sum keeps two large edges from overflowing. Left -3 and right 0 give a centre x of
// -1.
CSFPoint CSFRect::CenterPoint() const {
    // Integer division truncates toward zero, which is the rule for the centre.
    return CSFPoint(static_cast<LONG>((static_cast<int64_t>(left) + right) / 2),
                    static_cast<LONG>((static_cast<int64_t>(top) + bottom) / 2));
}

void CSFRect::SwapLeftRight(tagRECT* r) { std::swap(r->left, r->right); }

void CSFRect::InflateRect(int l, int t, int r, int b) {
    left = sfgeom::Sub(left, l);
    top = sfgeom::Sub(top, t);
    right = sfgeom::Add(right, r);
    bottom = sfgeom::Add(bottom, b);
}

void CSFRect::DeflateRect(int l, int t, int r, int b) {
    left = sfgeom::Add(left, l);
    top = sfgeom::Add(top, t);
    right = sfgeom::Sub(right, r);
    bottom = sfgeom::Sub(bottom, b);
}

void CSFRect::OffsetRect(int dx, int dy) {
    left = sfgeom::Add(left, dx);
    right = sfgeom::Add(right, dx);
    top = sfgeom::Add(top, dy);
    bottom = sfgeom::Add(bottom, dy);
}

// Right is set first because Width() reads the old left. Setting left first would leave right
// where it was.
void CSFRect::MoveToX(int x) {
    right = sfgeom::Add(x, Width());
    left = x;
}

void CSFRect::MoveToY(int y) {
    bottom = sfgeom::Add(y, Height());
    top = y;
}

// Worked: (0,0,10,10) and (5,5,20,20) give (5,5,10,10) and 1. (0,0,10,10) and (10,0,20,10) only
// touch, so this rectangle is zeroed and 0 is returned.
BOOL CSFRect::IntersectRect(const tagRECT* a, const tagRECT* b) {
    const tagRECT ra = *a, rb = *b;  // either may be this rectangle
    const tagRECT out{std::max(ra.left, rb.left), std::max(ra.top, rb.top), std::min(ra.right, rb.right),
                      std::min(ra.bottom, rb.bottom)};
    if (Empty(out)) {
        SetRectEmpty();
        return 0;
    }
    *this = out;
    return 1;
}

// An empty input is ignored instead of stretching the union toward it: (0,0,0,0) with (5,5,8,8)
// gives (5,5,8,8).
BOOL CSFRect::UnionRect(const tagRECT* a, const tagRECT* b) {
    const tagRECT ra = *a, rb = *b;
    const bool emptyA = Empty(ra), emptyB = Empty(rb);
    if (emptyA && emptyB) {
        SetRectEmpty();
        return 0;
    }
    if (emptyA) {
        *this = rb;
    } else if (emptyB) {
        *this = ra;
    } else {
        *this = tagRECT{std::min(ra.left, rb.left), std::min(ra.top, rb.top), std::max(ra.right, rb.right),
                        std::max(ra.bottom, rb.bottom)};
    }
    return 1;
}

// Only an overlap that covers a whole side of a shrinks it. a = (0,0,10,10) less b = (0,0,4,10)
// gives (4,0,10,10). b = (2,2,4,4) leaves a whole and still returns 1.
BOOL CSFRect::SubtractRect(const tagRECT* a, const tagRECT* b) {
    const tagRECT ra = *a, rb = *b;
    if (Empty(ra)) {
        SetRectEmpty();
        return 0;
    }
    *this = ra;
    CSFRect cut;
    if (!cut.IntersectRect(&ra, &rb)) return 1;
    if (cut.EqualRect(&ra)) {
        SetRectEmpty();
        return 0;
    }
    if (cut.top == ra.top && cut.bottom == ra.bottom) {
        if (cut.left == ra.left)
            left = cut.right;
        else if (cut.right == ra.right)
            right = cut.left;
    } else if (cut.left == ra.left && cut.right == ra.right) {
        if (cut.top == ra.top)
            top = cut.bottom;
        else if (cut.bottom == ra.bottom)
            bottom = cut.top;
    }
    return 1;
}

// Only inverted pairs are swapped: (10,0,2,5) becomes (2,0,10,5).
void CSFRect::NormalizeRect() {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
}

// The :: reaches the free function, which this member hides. Each edge is scaled on its own, and
// an edge whose scaling fails becomes -1.
CSFRect CSFRect::MulDiv(int multiplier, int divisor) const {
    return CSFRect(::MulDiv(left, multiplier, divisor), ::MulDiv(top, multiplier, divisor),
                   ::MulDiv(right, multiplier, divisor), ::MulDiv(bottom, multiplier, divisor));
}
