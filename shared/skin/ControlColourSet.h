// The colour set of the skinned dialogs and controls of one module (a library keeps its own):
// the nine groups of the main program's colour block (ControlColourBlock), each a colour with
// its solid brush and the two values the controls read, and the block a kind-1 call keeps.
#pragma once
#include <cstdint>
#include <windows.h>
#include "shared/market/ControlColourBlock.h"

struct ControlColorGroup {
    COLORREF colour;
    int32_t values[2];  // group 1 carries one value
    HBRUSH brush;       // solid brush of the colour, owned; null until a block was copied
};

// Kind 1 keeps the block pointer for the controls; any other kind with a block copies the
// groups that lie inside the size the block states and replaces each such group's brush by one
// of its new colour. A null block changes nothing. Returns the number of groups copied.
int ApplyControlColors(int kind, const void* colourBlock);
// The block kept by kind 1, or null; read it only through ReadControlColourGroupColour.
const void* GetKeptColorBlock();
// Group 1 ... 9; null outside.
const ControlColorGroup* GetControlColorGroup(int group);
// Deletes the brushes (unloading).
void ReleaseControlColorBrushes();
// The group a control-colour request of kind nCtlColor (CTLCOLOR_MSGBOX ... CTLCOLOR_STATIC)
// paints with, in the order of the block's pairs: dialogs and message boxes the dialog pair,
// then static text, edit, list box, scroll bar and button; 0 for any other kind.
int ControlColorGroupFor(UINT nCtlColor);
// The answer of a skinned dialog to that request: the DC takes the group's text and background
// colours and the group's brush is returned; null, the DC untouched, while the group has no
// brush (no block copied yet), so that the system's colours stay.
HBRUSH PaintWithControlColors(HDC hDC, UINT nCtlColor);
