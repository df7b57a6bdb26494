/*
 * Keeps one information browser inside a page and fills it with a list on request. The page
 * creates the browser on first demand, once its own window exists, and fits it to its drawing area
 * again on every size change. A title list is first packed into a pointer array, then takes the
 * common path: get the frame, find the tree page in it, get its browser, fill it, activate the
 * frame.
 */
#include "tickdesk/info/InfoTreeDisp.h"
#include "platform/classlib/PtrArray.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/info/DlgZqInfoDataBrowse.h"
#include "tickdesk/pages/PageTemplates.h"

IMPLEMENT_DYNCREATE(CInfoTreeDisp, CViewCutPage)

namespace {

CZqChildFrame* OpenTreePageFrame() { return FindPageFrame(kInfoTreePageType, TRUE); }

InfoTreePageOpener g_opener = &OpenTreePageFrame;

}  // namespace

void SetInfoTreePageOpenerForTests(InfoTreePageOpener opener)
{
    // Null puts the default opener back, so g_opener can be called without a check.
    g_opener = opener != nullptr ? opener : &OpenTreePageFrame;
}

CInfoTreeDisp::CInfoTreeDisp() = default;

CInfoTreeDisp::~CInfoTreeDisp()
{
    // The browser goes before the page: it still names this view as its host.
    if (m_pBrowser != nullptr) {
        // The field is emptied first, so nothing reached during the teardown finds the browser
        // through this page.
        CDlgZqInfoDataBrowse* browser = m_pBrowser;
        m_pBrowser = nullptr;
        if (browser->GetSafeHwnd() != NULL)
            browser->DestroyWindow();  // clears the field through its owner pointer
        else
            delete browser;
    }
}

CDlgZqInfoDataBrowse* CInfoTreeDisp::GetBrowseDialog()
{
    if (m_pBrowser == nullptr && GetSafeHwnd() != NULL) {
        // The result is not assigned here: the constructor stores the object through &m_pBrowser,
        // which is why the field is tested next.
        new CDlgZqInfoDataBrowse(this, &m_pBrowser, nullptr, kInfoBrowsePageTemplate, TRUE);
        if (m_pBrowser != nullptr && m_pBrowser->GetSafeHwnd() == NULL) {
            delete m_pBrowser;  // never made: no window frees it
            m_pBrowser = nullptr;
        }
        if (m_pBrowser != nullptr)
            m_pBrowser->m_pHostPage = this;
    }
    // Runs for an existing browser too, so each call also fits it again and shows it if hidden.
    SetPageRect(CRect(), -1);
    return m_pBrowser;
}

// Both parameters are ignored; the area comes from GetDrawRect, so callers pass an empty rectangle
// and -1.
void CInfoTreeDisp::SetPageRect(const CRect&, int)
{
    // A size change can arrive before the browser or its window exists; then there is nothing to
    // place.
    if (m_pBrowser == nullptr || m_pBrowser->GetSafeHwnd() == NULL || GetSafeHwnd() == NULL)
        return;
    CRect content;
    GetDrawRect(content);
    m_pBrowser->MoveWindow(content.left, content.top, content.Width(), content.Height(), TRUE);
    if (!m_pBrowser->IsWindowVisible())
        m_pBrowser->ShowWindow(SW_SHOW);
}

void CInfoTreeDisp::OnInitialUpdate()
{
    CViewCutPage::OnInitialUpdate();
    GetBrowseDialog();
}

void CInfoTreeDisp::OnSize(UINT nType, int cx, int cy)
{
    CViewCutPage::OnSize(nType, cx, cy);
    SetPageRect(CRect(), -1);
}

void CInfoTreeDisp::OnDestroy()
{
    // Goes before the base handler, while the page window still stands; a browser without a window
    // is left to the destructor.
    if (m_pBrowser != nullptr && m_pBrowser->GetSafeHwnd() != NULL)
        m_pBrowser->DestroyWindow();
    CViewCutPage::OnDestroy();
}

CDlgZqInfoDataBrowse* ShowInfoInTreePage(CWnd*, const CString& section, const void* pItem, const void* pStock,
                                         CPtrArray* pDayGroups, CPtrArray* pFlat, const CString& caption,
                                         const CString& text1, const CString& text2, const CString& iniFile,
                                         const FavoriteList& favorites, int32_t option, int)
{
    CZqChildFrame* frame = g_opener();
    if (frame == nullptr || frame->GetSafeHwnd() == NULL)
        return nullptr;
    CViewCutPage* active = frame->GetActiveCutPage();
    CViewCutPage* top = active != nullptr ? active->GetTopPage() : nullptr;
    // Without a top page the active page itself is tested; the kind check must precede the cast,
    // as the frame may show another page.
    if (top == nullptr)
        top = active;
    auto* page = top != nullptr && top->IsKindOf(RUNTIME_CLASS(CInfoTreeDisp)) ? static_cast<CInfoTreeDisp*>(top) : nullptr;
    if (page == nullptr)
        return nullptr;
    CDlgZqInfoDataBrowse* browser = page->GetBrowseDialog();
    // The browser's fill takes the twelve in this order; every option fills (mode 0).
    (void)option;
    if (browser != nullptr)
        browser->SetInfoList(section, pItem, pStock, pDayGroups, pFlat, caption, text1, text2, iniFile, favorites, 0);
    frame->ActivateFrame(-1);
    return browser;
}

CDlgZqInfoDataBrowse* ShowTitleListInTreePage(CZqChildFrame* pFrame, const CString (&fields)[4],
                                              const std::vector<InfoItemCopy>& items, const CString& caption)
{
    // The browser copies the records it keeps: the array only points into the caller's.
    CPtrArray flat;
    for (const InfoItemCopy& item : items)
        flat.Add(const_cast<uint8_t*>(item.data()));
    // front() is undefined on an empty vector, so an empty list passes null as its first item.
    const void* first = items.empty() ? nullptr : items.front().data();
    // pFrame has no effect, since the called function takes its frame from g_opener.
    return ShowInfoInTreePage(pFrame, fields[0], first, nullptr, nullptr, &flat, caption, fields[1], fields[2],
                              fields[3], FavoriteList{}, 0, 0);
}
