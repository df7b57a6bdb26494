/*
 * Holds the single pointer, not owned here, through which page frames reach the main frame; the
 * scope object sets and clears the tabs' busy mark through it.
 */
#include "tickdesk/frame/PageFrameShell.h"
#include "shared/market/SeamRegistry.h"

namespace {

PageFrameShell* g_pShell = nullptr;

}  // namespace

PageFrameShell* GetPageFrameShell() { return g_pShell; }

ZQ_SEAM(PageFrameShell);
PageFrameShell* SetPageFrameShell(PageFrameShell* pShell)
{
    ZQ_SEAM_SET(PageFrameShell, pShell);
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
