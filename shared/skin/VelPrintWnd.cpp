/*
 * Runs the frame window of a print preview and OpenPrintPreview, which builds it. The function
 * creates the frame, sets the caller's open flag, puts a preview pane into it and lays it out. The
 * frame keeps window handles and the flag's address, and uses them while it is being torn down:
 * OnDestroy notifies the view and returns the focus, the destructor clears the flag.
 */
#include "shared/skin/VelPrintWnd.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/PreviewView.h"
#include "platform/classlib/RegisteredMessage.h"
#include "platform/classlib/View.h"
#include "shared/skin/VelNewsPreView.h"

#ifndef WM_IDLEUPDATECMDUI
#define WM_IDLEUPDATECMDUI 0x0363
#endif

IMPLEMENT_DYNCREATE(CVelPrintWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CVelPrintWnd, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_KEYDOWN()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CVelPrintWnd::CVelPrintWnd() : m_hFocusBack(nullptr), m_pOpenFlag(nullptr), m_hPrintedView(nullptr) {}

CVelPrintWnd::CVelPrintWnd(CWnd* focusBack, int* openFlag, CView* view)
    : m_hFocusBack(focusBack != nullptr ? focusBack->GetSafeHwnd() : nullptr), m_pOpenFlag(openFlag),
      m_hPrintedView(view != nullptr ? view->GetSafeHwnd() : nullptr)
{
}

CVelPrintWnd::~CVelPrintWnd()
{
    // The flag belongs to the caller and is written here, so it must outlive the frame object.
    if (m_pOpenFlag != nullptr)
        *m_pOpenFlag = 0;
    m_pOpenFlag = nullptr;
}

int CVelPrintWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    return CFrameWnd::OnCreate(lpcs) == -1 ? -1 : 0;
}

void CVelPrintWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_ESCAPE) {
        // Posted, not sent, so the key handler has returned before the window is destroyed.
        PostMessage(WM_CLOSE, 0, 0);
        return;
    }
    Default();
}

void CVelPrintWnd::OnDestroy()
{
    CFrameWnd::OnDestroy();
    // Both handles are checked with IsWindow because either window may have closed while the
    // preview was open.
    if (m_hPrintedView != nullptr && ::IsWindow(m_hPrintedView))
        AfxSendInProcess(m_hPrintedView, AfxRegisterWindowMessage("VEL PRINT ONPRINT"), 0, 0);
    m_hPrintedView = nullptr;
    if (m_hFocusBack != nullptr && ::IsWindow(m_hFocusBack))
        ::SetFocus(m_hFocusBack);
}

void CVelPrintWnd::RecalcLayout(BOOL)
{
    RECT client = {};
    GetClientRect(&client);
    HWND bar = ::GetDlgItem(m_hWnd, AFX_IDW_PREVIEW_BAR);
    // A hidden or missing bar takes no room and the pane gets the whole client area. A visible bar
    // 30 pixels high leaves the pane everything from y = 30 down.
    if (bar != nullptr && ::IsWindowVisible(bar)) {
        RECT barRect = {};
        ::GetWindowRect(bar, &barRect);
        const int height = barRect.bottom - barRect.top;
        ::MoveWindow(bar, 0, 0, client.right, height, TRUE);
        client.top = height;
    }
    if (CWnd* pPane = GetDlgItem(AFX_IDW_PANE_FIRST))
        pPane->MoveWindow(&client, TRUE);
}

CVelNewsPreView* OpenPrintPreview(CView* view, CWnd* focusBack, int* openFlag, BOOL marginsEditable, LPCSTR caption,
                                  UINT frameResource, CWnd* parent)
{
    if (view == nullptr || view->GetSafeHwnd() == nullptr)
        return nullptr;
    auto* frame = new CVelPrintWnd(focusBack, openFlag, view);
    if (frameResource != 0) {
        if (!frame->LoadFrame(frameResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, parent, nullptr))
            return nullptr;  // the frame is gone with its window
        frame->SetWindowText(caption != nullptr ? caption : "");
    } else if (!frame->Create(nullptr, caption != nullptr ? caption : "", WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault)) {
        return nullptr;
    }
    // Set only once the window exists; from here on the frame's destructor resets it.
    if (openFlag != nullptr)
        *openFlag = 1;
    RECT client = {};
    frame->GetClientRect(&client);
    auto* preview = new CVelNewsPreView;
    preview->SetMarginsEditable(marginsEditable);
    // The pane id is the one RecalcLayout looks for. Destroying the frame on failure also takes
    // the flag back to 0.
    if (!preview->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, client, frame, AFX_IDW_PANE_FIRST, nullptr) ||
        !preview->SetPrintView(view)) {
        frame->DestroyWindow();
        return nullptr;
    }
    frame->SetActiveView(preview, FALSE);
    // Laid out before it is shown, so the first paint already has the pane below the bar.
    frame->RecalcLayout();
    frame->ShowWindow(SW_SHOW);
    preview->SetFocus();
    return preview;
}
