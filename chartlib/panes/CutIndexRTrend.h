// CCutIndexRTrend: the right-hand column of an index page: the index's name rows, its quote
// rows and a small minute chart of it below them. A double click gives the chart the whole
// space under the name rows and back; a click on the name rows opens the multi-stock page.
#pragma once
#include "chartlib/objects/CutBase.h"

class CCutStockTrend;
class CDrawRIndexInfo;
class CDrawRStockTitle;
class CDrawRTable;

// Flag bits the index right-hand panes add to the chart object's state byte.
constexpr uint8_t kIndexRightPaneState = 0x18;
// The main data object's command of the multi-stock page.
constexpr int kMultiStockPageCommand = 30066;
constexpr int kIndexRightClickSlack = 10;  // pixels the click band reaches left of its target
constexpr int kIndexTrendGap = 10;         // between the quote rows and the chart
constexpr int kIndexTrendBottomGap = 3;

class CCutIndexRTrend : public CCutBase {
public:
    CCutIndexRTrend(const RECT& rect, const StockEntry* security, CZqView* pHost);
    ~CCutIndexRTrend() override;

    void Serialize(CArchive&) override {}
    void ReleaseData() override;
    int SetBounds(const RECT* rect, CZqView* pHost) override;
    int OnLButtonDown(UINT flags, int x, int y, int extra) override;
    int OnLButtonDblClk(UINT flags, int x, int y, int extra) override;
    int HoverTest(UINT flags, int x, int y) override;
    uint8_t* BuildRequest(int stockSlot, int sequence, int16_t* length, int kind, int a, int b, int c) override;
    int SetStock(StockEntry* security) override;
    int Layout(const RECT* rect, CZqView* pHost, int keepShare) override;
    CString GetNameAt(POINT point) const;

    int IsEnlarged() const { return enlarged ? 1 : 0; }

    CDrawRStockTitle* nameTable = nullptr;
    CDrawRIndexInfo* infoTable = nullptr;
    CCutStockTrend* miniPane = nullptr;

private:
    bool enlarged = false;
};

// The height a table keeps in the layout (its rows' height while it has none).
int IndexTableHeight(CDrawRTable* table);
// Shared by the index right-hand panes: the point in target's rectangle widened to the left.
bool InIndexClickBand(const CZqDrawObj* target, int x, int y);
// Command 30066 to the host's main data object; 1 when the point hit the band.
int OpenMultiStockPage(const CZqDrawObj* target, int x, int y, CZqView* pHost);
// The link cursor over the band; 1 when set.
int SetIndexLinkCursor(const CZqDrawObj* target, int x, int y);
