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
// Group 3: the background of the source editor, the parameter grid, the wizard and the report
// lists, and its first value the wizard's text colour.
COLORREF GetEditorBackgroundColour();
COLORREF GetEditorTextColour();
