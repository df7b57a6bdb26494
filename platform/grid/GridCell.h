// One cell of CGridCtrl: its text, DrawText format and state bits.
#pragma once
#include <windows.h>
#include "platform/classlib/String.h"

// Cell state bits.
inline constexpr UINT kGridCellFocused = 0x0001;
inline constexpr UINT kGridCellReadOnly = 0x0040;

struct CGridCell {
    CString text;
    UINT format = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX;
    UINT state = 0;
};
