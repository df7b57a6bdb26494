#include "tickdesk/frame/ZqChildFrame.h"
#include <algorithm>
#include <vector>
#include "platform/classlib/CreateContext.h"
#include "platform/classlib/View.h"
#include "tickdesk/pages/ZqMultiDocTemplate.h"
#include "tickdesk/pageviews/PageSettings.h"
#include "tickdesk/pages/PageFile.h"

IMPLEMENT_DYNCREATE(CZqChildFrame, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CZqChildFrame, CMDIChildWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_MDIACTIVATE, OnMdiActivate)
END_MESSAGE_MAP()

BOOL g_bClosingAllPages = FALSE;

namespace {

CZqChildFrame* g_pCurrentPageFrame = nullptr;
bool g_bOneTimeStartupDone = false;

std::vector<CZqChildFrame*>& LiveFrames()
{
    static std::vector<CZqChildFrame*> frames;
    return frames;
}

}  // namespace

CZqChildFrame* GetCurrentPageFrame() { return g_pCurrentPageFrame; }

void SetCurrentPageFrame(CZqChildFrame* pFrame) { g_pCurrentPageFrame = pFrame; }

CZqChildFrame* FindPageFrameByName(LPCSTR lpszPageName)
{
    if (lpszPageName == nullptr || lpszPageName[0] == '\0')
        return nullptr;
    for (CZqChildFrame* pFrame : LiveFrames())
        if (pFrame->m_strPageName == lpszPageName && pFrame->IsWindow())
            return pFrame;
    return nullptr;
}

int GetPageFrameCount() { return static_cast<int>(LiveFrames().size()); }

BOOL CanCloseChildFrame() { return g_bClosingAllPages || GetPageFrameCount() > 1; }

CZqChildFrame::CZqChildFrame()
    : m_nPageType(0), m_dwPageState(0), m_nRefreshRequests(0), m_nLoadedPage(0), m_nLoadedView(0)
{
}

CZqChildFrame::~CZqChildFrame()
{
    auto& frames = LiveFrames();
    frames.erase(std::remove(frames.begin(), frames.end(), this), frames.end());
    if (g_pCurrentPageFrame == this)
        g_pCurrentPageFrame = nullptr;
}

void CZqChildFrame::SetPageDefinition(const PageDefinition& definition)
{
    m_pageDefinition = definition;
    m_strPageName = definition.name;
}

BOOL CZqChildFrame::IsSplitFrame() const { return FALSE; }

BOOL CZqChildFrame::IsNeverSavedOnClose() const { return FALSE; }

void CZqChildFrame::Serialize(CArchive&) {}

void CZqChildFrame::ResetPageState()
{
    m_nLoadedPage = 0;
    m_nLoadedView = 0;
}

void CZqChildFrame::RefreshAfterLoad()
{
    if (PageOpenMode == 0)
        return;
    ++m_nRefreshRequests;
}

void CZqChildFrame::RefreshActiveView()
{
    CView* pView = GetActiveView();
    if (pView != nullptr && pView->IsWindow())
        pView->Invalidate(FALSE);
}

void CZqChildFrame::ForgetCurrentFrame()
{
    if (g_pCurrentPageFrame == this)
        g_pCurrentPageFrame = nullptr;
}

void CZqChildFrame::RunOneTimeStartup()
{
    if (g_bOneTimeStartupDone)
        return;
    g_bOneTimeStartupDone = true;
    RecalcLayout();
}

void CZqChildFrame::ShowPage(const int* pCommandWord, int)
{
    if (pCommandWord != nullptr && *pCommandWord >= 26201 && *pCommandWord <= 28401)
        SendMessage(WM_COMMAND, static_cast<WPARAM>(*pCommandWord), 0);
}

void CZqChildFrame::LayoutAfterActivate() { RecalcLayout(); }

int CZqChildFrame::OnCreate(LPCREATESTRUCT lpcs)
{
    // The frame takes its template's page type; a frame opened without a definition shows
    // the system page of that type.
    if (m_pPendingContext != nullptr && m_pPendingContext->m_pNewDocTemplate != nullptr &&
        m_pPendingContext->m_pNewDocTemplate->IsKindOf(RUNTIME_CLASS(CZqMultiDocTemplate)))
        m_nPageType = static_cast<CZqMultiDocTemplate*>(m_pPendingContext->m_pNewDocTemplate)->m_nPageType;
    if (m_pageDefinition.name.IsEmpty()) {
        const CString name = GetSystemPageName(m_nPageType);
        if (!name.IsEmpty()) {
            m_pageDefinition.name = name;
            m_pageDefinition.pageId = m_nPageType;
            m_strPageName = name;
        }
    }
    if (CMDIChildWnd::OnCreate(lpcs) == -1)
        return -1;
    LiveFrames().push_back(this);
    return 0;
}

void CZqChildFrame::OnDestroy()
{
    ForgetCurrentFrame();
    auto& frames = LiveFrames();
    frames.erase(std::remove(frames.begin(), frames.end(), this), frames.end());
    CMDIChildWnd::OnDestroy();
}

LRESULT CZqChildFrame::OnMdiActivate(WPARAM, LPARAM lParam)
{
    if (reinterpret_cast<HWND>(lParam) == m_hWnd)
        g_pCurrentPageFrame = this;
    return Default();
}
