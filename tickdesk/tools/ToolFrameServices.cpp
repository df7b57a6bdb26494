#include "tickdesk/tools/ToolFrameServices.h"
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
void ToolFrameServices::RunFrameCommand(UINT) {}
void ToolFrameServices::AddNotifyWindow(CWnd*) {}
void ToolFrameServices::RemoveNotifyWindow(CWnd*) {}
CWnd* ToolFrameServices::OpenStockAnalysisPage(const StockEntry*) { return nullptr; }

namespace {
ToolFrameServices g_neutral;
ToolFrameServices* g_services = nullptr;
}  // namespace

ToolFrameServices& GetToolFrameServices() { return g_services != nullptr ? *g_services : g_neutral; }

ZQ_SEAM(ToolFrameServices);
ToolFrameServices* SetToolFrameServices(ToolFrameServices* pServices)
{
    ZQ_SEAM_SET(ToolFrameServices, pServices);
    ToolFrameServices* previous = g_services;
    g_services = pServices;
    return previous;
}
