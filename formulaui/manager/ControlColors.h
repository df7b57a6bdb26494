// The colours the main program hands over for the library's dialogs and controls
// (ControlColourBlock): nine groups, each a colour with its solid brush (and two values the
// controls read).
#pragma once
#include <cstdint>
#include <windows.h>
#include "shared/market/ControlColourBlock.h"

struct ControlColorGroup {
    COLORREF colour;
    int32_t values[2];  // group 1 carries one value
    HBRUSH brush;       // solid brush of the colour, owned
};

// Kind 1 keeps the block pointer for the controls; any other kind with a block copies the
// groups that lie inside the size the block states and replaces each such group's brush by one
// of its new colour. A null block changes nothing.
void ApplyControlColors(int kind, const void* colourBlock);
// The block kept by kind 1, or null; read it only through ReadControlColourGroupColour.
const void* GetKeptColorBlock();
// Group 1 ... 9; null outside.
const ControlColorGroup* GetControlColorGroup(int group);
// Deletes the brushes (unloading).
void ReleaseControlColorBrushes();
// The one group that colours the source editor, the parameter grid, the wizard and the report
// lists: the list-box pair at 104 of the block, counted as the trees' group (164) is.
inline constexpr int kEditorColourGroup = 4;
// That group's colour: from the block kept by kind 1 when it holds it, else the copied group.
COLORREF GetEditorBackgroundColour();
// Its first value, the wizard's text colour (the copied group's).
COLORREF GetEditorTextColour();
