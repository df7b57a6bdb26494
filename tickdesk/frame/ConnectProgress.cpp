#include "tickdesk/frame/ConnectProgress.h"
#include "tickdesk/tools/DlgWaitProgress.h"

namespace {

CDlgWaitProgress* g_pConnectProgress = nullptr;

}  // namespace

CDlgWaitProgress* GetConnectProgressWindow() { return g_pConnectProgress; }

CDlgWaitProgress* EnsureConnectProgressWindow(CWnd* pOwner)
{
    if (g_pConnectProgress != nullptr)
        return g_pConnectProgress;
    auto* pWindow = new CDlgWaitProgress(&g_pConnectProgress, pOwner);
    if (!pWindow->IsWindow()) {
        delete pWindow;  // clears the pointer
        return nullptr;
    }
    return g_pConnectProgress;
}

void CloseConnectProgressWindow()
{
    CDlgWaitProgress* pWindow = g_pConnectProgress;
    if (pWindow == nullptr)
        return;
    if (pWindow->IsWindow())
        pWindow->DestroyWindow();
    else
        delete pWindow;
    g_pConnectProgress = nullptr;
}
