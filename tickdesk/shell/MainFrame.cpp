#include "tickdesk/shell/MainFrame.h"
#include "platform/classlib/View.h"
#include "platform/classlib/WinApp.h"
#include "tickdesk/shell/ExRightsMode.h"
#include "tickdesk/shell/FolderRemover.h"
#include "tickdesk/shell/ProgramClosing.h"

IMPLEMENT_DYNAMIC(CMainFrame, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
    ON_WM_CLOSE()
    ON_MESSAGE(WM_INITMENUPOPUP, OnInitMenuPopup)
END_MESSAGE_MAP()

namespace {
const char kMainFrameClass[] = "CZqMainFrame";
bool g_bClassRegistered = false;
}  // namespace

CMainFrame::CMainFrame() { RegisterFrameClass(); }

BOOL CMainFrame::RegisterFrameClass()
{
    if (g_bClassRegistered)
        return TRUE;
    WNDCLASSA wc = {};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = AfxGetModuleInstance();
    wc.hCursor = ::LoadCursorA(NULL, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.lpszClassName = kMainFrameClass;
    if (!::RegisterClassA(&wc) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return FALSE;
    g_bClassRegistered = true;
    return TRUE;
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCTA& cs)
{
    cs.lpszClass = kMainFrameClass;
    return CMDIFrameWnd::PreCreateWindow(cs);
}

BOOL CMainFrame::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    if (!RegisterFrameClass())
        return FALSE;
    m_nIDHelp = nIDResource;
    m_strTitle.LoadString(kMainFrameResource);
    if (!Create(kMainFrameClass, m_strTitle, dwDefaultStyle, rectDefault, pParentWnd, nullptr, 0, pContext))
        return FALSE;
    m_hMenuDefault = ::GetMenu(m_hWnd);
    m_hAccelTable = ::LoadAcceleratorsA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(nIDResource));
    if (pContext == nullptr)
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE);
    SetTitleFromResource();
    return TRUE;
}

void CMainFrame::SetTitleFromResource()
{
    m_strTitle.LoadString(kMainFrameResource);
    SetWindowText(m_strTitle);
}

LRESULT CMainFrame::OnInitMenuPopup(WPARAM wParam, LPARAM)
{
    ApplyExRightsChecks(reinterpret_cast<HMENU>(wParam), GetExRightsSourceFlags());
    return Default();
}

void CMainFrame::OnClose()
{
    SetProgramClosing(true);
    const HWND hWnd = m_hWnd;
    CMDIFrameWnd::OnClose();  // saves and closes every page, then destroys this frame
    if (::IsWindow(hWnd)) {
        SetProgramClosing(false);  // the close was cancelled
        return;
    }
    EmptyShellDataFolder();
}
