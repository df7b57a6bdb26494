// The colours the main program hands over for the library's dialogs and controls: the skinned
// library's colour set (ControlColourSet), and the one group the formula editors paint with.
#pragma once
#include <windows.h>
#include "shared/skin/ControlColourSet.h"

// The one group that colours the source editor, the parameter grid, the wizard and the report
// lists: the list-box pair at 104 of the block, counted as the trees' group (164) is.
inline constexpr int kEditorColourGroup = 4;
// That group's colour: from the block kept by kind 1 when it holds it, else the copied group;
// white until the main program sends its scheme.
COLORREF GetEditorBackgroundColour();
// Its first value, the wizard's text colour (the copied group's; black until then).
COLORREF GetEditorTextColour();
