// CPoint, CSize and CRect: exclusive right and bottom edges, normalisation and the set
// operations as the window manager defines them.
#include <gtest/gtest.h>
#include "platform/classlib/Point.h"
#include "platform/classlib/Rect.h"
#include "platform/classlib/Size.h"

namespace {

::testing::AssertionResult Is(const RECT& r, int l, int t, int rt, int b)
{
    if (r.left == l && r.top == t && r.right == rt && r.bottom == b)
        return ::testing::AssertionSuccess();
    // Prints the actual edges, so a failed check shows the rectangle that was found and not just
    // "false".
    return ::testing::AssertionFailure() << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}

} // namespace

TEST(Rect, NormalizeSwapsReversedEdges)
{
    struct Case {
        CRect in;
        CRect out;
    } cases[] = {
        {CRect(10, 20, 0, 5), CRect(0, 5, 10, 20)},
        {CRect(10, 5, 0, 20), CRect(0, 5, 10, 20)},
        {CRect(0, 20, 10, 5), CRect(0, 5, 10, 20)},
        {CRect(0, 5, 10, 20), CRect(0, 5, 10, 20)},
    };
    // Taken by non-const reference because NormalizeRect swaps the edges in place.
    for (Case& c : cases) {
        c.in.NormalizeRect();
        EXPECT_TRUE(Is(c.in, c.out.left, c.out.top, c.out.right, c.out.bottom));
        // Each case has a real width and height, so after normalising none may count as empty,
        // though the reversed ones would have before.
        EXPECT_FALSE(c.in.IsRectEmpty());
    }
}

TEST(Rect, IntersectionAndUnion)
{
    struct Case {
        CRect a, b;
        BOOL intersects;
        CRect intersection;
        CRect united;
    } cases[] = {
        {CRect(0, 0, 10, 10), CRect(5, 5, 20, 20), TRUE, CRect(5, 5, 10, 10), CRect(0, 0, 20, 20)},
        // Touching edges share no pixel: the right edge is outside.
        {CRect(0, 0, 10, 10), CRect(10, 0, 20, 10), FALSE, CRect(0, 0, 0, 0), CRect(0, 0, 20, 10)},
        {CRect(0, 0, 10, 10), CRect(30, 30, 40, 40), FALSE, CRect(0, 0, 0, 0), CRect(0, 0, 40, 40)},
        {CRect(0, 0, 10, 10), CRect(2, 2, 4, 4), TRUE, CRect(2, 2, 4, 4), CRect(0, 0, 10, 10)},
        // An empty rectangle takes no part in a union.
        {CRect(5, 5, 5, 50), CRect(1, 1, 3, 3), FALSE, CRect(0, 0, 0, 0), CRect(1, 1, 3, 3)},
    };
    for (const Case& c : cases) {
        // Starts with odd values so that a miss is seen to write the result too: IntersectRect
        // must set all four edges to zero when it returns FALSE, not leave 99 behind.
        CRect r(99, 99, 99, 99);
        EXPECT_EQ(r.IntersectRect(&c.a, &c.b), c.intersects);
        EXPECT_TRUE(r == c.intersection);
        EXPECT_TRUE((c.a & c.b) == c.intersection);
        CRect u;
        u.UnionRect(&c.a, &c.b);
        EXPECT_TRUE(u == c.united);
        EXPECT_TRUE((c.a | c.b) == c.united);
    }
    CRect both(0, 0, 10, 10);
    both &= CRect(5, 0, 15, 5);
    EXPECT_TRUE(Is(both, 5, 0, 10, 5));
}

TEST(Rect, PointsSizesAndMoves)
{
    CRect r(10, 20, 110, 70);
    EXPECT_EQ(r.Width(), 100);
    EXPECT_EQ(r.Height(), 50);
    EXPECT_TRUE(r.Size() == CSize(100, 50));
    // The middle of each pair of edges: (10 + 110) / 2 = 60 and (20 + 70) / 2 = 45.
    EXPECT_TRUE(r.CenterPoint() == CPoint(60, 45));
    EXPECT_TRUE(r.PtInRect(CPoint(10, 20)));
    EXPECT_FALSE(r.PtInRect(CPoint(110, 20)));
    EXPECT_FALSE(r.PtInRect(CPoint(10, 70)));
    // The last point inside: one less than the right edge 110 and the bottom edge 70, which are
    // themselves outside.
    EXPECT_TRUE(r.PtInRect(CPoint(109, 69)));

    // TopLeft and BottomRight are the rectangle's own corners.
    r.TopLeft() = CPoint(0, 0);
    // The corner is changed through a reference, so (110, 70) becomes (111, 71) in r itself; a
    // returned copy would leave r as it was.
    r.BottomRight().Offset(1, 1);
    EXPECT_TRUE(Is(r, 0, 0, 111, 71));

    r.SetRect(0, 0, 10, 10);
    r.InflateRect(2, 3);
    EXPECT_TRUE(Is(r, -2, -3, 12, 13));
    // One amount for each side, in the order left, top, right, bottom: -2 + 1 = -1, -3 + 2 = -1,
    // 12 - 3 = 9, 13 - 4 = 9.
    r.DeflateRect(1, 2, 3, 4);
    EXPECT_TRUE(Is(r, -1, -1, 9, 9));
    r.OffsetRect(CSize(1, 1));
    EXPECT_TRUE(Is(r, 0, 0, 10, 10));
    // Moves the top left corner and keeps the size, so a 10 x 10 rectangle ends at (110, 210).
    r.MoveToXY(100, 200);
    EXPECT_TRUE(Is(r, 100, 200, 110, 210));
    EXPECT_TRUE(Is(r + CPoint(1, 2), 101, 202, 111, 212));
    EXPECT_TRUE(Is(r - CSize(100, 200), 0, 0, 10, 10));
    CRect margins(1, 1, 1, 1);
    // Adding a rectangle pushes each edge outwards by its margin, 100 - 1 = 99 and 110 + 1 = 111,
    // whereas adding a point shifts all edges the same way.
    EXPECT_TRUE(Is(r + &margins, 99, 199, 111, 211));

    CRect e;
    EXPECT_TRUE(e.IsRectNull());
    EXPECT_TRUE(e.IsRectEmpty());
    // Null means all four edges are zero, empty means no area. This line has height but no width,
    // so it is empty without being null.
    CRect line(5, 5, 5, 9);
    EXPECT_FALSE(line.IsRectNull());
    EXPECT_TRUE(line.IsRectEmpty());
    line.SetRectEmpty();
    EXPECT_TRUE(line.IsRectNull());
}

TEST(PointAndSize, ArithmeticAndPackedForms)
{
    CPoint p(3, 4);
    p += CSize(1, 1);
    EXPECT_TRUE(p == CPoint(4, 5));
    // The difference of two points is a size, not a point; the operand types decide which operator
    // applies.
    EXPECT_TRUE(p - CPoint(1, 1) == CSize(3, 4));
    EXPECT_TRUE(-p == CPoint(-4, -5));
    EXPECT_TRUE(CSize(2, 3) + CPoint(1, 1) == CPoint(3, 4));
    // A mouse message packs signed 16-bit coordinates.
    const CPoint m(static_cast<LPARAM>(MAKELPARAM(static_cast<WORD>(-5), 7)));
    // The low word holds -5 as 0xFFFB and must be sign-extended; read as unsigned it would come
    // out as 65531, which would break points left of the origin.
    EXPECT_EQ(m.x, -5);
    EXPECT_EQ(m.y, 7);
    const CSize s(static_cast<DWORD>(MAKELONG(static_cast<WORD>(-1), 2)));
    // The same holds for a size: 0xFFFF is -1 here, not 65535.
    EXPECT_EQ(s.cx, -1);
    EXPECT_EQ(s.cy, 2);
}
