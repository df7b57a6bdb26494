/*
 * Paints one small marker whose polygon and set are packed into a single style number. The style
 * picks a table and an index, the polygon found there is shifted to the requested corner, and it
 * is then outlined if its entry asks for that and filled through a print-aware context. The
 * temporary pen is swapped out again before it is destroyed, so the caller's context keeps its own
 * pen.
 */
#include "chartlib/settings/MarkSymbol.h"
#include <iterator>
#include "chartlib/settings/PrintColorDC.h"
#include "platform/classlib/Brush.h"
#include "platform/classlib/Pen.h"
#include "platform/classlib/Rgn.h"

namespace {

struct MarkShape {
    POINT points[7];
    int count;
    bool outline;
};

const MarkShape kDownShapes[] = {
    {{{0, 2}, {8, 2}, {4, 10}}, 3, true},
    {{{8, 0}, {8, 4}, {11, 4}, {6, 9}, {1, 4}, {4, 4}, {4, 0}}, 7, false},
    {{{0, 0}, {4, 4}, {0, 8}}, 3, true},
    {{{0, 6}, {6, 12}, {12, 6}, {9, 6}, {9, 0}, {3, 0}, {3, 6}}, 7, false},
};

const MarkShape kUpShapes[] = {
    {{{0, 8}, {8, 8}, {4, 0}}, 3, true},
    {{{4, 10}, {4, 6}, {0, 6}, {6, 0}, {12, 6}, {8, 6}, {8, 10}}, 7, false},
    {{{0, 0}, {4, 4}, {0, 8}}, 3, true},
    {{{0, 6}, {3, 6}, {3, 12}, {9, 12}, {9, 6}, {12, 6}, {6, 0}}, 7, false},
    {{{2, 2}, {2, 8}, {8, 8}, {8, 1}}, 4, true},
};

// The unsigned shift keeps the index between 0 and 65535, so a negative style cannot index below a
// table. Style 0x00040001 picks the fifth upward shape, while 0x00040000 is past the four downward
// ones and gives null.
const MarkShape* FindShape(int32_t style)
{
    int shape = static_cast<int>(static_cast<uint32_t>(style) >> 16);
    bool up = (style & 0xFFFF) != 0;
    if (up)
        return shape < static_cast<int>(std::size(kUpShapes)) ? &kUpShapes[shape] : nullptr;
    return shape < static_cast<int>(std::size(kDownShapes)) ? &kDownShapes[shape] : nullptr;
}

void DrawShape(CPrintColorDC& dc, int x, int y, COLORREF color, const MarkShape& shape)
{
    POINT points[7];
    for (int i = 0; i < shape.count; ++i)
        points[i] = POINT{x + shape.points[i].x, y + shape.points[i].y};
    // The polyline is not closed, so the side from the last point to the first gets no pen line.
    if (shape.outline)
        dc.Polyline(points, shape.count);
    CRgn region;
    CBrush brush(color);
    if (region.CreatePolygonRgn(points, shape.count, ALTERNATE))
        dc.FillRgn(&region, &brush);
}

}  // namespace

void DrawMarkSymbol(CDC* dc, int x, int y, int right, int bottom, COLORREF color, int32_t style)
{
    if (dc == nullptr)
        return;
    // Drawing through a print wrapper already keeps its colour-printing choice.
    auto* print = dynamic_cast<CPrintColorDC*>(dc);
    CPrintColorDC wrapper(dc);
    CPrintColorDC& target = print != nullptr ? *print : wrapper;
    CPen pen(PS_SOLID, 1, color);
    CPen* previous = target.SelectPen(&pen);
    if (const MarkShape* shape = FindShape(style))
        DrawShape(target, x, y, color, *shape);
    if (previous != nullptr)
        target.SelectObject(previous);
}
