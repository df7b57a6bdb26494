// CFLHomeView: the home page of block indices. Four block pages in a 2 x 2 splitter: the
// upper left lists the block indices, the lower left the members of the block chosen there,
// the right column a minute trend that follows each of them. A second after it is built the
// frame refreshes its main page; the first answer that is not of the frame's quote link then
// opens the chosen block again a second later.
#pragma once
#include <cstdint>
#include "chartlib/objects/ChartOpenRequest.h"
#include "tickdesk/pageviews/ViewCutPage.h"

class CViewBlockPage;
class CZqGridTable;
class ST_SplitterWnd;

// The view's two timers: fixed ids, apart from the page's own.
constexpr UINT_PTR kHomeRefreshTimer = 20481;
constexpr UINT_PTR kHomeReopenTimer = 20482;
constexpr UINT kHomeTimerPeriod = 1000;
// The upper left list: block indices with their column group.
constexpr int32_t kHomeBlockOpenType = 272;
constexpr uint32_t kHomeBlockIndexSubType = 320;
constexpr uint16_t kHomeBlockIndexMarket = 0x110E;
constexpr uint32_t kHomeBlockMembersSubType = 512;
constexpr const char* kHomeBlockColumnGroup = "板块指数列分组";

class CFLHomeView : public CViewCutPage {
    DECLARE_DYNCREATE(CFLHomeView)
public:
    CFLHomeView();

    enum State : uint8_t { kBuilt = 0, kRefreshed = 2, kReopenStarted = 3 };
    uint8_t GetState() const { return m_state; }
    ST_SplitterWnd* GetInnerSplitter() const;
    // The block page of a cell; null outside the grid or before the panes exist.
    CViewBlockPage* GetBlockPane(int row, int col) const;

    void OnInitialUpdate() override;
    LRESULT OnCommData(WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnTimer(UINT_PTR nId) override;
    int ShowStock(const StockEntry*, int, int, const std::vector<StockKey>*) override { return 0; }

    // The request of the lower left list: the members of the block whose 8-character code is given.
    static ChartOpenRequest BlockMembersRequest(const char* code);
    static ChartOpenRequest BlockIndexRequest();

protected:
    // Builds the splitter and the four panes; 0 (and no splitter) when either fails.
    int BuildPanes();
    // A pane opens the request; with bOwnTable the page hosts its own table window during
    // the open, and the table opens the request as well.
    virtual int OpenPane(CViewBlockPage* pPane, const ChartOpenRequest& request, BOOL bOwnTable);
    // The grid of a pane's table window; null without one.
    virtual CZqGridTable* PaneGrid(CViewBlockPage* pPane) const;
    // The 8-character code of a grid's current entry; false without one.
    virtual bool CurrentEntryCode(CZqGridTable* pGrid, char code[8]) const;
    // The grid shows the columns of a column group.
    virtual void ApplyColumnGroup(CZqGridTable* pGrid, LPCSTR lpszGroup) {}
    // Whether the answer came over the frame's current quote link.
    virtual bool IsQuoteLinkAnswer(const CommNotify* pNotify) const;
    // The block chosen in the upper left list is opened again in the lower left one.
    virtual void ReopenSelectedBlock();
    virtual void RefreshFrameMainPage();

    uint8_t m_state = kBuilt;
    COLORREF m_barColour = 0;
    bool m_bLinked = false;
};
