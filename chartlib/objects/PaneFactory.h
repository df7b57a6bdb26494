// Makers of the panes and pane parts that live in higher folders: each pane's own code
// sets its maker; until then the maker gives null and callers show nothing.
#pragma once
#include "chartlib/objects/ZqView.h"

class CZqDrawObj;
class CCursorLabel;

// What a pane is made with: its slot, the host, the stock, the host's request, the K-line
// period, the page's indicator set of the K-line pane and the pane's style.
struct PaneOpening {
    int slot = 0;
    CZqView* host = nullptr;
    StockEntry* stock = nullptr;
    const ChartOpenRequest* request = nullptr;
    int period = 0;
    void* indicatorSet = nullptr;
    uint32_t style = 0;
};
using PaneMaker = CCutBase* (*)(const PaneOpening& opening);
void SetPaneMaker(int slot, PaneMaker maker);
PaneMaker GetPaneMaker(int slot);
CCutBase* MakePane(const PaneOpening& opening);

// The time (style 0x2000) and value (0x4000) cursor labels of a pane; a CCursorLabel unless
// a maker is set.
using CursorLabelMaker = CZqDrawObj* (*)(uint32_t style);
void SetCursorLabelMaker(CursorLabelMaker maker);
CZqDrawObj* MakeCursorLabel(uint32_t style);

// The floating quote box of a pane, a quote table of the given kind.
using FloatBoxMaker = CZqDrawObj* (*)(int kind, CZqView* host);
void SetFloatBoxMaker(FloatBoxMaker maker);
CZqDrawObj* MakeFloatBox(int kind, CZqView* host);

// The right-hand group's bottom pane builds its request for another pane (the Gann pane):
// null and length 0 when the group has no bottom pane. Set by the right-hand column's code.
struct DispatchArgs;
using RightBottomRequestBuilder = uint8_t* (*)(CCutBase* group, int sequence, int16_t* length, DispatchArgs* lists);
void SetRightBottomRequestBuilder(RightBottomRequestBuilder builder);
RightBottomRequestBuilder GetRightBottomRequestBuilder();
