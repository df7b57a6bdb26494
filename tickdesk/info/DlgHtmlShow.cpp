#include "tickdesk/info/DlgHtmlShow.h"

IMPLEMENT_DYNAMIC(CDlgHtmlShow, CVelBaseDialog)

BEGIN_MESSAGE_MAP(CDlgHtmlShow, CVelBaseDialog)
    ON_WM_SIZE()
    ON_WM_CLOSE()
END_MESSAGE_MAP()

int32_t& HtmlShowOpenFlag()
{
    static int32_t open = 0;
    return open;
}

CDlgHtmlShow::CDlgHtmlShow(CWnd* pParent) : CVelBaseDialog(kHtmlShowTemplate, pParent) {}

BOOL CDlgHtmlShow::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    m_html.CreateFromStatic(kHtmlShowStaticId, this);
    SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    MoveWindow(::GetSystemMetrics(SM_CXFULLSCREEN) - kHtmlShowWidth, ::GetSystemMetrics(SM_CYFULLSCREEN) - kHtmlShowHeight,
               kHtmlShowWidth, kHtmlShowHeight);
    ModifyStyleEx(0, WS_EX_APPWINDOW);
    return 1;
}

BOOL CDlgHtmlShow::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_RBUTTONDOWN || pMsg->message == WM_RBUTTONUP)
        return TRUE;  // no menu of the page
    return CVelBaseDialog::PreTranslateMessage(pMsg);
}

void CDlgHtmlShow::Navigate(LPCSTR lpszAddress)
{
    if (m_html.GetSafeHwnd() != NULL && lpszAddress != nullptr)
        m_html.Navigate(lpszAddress);
}

void CDlgHtmlShow::OnSize(UINT nType, int cx, int cy)
{
    CVelBaseDialog::OnSize(nType, cx, cy);
    if (m_html.GetSafeHwnd() != NULL && cx > 0 && cy > 0)
        m_html.MoveWindow(0, 0, cx, cy);
}

void CDlgHtmlShow::OnClose()
{
    DestroyWindow();
    HtmlShowOpenFlag() = 0;
}
