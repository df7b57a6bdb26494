// The cursors of a figure drag in the K-line pane.
#pragma once
#include <windows.h>

enum PaneDropCursor : int {
    kDropCursorDrag = 1,
    kDropCursorNone = 2,    // no drop here
    kDropCursorInsert = 3,  // a group of its own at this place
    kDropCursorJoin = 4,    // drawn over the group under the point
    kDropCursorSame = 5,    // nothing will move
};

HCURSOR LoadDropCursor(int kind);
