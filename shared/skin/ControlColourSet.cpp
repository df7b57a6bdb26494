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
