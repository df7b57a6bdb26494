// CViewTopPage: a page that paints one stock's money flow of one day in four order classes:
// open type 118 the net amounts, 119 the volumes, 120 the title band only. It follows the
// K-line cursor's date (message 1032) and the K-line pane's money-flow data block.
#pragma once
#include <cstdint>
#include <memory>
#include "shared/market/StockEntry.h"
#include "tickdesk/pageviews/MoneyFlowDay.h"
#include "tickdesk/pageviews/ViewCutPage.h"

class CCutBase;
class CZqDrawObj;
struct MoneyFlowBlock;

constexpr UINT kMoneyFlowDateMessage = WM_USER + 8;  // 1032
constexpr int kTopPageNetAmount = 118;
constexpr int kTopPageVolume = 119;
constexpr int kTopPageIndicator = 120;
constexpr int kTopPageTitleHeight = 20;

#pragma pack(push, 1)
// The K-line cursor's date and stock, as message 1032 carries it.
struct MoneyFlowCursor {
    int32_t date;  // yyyymmdd
    char code[6];
};
#pragma pack(pop)
static_assert(sizeof(MoneyFlowCursor) == 10);

// What a linked notice of a K-line pane carries: the pane and the cursor's date.
struct MoneyFlowNotice {
    CCutBase* pane = nullptr;
    const int32_t* date = nullptr;
};

class CViewTopPage : public CViewCutPage {
    DECLARE_DYNCREATE(CViewTopPage)
public:
    CViewTopPage();
    ~CViewTopPage() override;

    // Stores the request, titles the page by its type, shows the page's stock (the default
    // one without) and registers a 118 or 119 page as its type's money-flow page.
    int OpenChart(const ChartOpenRequest& request);
    // The page host's opening (an inserted unit, a page file) is this one: no pane, no stock
    // to resolve, the open type kept. Returns 0.
    int OpenChart(const ChartOpenRequest& request, int, int, int, int) override { return OpenChart(request); }
    int ShowStock(const StockEntry* pStock, int nFlags, int nReserved, const std::vector<StockKey>* pStockList) override;
    int ProcessAnswer(int, CommNotify*) override { return 0; }
    void RequestData() override {}
    void CollectRequests(uint8_t, std::vector<void*>&, std::vector<uint8_t*>&, std::vector<int>&) override;
    void SerializeHost(CArchive& ar) override;
    void OnDraw(CDC* pDC) override;
    // The record of the notice's date from the sending pane's data block 103; 1 when taken.
    // Not an override: the linked pages' broadcast carries a counter, never a notice, and
    // reaches this page only after the counter was taken, so the base form stays as it is.
    int BroadcastStockToUnits(int flag, const MoneyFlowNotice* notice);
    using CViewCutPage::BroadcastStockToUnits;
    // Loads the day of the cursor: the day file, then today's live record; repaints.
    void OnMoneyFlowDate(const MoneyFlowCursor& cursor);

    CString GetTitle() const { return m_title; }
    const StockEntry* GetShownStock() const { return m_stock.get(); }
    int32_t GetArchivedValue() const { return m_archived; }

    // The two registered pages (118, 119); null when none lives.
    static CViewTopPage* GetRegisteredPage(int openType);
    // Sends message 1032 with the cursor to both registered pages. The pages act only on
    // cursors sent this way, so the pointer a message carries is always one of this process.
    static void SendMoneyFlowDate(const MoneyFlowCursor& cursor);
    // After a chart object handled a key: a K-line pane's cursor date goes to the registered
    // pages (each that lives; nothing without one).
    static void NotifyKLineCursor(CZqDrawObj* object);
    // Repaints both registered pages (the live money-flow table's update).
    static void RepaintRegisteredPages();
    // The live table's new block: taken into the record while it shows today, then repainted.
    static void OnLiveMoneyFlow(const MoneyFlowBlock& block);
    // Tests: the data folder (empty: the program's) and today's date (0: the clock's).
    static void SetMoneyFlowFolderForTest(const CString& folder);
    static void SetTodayForTest(int32_t today);

    DECLARE_MESSAGE_MAP()

protected:
    afx_msg LRESULT OnMoneyFlowDateMessage(WPARAM wParam, LPARAM lParam);

private:
    void Unregister();
    void PaintPage(CDC* dc, const CRect& area);

    int32_t m_archived = 0;
    CRect m_area;
    std::unique_ptr<StockEntry> m_stock;
    CString m_title;
};

// The live money-flow table tells the top pages of every new block.
void InstallTopPageLiveListener();

// The day's values of a top page's type (118: amount A − amount B, 119: volume B − volume A);
// false for other types.
bool MoneyFlowBarValues(int openType, const MoneyFlowDayRecord& record, float values[4]);
