/*
 * Maps each drag state to a stock system cursor; kDropCursorNone and unknown values fall through
 * to the "no" cursor.
 */
#include "chartlib/panes/PaneDropCursors.h"

HCURSOR LoadDropCursor(int kind)
{
    switch (kind) {
    case kDropCursorDrag: return ::LoadCursorA(NULL, IDC_SIZEALL);
    case kDropCursorInsert: return ::LoadCursorA(NULL, IDC_UPARROW);
    case kDropCursorJoin: return ::LoadCursorA(NULL, IDC_HAND);
    case kDropCursorSame: return ::LoadCursorA(NULL, IDC_ARROW);
    default: return ::LoadCursorA(NULL, IDC_NO);
    }
}
