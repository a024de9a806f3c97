// Value classes over the Win32 point, size and rectangle records, following the
// Win32 rectangle rules. Each class is its record: same fields, same layout, no
// further members and no virtual operations, so it can be passed wherever the
// record is taken.
#pragma once

#include "interfaces/SFBaseTypes.h"
#include "interfaces/SFExport.h"

// value * multiplier / divisor computed in 64 bits and rounded to the nearest
// integer, halves away from zero; -1 when divisor is 0 or the result does not fit.
SF_API int MulDiv(int value, int multiplier, int divisor);

namespace sfgeom {
// Coordinate arithmetic wraps the way 32-bit registers do instead of overflowing.
constexpr LONG Add(LONG a, LONG b) { return static_cast<LONG>(static_cast<int64_t>(a) + b); }
// The difference is taken in 64 bits and then cut back to LONG. For a 32-bit LONG,
// Sub(-2147483648, 1) gives 2147483647.
constexpr LONG Sub(LONG a, LONG b) { return static_cast<LONG>(static_cast<int64_t>(a) - b); }
// For a 32-bit LONG, negating -2147483648 gives -2147483648 back, as a 32-bit negate does.
constexpr LONG Neg(LONG a) { return static_cast<LONG>(-static_cast<int64_t>(a)); }
// Sign-extends the low 16 bits.
constexpr LONG Low16(uint32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(v & 0xFFFFu)); }
// Worked: 0xFFFF0005 gives Low16 5 and High16 -1.
constexpr LONG High16(uint32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(v >> 16)); }
}  // namespace sfgeom

// Declared ahead because the size and point operators return each other and rectangles. Those
// bodies are written at the end of the header, once all three classes are complete.
class CSFPoint;
class CSFRect;

// Width and height pair. Sums, differences and negation wrap through the sfgeom helpers.
class SF_API CSFSize : public tagSIZE {
public:
    CSFSize() = default;  // fields unset, as the record's
    CSFSize(int cxIn, int cyIn) : tagSIZE{cxIn, cyIn} {}
    // Implicit, so a plain size record, or a point whose x becomes cx, can be passed wherever a
    // CSFSize is taken.
    CSFSize(tagSIZE s) : tagSIZE(s) {}
    CSFSize(tagPOINT p) : tagSIZE{p.x, p.y} {}
    // Low 16 bits give cx, high 16 bits cy, each sign-extended.
    explicit CSFSize(DWORD packed) : tagSIZE{sfgeom::Low16(packed), sfgeom::High16(packed)} {}

    CSFSize& operator=(const CSFSize&) = default;
    // Yields 1 or 0 as a BOOL, like the other comparisons here.
    BOOL operator==(tagSIZE s) const { return cx == s.cx && cy == s.cy; }
    BOOL operator!=(tagSIZE s) const { return !(*this == s); }
    // Compound operators return nothing, so they cannot be chained.
    void operator+=(tagSIZE s) { cx = sfgeom::Add(cx, s.cx); cy = sfgeom::Add(cy, s.cy); }
    void operator-=(tagSIZE s) { cx = sfgeom::Sub(cx, s.cx); cy = sfgeom::Sub(cy, s.cy); }
    void SetSize(int cxIn, int cyIn) { cx = cxIn; cy = cyIn; }

    CSFSize operator+(tagSIZE s) const { return CSFSize(sfgeom::Add(cx, s.cx), sfgeom::Add(cy, s.cy)); }
    CSFSize operator-(tagSIZE s) const { return CSFSize(sfgeom::Sub(cx, s.cx), sfgeom::Sub(cy, s.cy)); }
    CSFSize operator-() const { return CSFSize(sfgeom::Neg(cx), sfgeom::Neg(cy)); }
    CSFPoint operator+(tagPOINT p) const;
    CSFPoint operator-(tagPOINT p) const;
    // Adding a size to a rectangle moves it by cx and cy; its width and height stay the same.
    CSFRect operator+(const tagRECT* r) const;
    CSFRect operator-(const tagRECT* r) const;
};

// A rectangle hands out its corners as references to points (TopLeft, BottomRight),
// so accesses through a CSFPoint may alias the fields of a tagRECT.
class SF_API __attribute__((may_alias)) CSFPoint : public tagPOINT {
public:
    // Ordinary construction and arithmetic; the may_alias attribute only matters for the corner
    // references a CSFRect hands out.
    CSFPoint() = default;  // fields unset, as the record's
    CSFPoint(int xIn, int yIn) : tagPOINT{xIn, yIn} {}
    CSFPoint(tagPOINT p) : tagPOINT(p) {}
    CSFPoint(tagSIZE s) : tagPOINT{s.cx, s.cy} {}
    // Low 16 bits give x, high 16 bits y, each sign-extended.
    explicit CSFPoint(LONG packed)
        : tagPOINT{sfgeom::Low16(static_cast<uint32_t>(packed)), sfgeom::High16(static_cast<uint32_t>(packed))} {}

    CSFPoint& operator=(const CSFPoint&) = default;
    // Each Offset form and += moves the point in place; -= subtracts with the same wrapping.
    void Offset(int dx, int dy) { x = sfgeom::Add(x, dx); y = sfgeom::Add(y, dy); }
    void Offset(tagPOINT p) { Offset(p.x, p.y); }
    void Offset(tagSIZE s) { Offset(s.cx, s.cy); }
    void operator+=(tagSIZE s) { Offset(s.cx, s.cy); }
    void operator+=(tagPOINT p) { Offset(p.x, p.y); }
    void operator-=(tagSIZE s) { x = sfgeom::Sub(x, s.cx); y = sfgeom::Sub(y, s.cy); }
    void operator-=(tagPOINT p) { x = sfgeom::Sub(x, p.x); y = sfgeom::Sub(y, p.y); }
    void SetPoint(int xIn, int yIn) { x = xIn; y = yIn; }
    BOOL operator==(tagPOINT p) const { return x == p.x && y == p.y; }
    BOOL operator!=(tagPOINT p) const { return !(*this == p); }

    CSFPoint operator+(tagSIZE s) const { return CSFPoint(sfgeom::Add(x, s.cx), sfgeom::Add(y, s.cy)); }
    CSFPoint operator-(tagSIZE s) const { return CSFPoint(sfgeom::Sub(x, s.cx), sfgeom::Sub(y, s.cy)); }
    CSFPoint operator+(tagPOINT p) const { return CSFPoint(sfgeom::Add(x, p.x), sfgeom::Add(y, p.y)); }
    // A point minus a point is the distance between them, as a size: (5,7) less (2,3) gives (3,4).
    CSFSize operator-(tagPOINT p) const { return CSFSize(sfgeom::Sub(x, p.x), sfgeom::Sub(y, p.y)); }
    CSFPoint operator-() const { return CSFPoint(sfgeom::Neg(x), sfgeom::Neg(y)); }
    // Adding a point to a rectangle moves the rectangle by x and y.
    CSFRect operator+(const tagRECT* r) const;
    CSFRect operator-(const tagRECT* r) const;
};

// The rectangle keeps left and top inclusive and right and bottom exclusive. Constructors do not
// reorder edges, so an inverted rectangle can exist and counts as empty.
class SF_API CSFRect : public tagRECT {
public:
    CSFRect() = default;  // fields unset, as the record's
    CSFRect(int l, int t, int r, int b) : tagRECT{l, t, r, b} {}
    CSFRect(const tagRECT& r) : tagRECT(r) {}
    CSFRect(const tagRECT* r) : tagRECT(*r) {}
    // The size is added to the corner, so a negative size gives an inverted rectangle.
    CSFRect(tagPOINT topLeft, tagSIZE size)
        : tagRECT{topLeft.x, topLeft.y, sfgeom::Add(topLeft.x, size.cx), sfgeom::Add(topLeft.y, size.cy)} {}
    CSFRect(tagPOINT topLeft, tagPOINT bottomRight) : tagRECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

    CSFRect& operator=(const CSFRect&) = default;
    // Lets a plain record be assigned directly, so set operations can store their result in *this.
    CSFRect& operator=(const tagRECT& r) { tagRECT::operator=(r); return *this; }
    void CopyRect(const tagRECT* r) { tagRECT::operator=(*r); }

    // These conversions let a CSFRect be passed to any function taking a record pointer; the
    // operator&= and operator|= bodies pass this that way.
    operator tagRECT*() { return this; }
    operator const tagRECT*() const { return this; }

    // Width and Height are right minus left and bottom minus top; an inverted rectangle gives a
    // negative value.
    int Width() const { return sfgeom::Sub(right, left); }
    int Height() const { return sfgeom::Sub(bottom, top); }
    CSFSize Size() const { return CSFSize(Width(), Height()); }
    // The reference covers left and top, which sit next to each other in the record as x and y do,
    // so writing TopLeft().x changes left.
    CSFPoint& TopLeft() { return *reinterpret_cast<CSFPoint*>(&left); }
    const CSFPoint& TopLeft() const { return *reinterpret_cast<const CSFPoint*>(&left); }
    CSFPoint& BottomRight() { return *reinterpret_cast<CSFPoint*>(&right); }
    const CSFPoint& BottomRight() const { return *reinterpret_cast<const CSFPoint*>(&right); }
    CSFPoint CenterPoint() const;

    void SwapLeftRight() { SwapLeftRight(this); }
    static void SwapLeftRight(tagRECT* r);

    // Zero or negative width or height is empty. IsRectNull is narrower: (5,5,5,5) is empty but
    // not null.
    BOOL IsRectEmpty() const { return right <= left || bottom <= top; }
    BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    // Right and bottom are excluded: (0,0,10,10) holds (9,9) but not (10,5).
    BOOL PtInRect(tagPOINT p) const { return left <= p.x && p.x < right && top <= p.y && p.y < bottom; }

    void SetRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
    void SetRect(tagPOINT topLeft, tagPOINT bottomRight) { SetRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y); }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    BOOL EqualRect(const tagRECT* r) const {
        return left == r->left && top == r->top && right == r->right && bottom == r->bottom;
    }
    BOOL operator==(const tagRECT& r) const { return EqualRect(&r); }
    BOOL operator!=(const tagRECT& r) const { return !EqualRect(&r); }

    // Grows each side by its amount: (0,0,10,10) inflated by (2,3) becomes (-2,-3,12,13). Deflate
    // moves the sides inward by the same rule.
    void InflateRect(int dx, int dy) { InflateRect(dx, dy, dx, dy); }
    void InflateRect(tagSIZE s) { InflateRect(s.cx, s.cy, s.cx, s.cy); }
    // The record is read as four per-side amounts, not as a rectangle.
    void InflateRect(const tagRECT* by) { InflateRect(by->left, by->top, by->right, by->bottom); }
    void InflateRect(int l, int t, int r, int b);
    void DeflateRect(int dx, int dy) { DeflateRect(dx, dy, dx, dy); }
    void DeflateRect(tagSIZE s) { DeflateRect(s.cx, s.cy, s.cx, s.cy); }
    void DeflateRect(const tagRECT* by) { DeflateRect(by->left, by->top, by->right, by->bottom); }
    void DeflateRect(int l, int t, int r, int b);
    // += and -= with a rectangle pointer inflate and deflate. The union is |=.
    void operator+=(const tagRECT* by) { InflateRect(by); }
    void operator-=(const tagRECT* by) { DeflateRect(by); }

    void OffsetRect(int dx, int dy);
    void OffsetRect(tagPOINT p) { OffsetRect(p.x, p.y); }
    void OffsetRect(tagSIZE s) { OffsetRect(s.cx, s.cy); }
    void operator+=(tagPOINT p) { OffsetRect(p.x, p.y); }
    void operator+=(tagSIZE s) { OffsetRect(s.cx, s.cy); }
    // Subtracting a point or a size moves the rectangle by the negated amounts.
    void operator-=(tagPOINT p) { OffsetRect(sfgeom::Neg(p.x), sfgeom::Neg(p.y)); }
    void operator-=(tagSIZE s) { OffsetRect(sfgeom::Neg(s.cx), sfgeom::Neg(s.cy)); }

    void MoveToX(int x);
    void MoveToY(int y);
    // Moves the top-left corner and keeps width and height.
    void MoveToXY(int x, int y) { MoveToX(x); MoveToY(y); }
    void MoveToXY(tagPOINT p) { MoveToXY(p.x, p.y); }

    BOOL IntersectRect(const tagRECT* a, const tagRECT* b);
    BOOL UnionRect(const tagRECT* a, const tagRECT* b);
    BOOL SubtractRect(const tagRECT* a, const tagRECT* b);

    // Each binary operator works on a copy and leaves this rectangle unchanged.
    CSFRect operator+(tagPOINT p) const { CSFRect r(*this); r.OffsetRect(p); return r; }
    CSFRect operator+(tagSIZE s) const { CSFRect r(*this); r.OffsetRect(s); return r; }
    CSFRect operator-(tagPOINT p) const { CSFRect r(*this); r -= p; return r; }
    CSFRect operator-(tagSIZE s) const { CSFRect r(*this); r -= s; return r; }
    CSFRect operator+(const tagRECT* by) const { CSFRect r(*this); r.InflateRect(by); return r; }
    CSFRect operator-(const tagRECT* by) const { CSFRect r(*this); r.DeflateRect(by); return r; }

    // Passes this as both input and output, which works because IntersectRect copies its inputs
    // before writing.
    void operator&=(const tagRECT& r) { IntersectRect(this, &r); }
    void operator|=(const tagRECT& r) { UnionRect(this, &r); }
    // out starts with unset fields, but IntersectRect and UnionRect write all four edges on every
    // path.
    CSFRect operator&(const tagRECT& r) const { CSFRect out; out.IntersectRect(this, &r); return out; }
    CSFRect operator|(const tagRECT& r) const { CSFRect out; out.UnionRect(this, &r); return out; }

    void NormalizeRect();
    CSFRect MulDiv(int multiplier, int divisor) const;
};

// Equal sizes let arrays and pointers of the classes and the records be used in each other's
// place.
static_assert(sizeof(CSFPoint) == sizeof(tagPOINT));
static_assert(sizeof(CSFSize) == sizeof(tagSIZE));
static_assert(sizeof(CSFRect) == sizeof(tagRECT));

inline CSFPoint CSFSize::operator+(tagPOINT p) const { return CSFPoint(sfgeom::Add(cx, p.x), sfgeom::Add(cy, p.y)); }
inline CSFPoint CSFSize::operator-(tagPOINT p) const { return CSFPoint(sfgeom::Sub(cx, p.x), sfgeom::Sub(cy, p.y)); }
// Adding a rectangle to a size moves the rectangle by the size; subtracting moves it by the
// negated size.
inline CSFRect CSFSize::operator+(const tagRECT* r) const { CSFRect out(r); out.OffsetRect(cx, cy); return out; }
inline CSFRect CSFSize::operator-(const tagRECT* r) const {
    CSFRect out(r);
    out.OffsetRect(sfgeom::Neg(cx), sfgeom::Neg(cy));
    return out;
}
// The point forms move the rectangle by x and y, or by their negation for subtraction.
inline CSFRect CSFPoint::operator+(const tagRECT* r) const { CSFRect out(r); out.OffsetRect(x, y); return out; }
inline CSFRect CSFPoint::operator-(const tagRECT* r) const {
    CSFRect out(r);
    out.OffsetRect(sfgeom::Neg(x), sfgeom::Neg(y));
    return out;
}
