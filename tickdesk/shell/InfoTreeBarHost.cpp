#include "tickdesk/shell/InfoTreeBarHost.h"
#include "platform/classlib/MapWordToPtr.h"
#include "tickdesk/info/DlgToolBarInfoTree.h"
#include "tickdesk/shell/DockBars.h"
#include "tickdesk/shell/MainFrame.h"

IMPLEMENT_DYNAMIC(CInfoTreeBarHost, CDlgToolBarBase)

namespace {

constexpr DWORD kInfoTreeHostStyle = 0x5040143C;

CDlgToolBarBase* MakeInfoTreeBar(UINT nBarId, DWORD, CWnd* pFrame, CObject*)
{
    auto* host = new CInfoTreeBarHost;
    if (!host->Create(pFrame, kDockBarTemplate, kInfoTreeHostStyle, nBarId) || !host->MakeContent()) {
        if (host->GetSafeHwnd() != NULL)
            host->DestroyWindow();
        delete host;
        return nullptr;
    }
    host->ShowBar(SW_SHOW);  // opened at its default width
    return host;
}

CDlgToolBarInfoTree* FindMainInfoTree()
{
    CInfoTreeBarHost* host = GetMainInfoTreeBar(false);
    return host != nullptr ? host->GetContent() : nullptr;
}

}  // namespace

CInfoTreeBarHost::~CInfoTreeBarHost() { delete m_pContent; }

BOOL CInfoTreeBarHost::MakeContent()
{
    if (m_pContent != nullptr)
        return TRUE;
    auto* content = new CDlgToolBarInfoTree;
    if (!content->Create("资讯树", this, kInfoTreeControlId + 1, CBRS_ALIGN_LEFT)) {
        delete content;
        return FALSE;
    }
    m_pContent = content;
    content->ShowWindow(SW_SHOW);
    LayoutContent();
    return TRUE;
}

CSize CInfoTreeBarHost::GetDefaultSize()
{
    return m_pContent != nullptr ? m_pContent->GetDefaultSize() : CSize(127, 200);
}

void CInfoTreeBarHost::LayoutContent()
{
    if (m_pContent == nullptr || m_pContent->GetSafeHwnd() == NULL || GetSafeHwnd() == NULL)
        return;
    CRect client;
    GetClientRect(&client);
    const CRect content = GetEdgeRect(client, kSizingStrip, kEdgeContent);
    m_pContent->MoveWindow(content.left, content.top, content.Width(), content.Height(), TRUE);
}

void CInfoTreeBarHost::DestroyContent()
{
    if (m_pContent != nullptr && m_pContent->GetSafeHwnd() != NULL)
        m_pContent->DestroyWindow();
}

LRESULT CInfoTreeBarHost::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = CDlgToolBarBase::WindowProc(message, wParam, lParam);
    if (message == WM_SIZE)
        LayoutContent();
    return result;
}

CInfoTreeBarHost* GetMainInfoTreeBar(bool bCreate)
{
    CMainFrame* frame = GetMainFrame();
    if (frame == nullptr || frame->GetSafeHwnd() == NULL)
        return nullptr;
    CDlgToolBarBase* bar = bCreate ? GetOrCreateDockBar(&frame->GetBarMap(), frame, frame, kBarInfoTree)
                                   : LookupControlBar(&frame->GetBarMap(), kBarInfoTree);
    return dynamic_cast<CInfoTreeBarHost*>(bar);
}

void InstallInfoTreeBar()
{
    SetDockBarMaker(kBarInfoTree, &MakeInfoTreeBar);
    SetInfoTreeBarFinder(&FindMainInfoTree);
}
