#include "chartlib/objects/PaneFactory.h"
#include "shared/market/SeamRegistry.h"
#include "chartlib/objects/CursorLabel.h"
#include "chartlib/objects/CutGannAnalysis.h"

namespace {
PaneMaker g_paneMakers[kPaneSlotCount] = {};
RightBottomRequestBuilder g_bottomBuilder = nullptr;
// The Gann pane lives in this folder: its maker is there from the start.
const bool g_gannMaker = (g_paneMakers[kPaneGann] = MakeGannPane, true);
CursorLabelMaker g_labelMaker = nullptr;
FloatBoxMaker g_floatBoxMaker = nullptr;
}  // namespace

void SetPaneMaker(int slot, PaneMaker maker)
{
    if (slot >= 0 && slot < kPaneSlotCount)
        g_paneMakers[slot] = maker;
}

PaneMaker GetPaneMaker(int slot) { return slot >= 0 && slot < kPaneSlotCount ? g_paneMakers[slot] : nullptr; }

CCutBase* MakePane(const PaneOpening& opening)
{
    PaneMaker maker = GetPaneMaker(opening.slot);
    return maker != nullptr ? maker(opening) : nullptr;
}

void SetCursorLabelMaker(CursorLabelMaker maker) { g_labelMaker = maker; }
CZqDrawObj* MakeCursorLabel(uint32_t style)
{
    if (g_labelMaker != nullptr)
        return g_labelMaker(style);
    auto* label = new CCursorLabel(CRect());
    label->AddStyle(style);
    return label;
}

ZQ_SEAM(FloatBoxMaker);
void SetFloatBoxMaker(FloatBoxMaker maker) { ZQ_SEAM_SET(FloatBoxMaker, maker); g_floatBoxMaker = maker; }
CZqDrawObj* MakeFloatBox(int kind, CZqView* host) { return g_floatBoxMaker != nullptr ? g_floatBoxMaker(kind, host) : nullptr; }

ZQ_SEAM(RightBottomRequestBuilder);
void SetRightBottomRequestBuilder(RightBottomRequestBuilder builder) { ZQ_SEAM_SET(RightBottomRequestBuilder, builder); g_bottomBuilder = builder; }
RightBottomRequestBuilder GetRightBottomRequestBuilder() { return g_bottomBuilder; }
