/*
 * Supplies the sideways resize cursor, loaded once for all vertical dividers.
 */
#include "chartlib/objects/DrawVDivider.h"

HCURSOR CDrawVDivider::BarCursor() const
{
    static HCURSOR cursor = LoadDividerCursor(kVDividerCursorId, IDC_SIZEWE);
    return cursor;
}
