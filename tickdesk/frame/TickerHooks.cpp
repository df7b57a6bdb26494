#include "tickdesk/frame/TickerHooks.h"
#include "platform/classlib/WinApp.h"
#include "platform/classlib/Wnd.h"
#include "shared/market/SeamRegistry.h"
#include "tickdesk/frame/CommNotifyWindowList.h"
#include "tickdesk/frame/WatchRequests.h"

namespace {

TickerCreateHook g_create = nullptr;
TickerDestroyHook g_destroy = nullptr;
constexpr int kNoValue = -1;

}  // namespace

ZQ_SEAM(TickerHooks);
void SetTickerHooks(TickerCreateHook create, TickerDestroyHook destroy)
{
    ZQ_SEAM_SET(TickerHooks, create != nullptr && destroy != nullptr);
    g_create = create;
    g_destroy = destroy;
}

void CreateProgramTicker()
{
    if (g_create == nullptr || GetTickerWindow() != nullptr)
        return;
    CWnd* ticker = g_create();
    if (ticker == nullptr)
        return;
    AddNotifyWindow(ticker);
    SetTickerWindow(ticker);
    CWinApp* app = AfxGetApp();
    const int show = app != nullptr ? static_cast<int>(app->GetProfileInt("system", "滚动条是否显示", kNoValue)) : kNoValue;
    // The status bar placed it already; hiding needs no new layout of the bar.
    if (show != kNoValue && ticker->GetSafeHwnd() != NULL)
        ticker->ShowWindow(show);
}

void DestroyProgramTickers()
{
    if (CWnd* ticker = GetTickerWindow()) {
        RemoveNotifyWindow(ticker);
        SetTickerWindow(nullptr);
    }
    if (g_destroy != nullptr)
        g_destroy();
}
