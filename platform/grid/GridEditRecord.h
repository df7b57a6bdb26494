// What a grid's in-place editor reports when a cell edit ends (WM_NOTIFY to the grid).
#pragma once
#include <windows.h>

// The notification code of an ended cell edit.
inline constexpr int kGridEndEdit = -106;
// Which fields of the item are set.
inline constexpr UINT kGridItemParam = 0x0002;  // lParam: the key that ended the edit
inline constexpr UINT kGridItemText = 0x0004;

struct GridEditItem {
    int row;
    int column;
    UINT mask;
    const char* text;  // valid while the notification is handled
    LPARAM lParam;
};

struct GridEditNotify {
    NMHDR header;
    GridEditItem item;
};
