#include "tickdesk/pageviews/PageFrameHost.h"
#include "platform/classlib/FrameWnd.h"

namespace {
ActivePageFrameFinder g_activeFinder = nullptr;
}

CFrameWnd* AsPageFrameWnd(CWnd* pWnd)
{
    return dynamic_cast<PageFrameHost*>(pWnd) != nullptr ? dynamic_cast<CFrameWnd*>(pWnd) : nullptr;
}

BOOL IsSplitPageFrame(CWnd* pWnd)
{
    const auto* pHost = dynamic_cast<const PageFrameHost*>(pWnd);
    return pHost != nullptr && pHost->IsSplitFrame();
}

void SetActivePageFrameFinder(ActivePageFrameFinder finder) { g_activeFinder = finder; }

CFrameWnd* GetActivePageFrame() { return g_activeFinder != nullptr ? g_activeFinder() : nullptr; }
