// CCutGannAnalysis: the Gann pane of a chart page. It shows the Gann square or the Gann
// hexagon over the whole pane, one at a time, hands mouse, keys, menus and data-window
// queries to it, and asks for its security's quotes through the right-hand bottom pane. The
// figures are registered with the host, which draws the visible one.
#pragma once
#include "chartlib/objects/ChartOpenRequest.h"
#include "chartlib/objects/CutBase.h"
#include "chartlib/objects/ZqMinuteFigure.h"

struct DispatchArgs;
class CDrawGannBase;

constexpr int kGannSquareSubType = 112;
constexpr int kGannHexagonSubType = 113;
constexpr int kGannDataWindowCommand = 30220;

class CCutGannAnalysis : public CCutBase {
    DECLARE_DYNCREATE(CCutGannAnalysis)
public:
    CCutGannAnalysis();
    CCutGannAnalysis(const RECT& rect, CZqView* pHost, const StockEntry* stockRecord);
    ~CCutGannAnalysis() override;

    void SetRequest(const ChartOpenRequest* value);
    void ShowFigure(const StockEntry* stockRecord);

    // --- forwarding entries
    int EditProperties() override;
    int OnLButtonDown(UINT flags, int x, int y, int extra) override;
    int OnLButtonDblClk(UINT flags, int x, int y, int extra) override;
    int OnLButtonUp(UINT flags, int x, int y, int extra) override;
    int OnMouseMove(UINT flags, int x, int y, int extra) override;
    int OnKeyMessage(UINT key, UINT repeat, UINT flags) override;
    void RequestData() override;
    uint8_t* BuildRequest(int stockSlot, int sequence, int16_t* length, int kind, int a, int b, int c) override;
    int OnMouseMoveAfter(UINT flags, int x, int y, int a, int b) override;
    int GetMenuId(UINT a, int b, int c) override;
    int HitTestHandles(int x, int y, CZqView* pHost, int a, int b) override;
    int SetStock(StockEntry* stockRecord) override;
    int SetBounds(const RECT* rect, CZqView* pHost) override;
    void MoveTo(RECT rect) override;
    CString GetName() const override;

    // The pane's share of a batch: its stock and the bottom pane's packet go into lists.
    uint8_t* BuildRequest(DispatchArgs* lists, int sequence, int16_t* length);
    CDrawGannBase* Figure() const { return figure; }

    // Fields, in order.
    DataWindowTexts tipTexts;
    CString tipExtra;
    CDrawGannBase* figure = nullptr;  // one of the owned figures
    ChartOpenRequest request;
};

// The pane host's maker of the Gann pane.
CCutBase* MakeGannPane(const struct PaneOpening& opening);
