#include "tickdesk/pageviews/PageTitleStrip.h"
#include "shared/market/SeamRegistry.h"
#include "platform/classlib/Wnd.h"

namespace {
PageTitleStripFactory g_titleStripFactory = nullptr;
}  // namespace

ZQ_SEAM(PageTitleStripFactory);
void SetPageTitleStripFactory(PageTitleStripFactory factory) { ZQ_SEAM_SET(PageTitleStripFactory, factory); g_titleStripFactory = factory; }

std::unique_ptr<PageTitleStrip> CreatePageTitleStrip(CWnd* pOwner, UINT nTemplate, WORD wStyle)
{
    return g_titleStripFactory != nullptr ? g_titleStripFactory(pOwner, nTemplate, wStyle) : nullptr;
}

PageTitleBarOwner* TitleBarOwnerOf(CWnd* pTableWindow)
{
    CWnd* pParent = pTableWindow != nullptr && pTableWindow->GetSafeHwnd() != NULL ? pTableWindow->GetParent() : nullptr;
    return dynamic_cast<PageTitleBarOwner*>(pParent);
}

RECT PlaceTitleStripOnTop(PageTitleStrip* pStrip, const RECT& page)
{
    RECT rest = page;
    CWnd* pStripWnd = pStrip != nullptr ? pStrip->GetStripWindow() : nullptr;
    if (pStripWnd == nullptr || pStripWnd->GetSafeHwnd() == NULL)
        return rest;
    RECT strip = {};
    ::GetWindowRect(pStripWnd->GetSafeHwnd(), &strip);
    const int height = page.bottom - page.top;
    const int top = strip.bottom - strip.top < height ? strip.bottom - strip.top : height;
    pStripWnd->MoveWindow(page.left, page.top, page.right - page.left, top, TRUE);
    rest.top = page.top + top;
    return rest;
}
