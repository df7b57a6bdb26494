/*
 * Lets the views reach page frames through run-time casts and two stored function pointers,
 * without depending on the frame's own class. Both pointers start null, and the lookups return
 * null until a finder is set.
 */
#include "tickdesk/pageviews/PageFrameHost.h"
#include "shared/market/SeamRegistry.h"
#include "platform/classlib/FrameWnd.h"

namespace {
ActivePageFrameFinder g_activeFinder = nullptr;
PageFrameOfTypeFinder g_typeFinder = nullptr;
}

// The window must be both a PageFrameHost and a CFrameWnd; a null window fails the first cast and
// gives null.
CFrameWnd* AsPageFrameWnd(CWnd* pWnd)
{
    return dynamic_cast<PageFrameHost*>(pWnd) != nullptr ? dynamic_cast<CFrameWnd*>(pWnd) : nullptr;
}

BOOL IsSplitPageFrame(CWnd* pWnd)
{
    const auto* pHost = dynamic_cast<const PageFrameHost*>(pWnd);
    return pHost != nullptr && pHost->IsSplitFrame();
}

ZQ_SEAM(ActivePageFrameFinder);
void SetActivePageFrameFinder(ActivePageFrameFinder finder) { ZQ_SEAM_SET(ActivePageFrameFinder, finder); g_activeFinder = finder; }

CFrameWnd* GetActivePageFrame() { return g_activeFinder != nullptr ? g_activeFinder() : nullptr; }

ZQ_SEAM(PageFrameOfTypeFinder);
void SetPageFrameOfTypeFinder(PageFrameOfTypeFinder finder) { ZQ_SEAM_SET(PageFrameOfTypeFinder, finder); g_typeFinder = finder; }

CFrameWnd* FindPageFrameOfType(int nPageType) { return g_typeFinder != nullptr ? g_typeFinder(nPageType) : nullptr; }
