#include "formulaui/manager/ControlColors.h"
#include <cstring>
#include "shared/market/PacketBytes.h"

namespace {

const void* g_keptBlock = nullptr;
// Until the main program sends its scheme the editors' group (3) is white with black text.
ControlColorGroup g_groups[kControlColorGroups] = {{}, {}, {RGB(255, 255, 255), {0, 0}, NULL}};

// Group 1 at 48 (colour) and 52 (value); groups 2 to 9 at 64 + 20 (k - 2): colour, two values.
void ReadGroup(const void* block, int group, ControlColorGroup& out) {
    if (group == 1) {
        out.colour = static_cast<COLORREF>(ValueAt<int32_t>(block, 48));
        out.values[0] = ValueAt<int32_t>(block, 52);
        out.values[1] = 0;
        return;
    }
    int offset = 64 + 20 * (group - 2);
    out.colour = static_cast<COLORREF>(ValueAt<int32_t>(block, offset));
    out.values[0] = ValueAt<int32_t>(block, offset + 4);
    out.values[1] = ValueAt<int32_t>(block, offset + 8);
}

}  // namespace

void ApplyControlColors(int kind, const void* colourBlock) {
    if (kind == 1) {
        g_keptBlock = colourBlock;
        return;
    }
    if (colourBlock == nullptr) return;
    for (int group = 1; group <= kControlColorGroups; ++group) {
        ControlColorGroup& g = g_groups[group - 1];
        ReadGroup(colourBlock, group, g);
        if (g.brush != NULL) ::DeleteObject(g.brush);
        g.brush = ::CreateSolidBrush(g.colour);
    }
}

const void* GetKeptColorBlock() { return g_keptBlock; }

const ControlColorGroup* GetControlColorGroup(int group) {
    return group >= 1 && group <= kControlColorGroups ? &g_groups[group - 1] : nullptr;
}

void ReleaseControlColorBrushes() {
    for (ControlColorGroup& g : g_groups) {
        if (g.brush != NULL) ::DeleteObject(g.brush);
        g.brush = NULL;
    }
}

COLORREF GetEditorBackgroundColour() { return g_groups[2].colour; }
COLORREF GetEditorTextColour() { return static_cast<COLORREF>(g_groups[2].values[0]); }
