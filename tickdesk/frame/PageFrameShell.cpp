#include "tickdesk/frame/PageFrameShell.h"

namespace {

PageFrameShell* g_pShell = nullptr;

}  // namespace

PageFrameShell* GetPageFrameShell() { return g_pShell; }

PageFrameShell* SetPageFrameShell(PageFrameShell* pShell)
{
    PageFrameShell* pOld = g_pShell;
    g_pShell = pShell;
    return pOld;
}

PageTabsBusy::PageTabsBusy()
{
    if (g_pShell != nullptr)
        g_pShell->SetPageTabsBusy(true);
}

PageTabsBusy::~PageTabsBusy()
{
    if (g_pShell != nullptr)
        g_pShell->SetPageTabsBusy(false);
}
