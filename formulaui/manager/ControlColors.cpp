/*
 * Answers with fixed white or black while the group's brush is still null; only the background
 * looks in the kept block first, the text colour comes straight from the group.
 */
#include "formulaui/manager/ControlColors.h"

COLORREF GetEditorBackgroundColour() {
    uint32_t kept = 0;
    if (const void* block = GetKeptColorBlock())
        if (ReadControlColourGroupColour(block, kEditorColourGroup, &kept)) return static_cast<COLORREF>(kept);
    const ControlColorGroup* group = GetControlColorGroup(kEditorColourGroup);
    return group->brush != NULL ? group->colour : RGB(255, 255, 255);
}

COLORREF GetEditorTextColour() {
    const ControlColorGroup* group = GetControlColorGroup(kEditorColourGroup);
    return group->brush != NULL ? static_cast<COLORREF>(group->values[0]) : RGB(0, 0, 0);
}
