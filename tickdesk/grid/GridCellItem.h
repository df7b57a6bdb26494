// The cell item that the grid's item operations and its drawing exchange. A column
// descriptor is a heading cell item with more behind it, so the layout is shared.
#pragma once
#include <windows.h>
#include <cstdint>
#include "platform/classlib/String.h"

struct GridCellItem {
    int row = 0;
    int col = 0;
    int32_t* mask = nullptr;     // null: kColumnDefaultMask; a descriptor's style word
    uint32_t state = 0;
    int32_t* format = nullptr;   // null: kColumnDefaultFormat
    CString text;
    int image = -1;
    COLORREF* backColour = nullptr;  // GridDefaultColourWord(): no colour of its own
    COLORREF* textColour = nullptr;
    void* itemData = nullptr;

    // The mask word, or the default mask when there is no mask pointer.
    int32_t MaskBits() const;
    // The format word, or the default format (0x26) when there is no format pointer.
    int32_t FormatBits() const;
};

// The grid's shared default-colour word (0xFF000000): a colour pointer that points here
// means "no colour of its own".
COLORREF* GridDefaultColourWord();
bool IsDefaultColour(const COLORREF* colour);
// The grid's shared default text format word (kColumnDefaultFormat).
int32_t* GridDefaultFormatWord();
