#include <winsock2.h>
#include "commlib/ExplorerLogin.h"

#include "platform/html/HtmlDocument.h"

namespace {

// Only from this window's own loader; it carries the request number and nothing else.
constexpr UINT kPageArrived = WM_APP + 0x131;
// A chain of redirects longer than this ends on an error page.
constexpr int kMaxRedirects = 10;

std::wstring ErrorPage(const std::wstring& why)
{
    return L"<html><body><p>" + why + L"</p></body></html>";
}

}  // namespace

IMPLEMENT_DYNCREATE(CExplorer_login, CHtmlCtrl)

BEGIN_MESSAGE_MAP(CExplorer_login, CHtmlCtrl)
    ON_MESSAGE(kPageArrived, OnPageArrived)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CExplorer_login::CExplorer_login() = default;

CExplorer_login::~CExplorer_login() { m_loader.Cancel(); }

CString CExplorer_login::GetLocationURL() const
{
    const std::wstring& url = GetLocationUrl();
    const int n = ::WideCharToMultiByte(CP_ACP, 0, url.c_str(), static_cast<int>(url.size()), nullptr, 0, nullptr, nullptr);
    CString text;
    if (n > 0) {
        char* buffer = text.GetBuffer(n);
        ::WideCharToMultiByte(CP_ACP, 0, url.c_str(), static_cast<int>(url.size()), buffer, n, nullptr, nullptr);
        text.ReleaseBuffer(n);
    }
    return text;
}

bool CExplorer_login::LoadRemotePage(const std::wstring& url)
{
    if (!HttpPageLoader::IsHttpAddress(url))
        return false;
    m_pendingUrl = url;
    m_request = m_loader.Start(url, m_hWnd, kPageArrived);
    if (m_request == 0)
        LoadHtml(ErrorPage(L"无法打开该页"), url);
    return true;
}

LRESULT CExplorer_login::OnPageArrived(WPARAM wParam, LPARAM)
{
    HttpPage page;
    const int request = static_cast<int>(wParam);
    if (request == 0 || request != m_request || !m_loader.Take(request, &page))
        return 0;
    m_request = 0;
    if (!page.location.empty()) {
        if (++m_redirects > kMaxRedirects) {
            m_redirects = 0;
            LoadHtml(ErrorPage(L"转向次数过多"), m_pendingUrl);
            return 0;
        }
        Navigate(page.location.c_str());
        return 0;
    }
    m_redirects = 0;
    if (page.status == 0)
        LoadHtml(ErrorPage(page.error), m_pendingUrl);
    else
        LoadHtml(DecodeHtmlBytes(page.bytes.data(), page.bytes.size()), m_pendingUrl);
    return 0;
}

void CExplorer_login::OnDestroy()
{
    m_loader.Cancel();
    m_request = 0;
    CHtmlCtrl::OnDestroy();
}
