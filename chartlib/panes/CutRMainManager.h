// CCutRMainManager: the chart object that fills the right-hand column of a chart page. It
// holds one pane per kind of right-hand content (the bottom pane for securities, three index
// panes) and shows one at a time; everything asked of the group goes to that pane.
#pragma once
#include "chartlib/objects/CutBase.h"

class CCutRBottom;

class CCutRMainManager : public CCutBase {
    DECLARE_DYNCREATE(CCutRMainManager)
public:
    // For restoring from a page file: no panes until the kind is read.
    CCutRMainManager() = default;
    CCutRMainManager(int kind, const StockEntry* stockRecord, CZqView* pHost);
    ~CCutRMainManager() override;

    // --- overrides; without a current pane each answers its neutral value
    void Serialize(CArchive& ar) override;
    void ReleaseData() override;
    int SetBounds(const RECT* rect, CZqView* pHost) override;
    void Draw(CDC* pDC, const CRect& clip) override;
    int OnMouseWheel(UINT flags, short delta, int x, int y) override;
    void OnNotify(CZqView* pHost, int code, LPARAM param) override;
    int OnLButtonDown(UINT flags, int x, int y, int extra) override;
    int OnLButtonDblClk(UINT flags, int x, int y, int extra) override;
    int OnLButtonUp(UINT flags, int x, int y, int extra) override;
    int OnMouseMove(UINT flags, int x, int y, int extra) override;
    int OnRButtonUp(UINT flags, int x, int y, int a, int b) override;
    int HoverTest(UINT flags, int x, int y) override;
    int OnKeyMessage(UINT a, UINT b, UINT c) override;
    StockEntry* GetStockRecord() const override;
    int AttachHost(CZqView* pHost, int withSelf) override;
    uint8_t* BuildRequest(int stockSlot, int sequence, int16_t* length, int kind, int a, int b, int c) override;
    void Enable(bool bEnable) override;
    int OnCommand(UINT command, LPARAM param) override;
    int GetMenuId(UINT a, int b, int c) override;
    void* GetSourceObject() const override;
    void* LookupItem(WPARAM a, LPARAM b) override;
    int SetStock(StockEntry* record) override;
    int Layout(const RECT* rect, CZqView* pHost, int flag) override;
    int OnUpdate(void* pNewData, CZqView* pView) override;
    // The current pane's requests (the quote table with its page), with a new sequence.
    void RequestData() override;
    CString GetNameAt(POINT point) const;

    // --- own operations
    void ChoosePane(const StockEntry* stockRecord);
    int ShowPage(int kind);
    int SwitchBottomPage(int id);
    CCutRBottom* GetRBottom() const { return bottomPane; }
    void* GetBottomPageObject(int id);
    // The current pane's requests with the given sequence: a column beside a page asks with the
    // page's, so that neither's answers fail the sequence check.
    void SendPanelRequests(uint8_t sequence);
    // 0 when the StockKeys are equal or either is missing, else -1 or 1 in byte order.
    int CompareStock(const StockEntry* stockRecord) const;

    // --- fields, in order
    int32_t groupKind = 3;
    CCutRBottom* bottomPane = nullptr;      // owned
    CCutBase* indexTrendGroupPane = nullptr;   // kind 5, owned
    CCutBase* indexDetailGroupPane = nullptr;  // kind 6, owned
    CCutBase* indexDetailGroupPaneB = nullptr; // kinds 7 and 9, owned
    CCutBase* currentPane = nullptr;

    // The flag of the last host refresh: true for the bottom pane's detail and trend kinds.
    bool lastRefreshDetail = false;

    // The title a page gives its right-hand column ("[图形分析]" on the graph analysis pages).
    void SetTitle(const CString& text) { title = text; }
    const CString& GetTitle() const { return title; }
    CString title;

private:
    CCutBase* Adopt(CCutBase* pane);
    CCutBase* IndexPane(int kind);
    void DetachCurrent();
    void AttachCurrent();
    void DeletePanes();
};

// The pane host's maker of the right-hand group, in the tick-detail kind 3.
CCutBase* MakeRightGroupPane(const struct PaneOpening& opening);
