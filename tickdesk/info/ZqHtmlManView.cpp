#include "tickdesk/info/ZqHtmlManView.h"
#include "platform/classlib/Archive.h"
#include "platform/bars/BarStyles.h"
#include "tickdesk/info/HtmlAddressBar.h"
#include "tickdesk/info/MoreHtmlView.h"

IMPLEMENT_DYNCREATE(CZqHtmlManView, CZqBaseView)

namespace {
constexpr char kDefaultCode[] = "600000";
constexpr char kWaitCaption[] = "请稍候……";
}  // namespace

CZqHtmlManView::CZqHtmlManView() = default;

CZqHtmlManView::~CZqHtmlManView() = default;

void CZqHtmlManView::OnInitialUpdate() { SetScrollSizes(MM_TEXT, CSize(0, 0)); }

BOOL CZqHtmlManView::IsAddressBarShown() const
{
    return m_pAddressBar != nullptr && m_pAddressBar->GetSafeHwnd() != NULL;
}

void CZqHtmlManView::SetShowAddressBar(int show)
{
    m_nShowAddressBar = show != 0 ? 1 : 0;
    if (GetSafeHwnd() == NULL)
        return;
    if (m_nShowAddressBar == 0) {
        if (IsAddressBarShown())
            m_pAddressBar->DestroyWindow();
        m_pAddressBar.reset();
    } else if (!IsAddressBarShown()) {
        auto bar = std::make_unique<CHtmlAddressBar>();
        if (bar->Create(this, kAddressBarTemplate, CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM | CBRS_FLYBY | CBRS_TOOLTIPS,
                        kAddressBarId))
            m_pAddressBar = std::move(bar);
    }
    RecalcLayout();
}

void CZqHtmlManView::RecalcLayout()
{
    if (GetSafeHwnd() == NULL)
        return;
    CRect client;
    GetClientRect(&client);
    int top = 0;
    if (IsAddressBarShown()) {
        CRect bar;
        m_pAddressBar->GetWindowRect(&bar);
        m_pAddressBar->MoveWindow(0, 0, client.Width(), bar.Height());
        top = bar.Height();
    }
    if (m_pTab != nullptr && m_pTab->GetSafeHwnd() != NULL)
        m_pTab->MoveWindow(0, top, client.Width(), std::max(0, client.Height() - top));
}

CString CZqHtmlManView::ExpandTemplate(const CString& url) const
{
    CString code = const_cast<CZqHtmlManView*>(this)->GetOpenRequest()->stock.GetCode();
    code.Trim();
    if (code.IsEmpty())
        code = kDefaultCode;
    CString out = url;
    out.Replace("%s", code);
    out.Replace("%S", code);
    return out;
}

BOOL CZqHtmlManView::NavigateUrl(LPCSTR lpszUrl, DWORD, LPCSTR, LPCSTR, void*, DWORD)
{
    if (lpszUrl == nullptr)
        return FALSE;
    m_strTemplate = lpszUrl;
    return OpenInCurrentTab(ExpandTemplate(m_strTemplate));
}

BOOL CZqHtmlManView::SetPageInfo(const CString& text)
{
    if (text.IsEmpty())
        return FALSE;
    return NavigateUrl(text);
}

BOOL CZqHtmlManView::OpenInCurrentTab(const CString& address)
{
    if (GetSafeHwnd() == NULL)
        return FALSE;
    if (m_pTab == nullptr || m_pTab->GetSafeHwnd() == NULL) {
        auto* tab = new CMoreHtmlView;
        if (!tab->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kBrowserTabId)) {
            m_pTab = nullptr;
            return FALSE;  // a view that failed to be made freed itself
        }
        m_pTab = tab;
        m_strTabCaption = kWaitCaption;
        RecalcLayout();
    }
    m_strAddress = address;
    const BOOL shown = m_pTab->Navigate(address.IsEmpty() ? "about:blank" : address.GetString());
    const CString title = m_pTab->GetLocationName();
    if (!title.IsEmpty())
        m_strTabCaption = title;
    return shown;
}

void CZqHtmlManView::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_strTemplate;
        return;
    }
    CString stored;
    ar >> stored;
    m_strTemplate = stored;
    if (!stored.IsEmpty() && GetSafeHwnd() != NULL)
        NavigateUrl(stored);
}

LRESULT CZqHtmlManView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        const LRESULT result = CZqBaseView::WindowProc(message, wParam, lParam);
        if (result == -1)
            return -1;
        SetShowAddressBar(m_nShowAddressBar);
        return result;
    }
    case WM_SIZE: {
        const LRESULT result = CZqBaseView::WindowProc(message, wParam, lParam);
        RecalcLayout();
        return result;
    }
    case WM_ERASEBKGND:
        return TRUE;
    default:
        return CZqBaseView::WindowProc(message, wParam, lParam);
    }
}
