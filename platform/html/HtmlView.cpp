#include "platform/html/HtmlView.h"
#include "platform/html/HtmlCtrl.h"

IMPLEMENT_DYNAMIC(CHtmlView, CView)

namespace {

constexpr UINT kControlId = 1;

CString Narrow(LPCWSTR text)
{
    if (text == nullptr)
        return CString();
    const int n = ::WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    CString out;
    if (n > 1) {
        ::WideCharToMultiByte(CP_ACP, 0, text, -1, out.GetBuffer(n), n, nullptr, nullptr);
        out.ReleaseBuffer(n - 1);
    }
    return out;
}

}  // namespace

CHtmlView::CHtmlView() = default;

CHtmlView::~CHtmlView() { delete m_pControl; }

BOOL CHtmlView::Navigate(LPCSTR lpszUrl, DWORD dwFlags, LPCSTR)
{
    if (m_pControl == nullptr || m_pControl->GetSafeHwnd() == NULL || lpszUrl == nullptr)
        return FALSE;
    (void)dwFlags;  // one window, no history: the flags change nothing here
    return m_pControl->Navigate(lpszUrl);
}

CString CHtmlView::GetLocationURL() const
{
    return m_pControl != nullptr ? Narrow(m_pControl->GetLocationUrl().c_str()) : CString();
}

CString CHtmlView::GetLocationName() const
{
    return m_pControl != nullptr ? Narrow(m_pControl->GetTitle().c_str()) : CString();
}

LRESULT CHtmlView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        const LRESULT result = CView::WindowProc(message, wParam, lParam);
        if (result == -1)
            return -1;
        CRect client;
        GetClientRect(&client);
        m_pControl = new CHtmlCtrl;
        if (!m_pControl->Create(client, this, kControlId)) {
            delete m_pControl;
            m_pControl = nullptr;
            return -1;
        }
        return result;
    }
    case WM_SIZE:
        if (m_pControl != nullptr && m_pControl->GetSafeHwnd() != NULL)
            m_pControl->MoveWindow(0, 0, LOWORD(lParam), HIWORD(lParam));
        break;
    case WM_ERASEBKGND:
        return TRUE;
    case WM_NOTIFY: {
        const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
        if (hdr == nullptr || m_pControl == nullptr || hdr->hwndFrom != m_pControl->GetSafeHwnd())
            break;
        if (hdr->code == HTMLN_BEFORENAVIGATE) {
            auto* nm = reinterpret_cast<NMHTMLNAVIGATE*>(lParam);
            CByteArray posted;
            BOOL cancel = FALSE;
            OnBeforeNavigate2(Narrow(nm->url), nm->flags, Narrow(nm->targetFrame), posted, Narrow(nm->headers),
                              &cancel);
            nm->cancel = cancel;
            return 0;
        }
        if (hdr->code == HTMLN_TITLECHANGE) {
            OnTitleChange(Narrow(reinterpret_cast<const NMHTMLTITLE*>(lParam)->title));
            return 0;
        }
        if (hdr->code == HTMLN_DOCUMENTCOMPLETE) {
            const CString url = Narrow(reinterpret_cast<const NMHTMLTITLE*>(lParam)->title);
            OnNavigateComplete2(url);
            OnDownloadComplete();
            OnDocumentComplete(url);
            return 0;
        }
        break;
    }
    default:
        break;
    }
    return CView::WindowProc(message, wParam, lParam);
}
