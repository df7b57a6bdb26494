#include "shared/skin/ControlColourSet.h"

namespace {

const void* g_keptBlock = nullptr;
ControlColorGroup g_groups[kControlColourGroups] = {};

}  // namespace

int ApplyControlColors(int kind, const void* colourBlock) {
    if (kind == 1) {
        g_keptBlock = colourBlock;
        return 0;
    }
    if (colourBlock == nullptr) return 0;
    // Only the groups the block holds change; the others keep their colours and brushes.
    ControlColourValues read[kControlColourGroups];
    const int count = ReadControlColourGroups(colourBlock, read);
    for (int group = 1; group <= count; ++group) {
        ControlColorGroup& g = g_groups[group - 1];
        g.colour = static_cast<COLORREF>(read[group - 1].colour);
        g.values[0] = static_cast<int32_t>(read[group - 1].text);
        g.values[1] = static_cast<int32_t>(read[group - 1].value);
        if (g.brush != NULL) ::DeleteObject(g.brush);
        g.brush = ::CreateSolidBrush(g.colour);
    }
    return count;
}

const void* GetKeptColorBlock() { return g_keptBlock; }

const ControlColorGroup* GetControlColorGroup(int group) {
    return group >= 1 && group <= kControlColourGroups ? &g_groups[group - 1] : nullptr;
}

void ReleaseControlColorBrushes() {
    for (ControlColorGroup& g : g_groups) {
        if (g.brush != NULL) ::DeleteObject(g.brush);
        g.brush = NULL;
    }
}

int ControlColorGroupFor(UINT nCtlColor) {
    switch (nCtlColor) {
    case CTLCOLOR_MSGBOX:
    case CTLCOLOR_DLG: return 1;
    case CTLCOLOR_STATIC: return 2;
    case CTLCOLOR_EDIT: return 3;
    case CTLCOLOR_LISTBOX: return 4;
    case CTLCOLOR_SCROLLBAR: return 5;
    case CTLCOLOR_BTN: return 6;
    default: return 0;
    }
}

HBRUSH PaintWithControlColors(HDC hDC, UINT nCtlColor) {
    const ControlColorGroup* group = GetControlColorGroup(ControlColorGroupFor(nCtlColor));
    if (group == nullptr || group->brush == NULL || hDC == NULL) return NULL;
    ::SetTextColor(hDC, static_cast<COLORREF>(group->values[0]));
    ::SetBkColor(hDC, group->colour);
    return group->brush;
}
