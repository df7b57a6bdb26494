#include "tickdesk/info/ZqHtmlView.h"
#include "platform/html/HtmlCtrl.h"

IMPLEMENT_DYNCREATE(CZqHtmlView, CZqBaseView)

BEGIN_MESSAGE_MAP(CZqHtmlView, CZqBaseView)
    ON_WM_CREATE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {
constexpr UINT kBrowseWndId = 1;
}

CZqHtmlView::CZqHtmlView() : m_pBrowseWnd(nullptr) {}

CZqHtmlView::~CZqHtmlView() { delete m_pBrowseWnd; }

int CZqHtmlView::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CZqBaseView::OnCreate(lpcs) == -1)
        return -1;
    CRect client;
    GetClientRect(&client);
    m_pBrowseWnd = new CZqBrowseWnd;
    if (!m_pBrowseWnd->Create(this, client, kBrowseWndId) || m_pBrowseWnd->CreateBrowserControl() == nullptr) {
        delete m_pBrowseWnd;
        m_pBrowseWnd = nullptr;
    }
    return 0;
}

void CZqHtmlView::OnSize(UINT nType, int cx, int cy)
{
    CZqBaseView::OnSize(nType, cx, cy);
    if (m_pBrowseWnd != nullptr && m_pBrowseWnd->m_hWnd != NULL)
        m_pBrowseWnd->MoveWindow(0, 0, cx, cy);
}

CHtmlCtrl* CZqHtmlView::GetBrowserControl() const
{
    return m_pBrowseWnd != nullptr ? m_pBrowseWnd->GetBrowserControl() : nullptr;
}

BOOL CZqHtmlView::Navigate(LPCSTR lpszUrl)
{
    CHtmlCtrl* control = GetBrowserControl();
    return control != nullptr && control->Navigate(lpszUrl);
}
