// ToolFrameServices: what the tool dialogs ask of the page frame, which sits above them. The
// frame installs its answers at start-up; tests put stand-ins. Until then every call gives
// the neutral answer (nothing found, nothing sent), so a dialog opened alone still works.
#pragma once
#include <windows.h>
#include <cstdint>
#include <vector>
#include "platform/classlib/PtrArray.h"

class CWnd;
class StockEntry;
struct StockPickRequest;

class ToolFrameServices {
public:
    virtual ~ToolFrameServices() = default;

    // A plain printable key of a dialog opens the keyboard wizard over it: the wizard's
    // window, or NULL when the key is not one for the wizard.
    virtual HWND PassKeyToExpressWindow(CWnd* pDialog, const MSG* pMsg);
    // Sends a request on the channel of the server kind (1 to 6); the caller keeps the packet.
    virtual void SendRequestToServer(const void* packet, int length, uint32_t flags, int serverKind);
    // Appends the StockEntry pointers of the range the request names, in display order, and
    // returns their number (also in *pCount when given).
    virtual int GetRangeStocks(const StockPickRequest& request, int* pCount, CPtrArray& stocks);
    // The active page frame, its active cut page and the page's current security; null when none.
    virtual CWnd* GetActiveFrame();
    virtual CWnd* GetActiveCutPage();
    virtual const StockEntry* GetActivePageStock();
    // The stocks of the active page's report table of a hand-over kind (2: the rows on screen),
    // in the table's order, appended to stocks; their number. 0 without a page or a table.
    virtual int CollectActiveTableStocks(int nKind, CPtrArray& stocks);
    // The frame's command handler runs the command on the active frame (30256 after a stop).
    virtual void RunFrameCommand(UINT nCommand);
    // Windows that receive every "VEL Comm Data" broadcast of answers.
    virtual void AddNotifyWindow(CWnd* pWnd);
    virtual void RemoveNotifyWindow(CWnd* pWnd);
    // Opens the security's chart page; its frame, or null.
    virtual CWnd* OpenStockAnalysisPage(const StockEntry* pStock);
    // The frame's error prompt for a failure the user should see; without a frame, the run log.
    virtual int ShowErrorPrompt(LPCSTR lpszText);
    // Rebuilds the report tables' map of self-selected codes after the blocks changed.
    virtual void ReloadSelfSelectedCodes();
    // The report tables' 0x0201 quote request for the stocks (new[]: the caller hands it on or
    // deletes it); null with *pLength 0 when there is nothing to ask.
    virtual uint8_t* BuildQuoteListRequest(const std::vector<const StockEntry*>& stocks, uint8_t sequence,
                                           uint32_t requester, int* pLength);
    // The active page shows the security's intraday chart, or with bTechnical its
    // technical-analysis chart; nothing without an active page.
    virtual void OpenStockChart(const StockEntry* pStock, bool bTechnical);
};

ToolFrameServices& GetToolFrameServices();
// Not owned; null puts the neutral answers back. The previous one, null for the neutral.
ToolFrameServices* SetToolFrameServices(ToolFrameServices* pServices);

// The active page frame's window, when it is a live window; NULL otherwise.
HWND GetToolActiveFrame();
int ShowToolErrorPrompt(LPCSTR lpszText);
