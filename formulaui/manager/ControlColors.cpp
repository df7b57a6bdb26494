#include "formulaui/manager/ControlColors.h"
#include "shared/market/ControlColourBlock.h"

namespace {

const void* g_keptBlock = nullptr;
// Until the main program sends its scheme the editors' group is white with black text.
ControlColorGroup g_groups[kControlColourGroups] = {{}, {}, {}, {RGB(255, 255, 255), {0, 0}, NULL}};
static_assert(kEditorColourGroup == 4, "the white default above sits in the editors' group");

}  // namespace

void ApplyControlColors(int kind, const void* colourBlock) {
    if (kind == 1) {
        g_keptBlock = colourBlock;
        return;
    }
    if (colourBlock == nullptr) return;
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

COLORREF GetEditorBackgroundColour() {
    uint32_t kept = 0;
    if (g_keptBlock != nullptr && ReadControlColourGroupColour(g_keptBlock, kEditorColourGroup, &kept))
        return static_cast<COLORREF>(kept);
    return g_groups[kEditorColourGroup - 1].colour;
}
COLORREF GetEditorTextColour() { return static_cast<COLORREF>(g_groups[kEditorColourGroup - 1].values[0]); }
