#include "tickdesk/frame/ChildFrame.h"
#include "platform/classlib/Archive.h"
#include "shared/market/ScreenProbes.h"
#include "tickdesk/frame/FramePlacement.h"

IMPLEMENT_DYNCREATE(CChildFrame, CZqChildFrame)

BEGIN_MESSAGE_MAP(CChildFrame, CZqChildFrame)
    ON_MESSAGE(kPageNameTextMessage, OnPageNameText)
END_MESSAGE_MAP()

CChildFrame::CChildFrame() { SetCurrentPageFrame(this); }

CChildFrame::~CChildFrame() { ForgetCurrentFrame(); }

BOOL CChildFrame::IsSplitFrame() const { return FALSE; }

BOOL CChildFrame::IsNeverSavedOnClose() const { return FALSE; }

void CChildFrame::ActivateFrame(int)
{
    CZqChildFrame::ActivateFrame(SW_SHOWMAXIMIZED);
    const PageDefinition definition = GetPageDefinition();
    SetPageDefinition(definition, TRUE);
}

void CChildFrame::Serialize(CArchive& ar)
{
    CZqChildFrame::Serialize(ar);
    if (ar.IsStoring()) {
        WINDOWPLACEMENT placement{};
        placement.length = sizeof(placement);
        if (m_hWnd != NULL)
            ::GetWindowPlacement(m_hWnd, &placement);
        WritePlacement(ar, placement);
        return;
    }
    WINDOWPLACEMENT placement{};
    if (!ReadPlacement(ar, &placement))
        return;
    CorrectStoredPlacement(placement, IsLowResolutionScreen() != 0);
    if (GetPageDefinition().pageId != -1 && m_hWnd != NULL)
        ::SetWindowPlacement(m_hWnd, &placement);
}

BOOL CChildFrame::DestroyWindow()
{
    if (m_hWnd == NULL)
        return FALSE;
    const HWND hClient = ::GetParent(m_hWnd);
    CZqChildFrame::DestroyWindow();
    if (hClient != NULL && ::IsWindow(hClient))
        ::SendMessageA(hClient, WM_MDIACTIVATE, 0, 0);
    return TRUE;
}

void CChildFrame::ToggleFullClient(CChildFrame* pFrame)
{
    if (pFrame == nullptr || !pFrame->IsWindow())
        return;
    const HWND hClient = ::GetParent(pFrame->m_hWnd);
    if (hClient == NULL)
        return;
    if (pFrame->m_bFilled) {
        const CRect& r = pFrame->m_savedRect;
        pFrame->MoveWindow(r.left, r.top, r.Width(), r.Height(), TRUE);
        pFrame->m_bFilled = 0;
        return;
    }
    RECT window{};
    ::GetWindowRect(pFrame->m_hWnd, &window);
    ::MapWindowPoints(NULL, hClient, reinterpret_cast<POINT*>(&window), 2);
    pFrame->m_savedRect = window;
    RECT client{};
    ::GetClientRect(hClient, &client);
    pFrame->MoveWindow(client.left, client.top, client.right - client.left, client.bottom - client.top, TRUE);
    pFrame->m_bFilled = 1;
}

LRESULT CChildFrame::OnPageNameText(WPARAM, LPARAM)
{
    return reinterpret_cast<LRESULT>(static_cast<LPCSTR>(m_strPageName));
}
