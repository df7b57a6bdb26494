#include "chartlib/objects/DrawHDivider.h"

HCURSOR CDrawHDivider::BarCursor() const
{
    static HCURSOR cursor = LoadDividerCursor(kHDividerCursorId, IDC_SIZENS);
    return cursor;
}
