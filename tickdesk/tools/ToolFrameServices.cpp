/*
 * Gives the tool dialogs one way to reach the page frame. GetToolFrameServices returns the object
 * installed with SetToolFrameServices, or g_neutral, whose base-class methods find nothing and at
 * most log an error text. GetToolActiveFrame and ShowToolErrorPrompt ask for it on each call, so a
 * swap takes effect at once. The installed object is not owned and must stay alive until it is
 * replaced.
 */
#include "tickdesk/tools/ToolFrameServices.h"
#include "platform/classlib/Wnd.h"
#include "shared/market/RunLog.h"
#include "shared/market/SeamRegistry.h"

HWND ToolFrameServices::PassKeyToExpressWindow(CWnd*, const MSG*) { return NULL; }
void ToolFrameServices::SendRequestToServer(const void*, int, uint32_t, int) {}
int ToolFrameServices::GetRangeStocks(const StockPickRequest&, int* pCount, CPtrArray&)
{
    if (pCount != nullptr)
        *pCount = 0;
    return 0;
}
CWnd* ToolFrameServices::GetActiveFrame() { return nullptr; }
CWnd* ToolFrameServices::GetActiveCutPage() { return nullptr; }
const StockEntry* ToolFrameServices::GetActivePageStock() { return nullptr; }
int ToolFrameServices::CollectActiveTableStocks(int, CPtrArray&) { return 0; }
void ToolFrameServices::RunFrameCommand(UINT) {}
void ToolFrameServices::AddNotifyWindow(CWnd*) {}
void ToolFrameServices::RemoveNotifyWindow(CWnd*) {}
CWnd* ToolFrameServices::OpenStockAnalysisPage(const StockEntry*) { return nullptr; }
// A null text is logged as an empty one, so WriteRunLog gets a valid pointer.
int ToolFrameServices::ShowErrorPrompt(LPCSTR lpszText)
{
    WriteRunLog(lpszText != nullptr ? lpszText : "");
    return 0;
}

void ToolFrameServices::ReloadSelfSelectedCodes() {}
uint8_t* ToolFrameServices::BuildQuoteListRequest(const std::vector<const StockEntry*>&, uint8_t, uint32_t,
                                                  int* pLength)
{
    if (pLength != nullptr)
        *pLength = 0;
    return nullptr;
}
void ToolFrameServices::OpenStockChart(const StockEntry*, bool) {}

namespace {
ToolFrameServices g_neutral;
ToolFrameServices* g_services = nullptr;
}  // namespace

// Chosen anew on each call: a caller that keeps the reference across a Set call still talks to the
// earlier object.
ToolFrameServices& GetToolFrameServices() { return g_services != nullptr ? *g_services : g_neutral; }

ZQ_SEAM(ToolFrameServices);
ToolFrameServices* SetToolFrameServices(ToolFrameServices* pServices)
{
    ZQ_SEAM_SET(ToolFrameServices, pServices);
    ToolFrameServices* previous = g_services;
    g_services = pServices;
    return previous;
}

HWND GetToolActiveFrame()
{
    CWnd* frame = GetToolFrameServices().GetActiveFrame();
    const HWND window = frame != nullptr ? frame->GetSafeHwnd() : NULL;
    // A CWnd can outlast its window, so the handle is tested with IsWindow too.
    return window != NULL && ::IsWindow(window) ? window : NULL;
}

int ShowToolErrorPrompt(LPCSTR lpszText) { return GetToolFrameServices().ShowErrorPrompt(lpszText); }
