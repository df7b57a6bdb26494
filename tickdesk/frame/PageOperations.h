// What the frame asks of a page view and its pane host beyond what the page classes offer
// so far: its requests, its open request, its focus notice, its security change and the
// side-column splitter. The page classes take these over; tests put recorders in place.
#pragma once
#include <windows.h>
#include <cstdint>
#include <memory>
#include <vector>

class CViewCutPage;
class CWnd;
class StockEntry;
struct ChartOpenRequest;
struct StockKey;

class PageOperations {
public:
    virtual ~PageOperations() = default;
    // The pane host's requests of its charts: appended with the objects that asked.
    virtual void CollectRequests(CViewCutPage* pPage, uint8_t sequence, std::vector<void*>& owners,
                                 std::vector<uint8_t*>& packets, std::vector<int>& lengths);
    // The same for the page's side object, when it has one.
    virtual void CollectSideRequests(CViewCutPage* pPage, uint8_t sequence, std::vector<void*>& owners,
                                     std::vector<uint8_t*>& packets, std::vector<int>& lengths);
    // The pane host's current open request; false when the page has none.
    virtual bool GetOpenRequest(CViewCutPage* pPage, ChartOpenRequest* pOut);
    virtual void SetOpenRequest(CViewCutPage* pPage, const ChartOpenRequest& request);
    // The page hears that the frame's focus view changed (2 to every listed page, 1 to the
    // view's own page).
    virtual void FocusNotice(CViewCutPage* pPage, int nCode);
    virtual void MultiChartCommand(CViewCutPage* pPage, int nArgument, int nCommand);
    virtual void ShowFundamentals(CViewCutPage* pPage, int nMode);
    virtual void ChangeSecurity(CViewCutPage* pPage, StockEntry* pStock);
    // The page's own refresh (code 41 with the frame's stock) and the pane host's.
    virtual void RefreshPage(CViewCutPage* pPage, int nCode, const StockKey* pStock, int nValue);
    virtual void RefreshPaneHost(CViewCutPage* pPage);
    virtual void* GetAttachedObject(CViewCutPage* pPage);
    // The child window of the page under the quick-help click, null for the page itself.
    virtual CWnd* GetHelpTarget(CViewCutPage* pPage);
};

PageOperations& GetPageOperations();
// Puts other operations in place; the previous ones come back (tests).
std::unique_ptr<PageOperations> ReplacePageOperations(std::unique_ptr<PageOperations> operations);

// The two-column splitter of a split page, as the side-column layout sees it.
class SideColumnSplitter {
public:
    virtual ~SideColumnSplitter() = default;
    virtual int GetColumnWidth(int nColumn) = 0;
    virtual void SetColumnInfo(int nColumn, int nIdeal, int nMinimum) = 0;
    // Lays the panes out; the splitter's answer.
    virtual int RecalcLayout() = 0;
    // The view in a pane, null for none.
    virtual CWnd* GetPane(int nRow, int nColumn) = 0;
};

// A docked side-page bar (bar 4096) takes the side column's requests itself.
class SidePageBar {
public:
    virtual ~SidePageBar() = default;
    virtual int SetSideColumn(int nMode, int nArgument, int nReserved) = 0;
    virtual CViewCutPage* GetSidePage() = 0;
    // The frame's page now shows a page of the kind with the stock (null for none): the bar's
    // view follows it.
    virtual void ShowSidePage(int nPageKind, const StockEntry* pStock) {}
};
