// CCutRBottom: the pane under the right-hand column of a chart page: the quote table that
// fits the security and, under it, one switchable page (tick details, price table, small
// trend charts, cost distribution, Hong Kong queues, an HTML page...). Every object is made
// on first need and lives as long as the pane.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>
#include "chartlib/objects/CutBase.h"
#include "chartlib/objects/MaximisedPages.h"
#include "chartlib/panes/RightPageNotice.h"
#include "shared/market/MarketType.h"

class CCutStockTrend;
class CDrawRTable;
class CDrawRTickDetail;
class CDrawRStockTitle;
class CDrawRPriceVolume;
class CDrawRFundFlow;
class CDrawRHKBrokerQueue;
class CPositionGauge;
struct DispatchArgs;

// Host page flag of a standalone right-hand column that shows the quotes only.
constexpr DWORD kRightQuotesOnly = 0x800000;
// Host style bit read by the Hong Kong choices and the group.
constexpr DWORD kRightHostStyleBit2 = 0x4;
// Packets the pane builds itself.
constexpr uint16_t kRightTickRequest = 0x0603;
constexpr uint16_t kRightTickRequestB = 0x0B08;
constexpr uint16_t kRightHistoryTickRequest = 0x0604;
constexpr uint16_t kRightTickPush = 0x0A06;
constexpr int kRightTickRequestSize = 36;
constexpr int kRightHistoryTickRequestSize = 44;
constexpr int kRightTickPushSize = 28;
constexpr uint32_t kRightDispatchFlags = 0x801;

class CCutRBottom : public CCutBase {
    DECLARE_DYNCREATE(CCutRBottom)
public:
    // For restoring from a page file: mode and page -1, an empty stock record.
    CCutRBottom();
    // A null stock writes a run-log line and goes on with an empty record.
    CCutRBottom(const RECT& rect, const StockEntry* stockRecord, CZqView* pHost);
    ~CCutRBottom() override;

    // --- overrides
    void Serialize(CArchive& ar) override;
    void ReleaseData() override;
    int SetBounds(const RECT* rect, CZqView* pHost) override;
    // The visible objects, in creation order.
    void Draw(CDC* pDC, const CRect& clip) override;
    // With the host every object of the pane is registered again, or its registration dropped.
    int AttachHost(CZqView* pHost, int withSelf) override;
    CZqBase* DetachFromHost(CZqBase* obj, int withSelf) override;
    int OnMouseWheel(UINT flags, short delta, int x, int y) override;
    int OnLButtonDown(UINT flags, int x, int y, int extra) override;
    int OnLButtonDblClk(UINT flags, int x, int y, int extra) override;
    int OnLButtonUp(UINT flags, int x, int y, int extra) override;
    int OnMouseMove(UINT flags, int x, int y, int extra) override;
    int OnRButtonUp(UINT flags, int x, int y, int a, int b) override;
    int HoverTest(UINT flags, int x, int y) override;
    int OnKeyMessage(UINT a, UINT b, UINT c) override;
    StockEntry* GetStockRecord() const override;
    uint8_t* BuildRequest(int sequence, int16_t* length, int kind, DispatchArgs* lists);
    uint8_t* BuildRequest(int stockSlot, int sequence, int16_t* length, int kind, int, int, int) override;
    void Enable(bool) override {}
    int OnCommand(UINT command, LPARAM param) override;
    int GetMenuId(UINT a, int b, int c) override;
    void* GetSourceObject() const override;
    void* LookupItem(WPARAM a, LPARAM b) override;
    int SetStock(StockEntry* record) override;
    int Layout(const RECT* rect, CZqView* pHost, int flag) override;
    int OnUpdate(void* pNewData, CZqView* pView) override;
    CString GetName() const override;
    // The name at a point (host coordinates).
    CString GetNameAt(POINT point) const;

    // --- own operations
    int SelectPage(int id);
    void SetMode(int value) override;
    void SendPageRequests();
    // The quote table's and the page's requests, with the given sequence (one the page beside
    // the column asked with, so that the answers of both pass the sequence check).
    void SendPageRequests(uint8_t sequence);
    void ChooseQuoteTables();
    void ShowPageObjects(CZqBase* shownMain, CZqBase* pageObject, CZqView* pHost, int id, const RECT& area);
    void PlaceTablePage(CZqBase* table, CZqView* pHost, int id, RECT& area, const RECT& whole, bool stretch);
    void HideOtherQuoteTables(CZqBase* keep);
    // Page 40004: the index trend pane (a CZqBase*); pages 40008 and 40041: the cost pane's
    // answer to its cost query with the id; else null.
    void* GetPageObject(int id);
    static int GetPriceScaleFactor(int kind);

    // --- lazy getters; null when the object is refused or cannot be made
    CDrawRStockTitle* GetTitleTable();
    CDrawRTable* GetStockInfoTable();
    CDrawRTable* GetBondInfoTable();
    CDrawRTable* GetFundInfoTable();
    CDrawRTable* GetFuturesTable();
    CDrawRTable* GetIndexFuturesTable();
    CDrawRTable* GetTenLevelTable();
    CDrawRTable* GetTenLevelTableB();
    CDrawRTable* GetMetalsTable();
    CDrawRTable* GetIndexQuoteTable();
    CDrawRTable* GetIndexInfoTable();
    CDrawRTickDetail* GetDetailTable();
    CDrawRTickDetail* GetDetailTableB(int variant);
    CDrawRTickDetail* GetFuturesDetailTable();
    CDrawRTickDetail* GetOuterDetailTable();
    CDrawRPriceVolume* GetPriceTable();
    CCutStockTrend* GetTrendPane();
    CCutStockTrend* GetIndexTrendPane();
    CZqDrawObj* GetCostPane();
    CZqDrawObj* GetDealerCostPane();
    CZqDrawObj* GetUnlockCostPane();
    CDrawRTable* GetHKStaticTable();
    CDrawRTable* GetHKStaticTableB();
    CDrawRTable* GetHKRelatedTable();
    CDrawRHKBrokerQueue* GetHKBuyCodeTable();
    CDrawRHKBrokerQueue* GetHKSellCodeTable();
    CDrawRHKBrokerQueue* GetHKBuyNameTable();
    CDrawRHKBrokerQueue* GetHKSellNameTable();
    CDrawRTable* GetHKBidAskTable();
    CDrawRTable* GetHKQuoteTable();
    CDrawRTable* GetHKQuoteTableB();
    CDrawRTable* GetHKValueTable();
    CDrawRTable* GetHKValueTableB();
    CDrawRTable* GetHKInfoTable();
    CDrawRTable* GetRangeTable();
    CDrawRTable* GetForexTable();
    CDrawRTable* GetFuturesStatTable();
    CDrawRFundFlow* GetFundFlowFigure();
    CPositionGauge* GetPositionGauge();

    // --- fields, in order
    CDrawRStockTitle* titleTable = nullptr;
    CDrawRTable* stockInfoTable = nullptr;
    CDrawRTable* bondInfoTable = nullptr;
    CDrawRTable* fundInfoTable = nullptr;
    CDrawRTable* futuresTable = nullptr;
    CDrawRTable* indexFuturesTable = nullptr;
    CDrawRTable* tenLevelTable = nullptr;
    CDrawRTable* tenLevelTableB = nullptr;
    CDrawRTable* metalsTable = nullptr;
    CDrawRTable* indexQuoteTable = nullptr;
    CZqDrawObj* mainTable = nullptr;  // one of the tables above, not owned
    CDrawRTable* indexInfoTable = nullptr;
    CDrawRTickDetail* detailTable = nullptr;
    CDrawRTickDetail* detailTableB = nullptr;
    CDrawRTickDetail* futuresDetailTable = nullptr;
    CDrawRTickDetail* outerDetailTable = nullptr;
    CDrawRTickDetail* secondTable = nullptr;  // one of the detail tables, not owned
    CDrawRPriceVolume* priceTable = nullptr;
    CCutStockTrend* trendPane = nullptr;
    CCutStockTrend* indexTrendPane = nullptr;
    CZqDrawObj* costPane = nullptr;
    CZqDrawObj* dealerCostPane = nullptr;
    CZqDrawObj* unlockCostPane = nullptr;
    CDrawRTable* hkStaticTable = nullptr;
    CDrawRTable* hkRelatedTable = nullptr;
    CDrawRHKBrokerQueue* hkBuyNameTable = nullptr;
    CDrawRHKBrokerQueue* hkSellNameTable = nullptr;
    CDrawRHKBrokerQueue* hkBuyCodeTable = nullptr;
    CDrawRHKBrokerQueue* hkSellCodeTable = nullptr;
    CDrawRTable* hkBidAskTable = nullptr;
    CDrawRTable* hkQuoteTable = nullptr;
    CDrawRTable* hkQuoteTableB = nullptr;
    CDrawRTable* hkStaticTableB = nullptr;
    CDrawRTable* hkValueTableB = nullptr;
    CDrawRTable* hkInfoTable = nullptr;
    CDrawRTable* hkValueTable = nullptr;
    CDrawRTable* rangeTable = nullptr;
    CDrawRTable* forexTable = nullptr;
    CDrawRTable* futuresStatTable = nullptr;
    CDrawRFundFlow* fundFlowFigure = nullptr;
    HWND htmlWindow = NULL;  // the host's window
    MaximisedPages maximisedPages;
    int mode = -1;
    int page = -1;
    std::vector<CZqBase*> ownObjects;  // owned, in creation order
    std::vector<CCutStockTrend*> linkedObjects;  // the small trend panes, not owned (ownObjects has them)
    CZqDrawObj* activePageObject = nullptr;
    CPositionGauge* positionGauge = nullptr;

    // The display-mode byte of detailTableB (1 in mode 18, 2 in mode 19 and on 40044).
    uint8_t detailModeB = 0;
    // The broker names' language: 1 Chinese, 2 English.
    int brokerNameLanguage = 1;

private:
    bool Embedded() const;
    bool Standalone() const { return !Embedded(); }
    bool Guarded(std::initializer_list<int> pages) const;
    // The creation steps every object shares after its construction; the object or null.
    template <typename T>
    T* Adopt(T* object);
    void AdoptTrendPane(CCutStockTrend* pane);
    void ReleaseOwnObjects();
    CZqBase* FindFuturesMain(MarketType word);
    CDrawRTickDetail* MakeDetail(int variant);
    CZqBase* BrokerTableOf(int id) const;
    CZqBase* PageTableOf(int id) const;
    CDrawRTickDetail* ChooseSecond(int id);
    void Relayout();
    void NotifyHost(int id, int action, const RECT* area);
    void ShowHostArea(int show, const RECT& area);
    void AfterPageSwitch();
    void SwitchTo(int id, bool sendNotice);
    bool WantsTickData() const;
    uint8_t* BuildTickRequest(uint16_t type, uint8_t sequence, int16_t* length) const;
    uint8_t* BuildHistoryTickRequest(uint8_t sequence, int16_t* length) const;
    uint8_t* BuildTickPush(uint8_t sequence, int16_t* length) const;
    uint8_t* BuildTickPacket(uint8_t sequence, int16_t* length, DispatchArgs* lists);
    void AppendMainPacket(uint8_t sequence, DispatchArgs* lists, int asPage);
    bool MainOptionalPacket() const;
    void PutStockToTables(StockEntry* record);
    void StoreCostSource(int id, CZqDrawObj* pane);
    int FlipMaximised(int id);
};

// The stock dialog of the right-hand tool bar, repainted when the right-hand stock changes;
// the shell sets it (null: none).
void SetRightStockDialog(HWND dialog);
// The pane host's maker of the right-hand group, installed by the shell.
void InstallRightPanes();
