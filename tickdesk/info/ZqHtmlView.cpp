#include "tickdesk/info/ZqHtmlView.h"
#include "platform/html/HtmlCtrl.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RunLog.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/info/FrameLinkCommandHost.h"
#include "tickdesk/pages/PagesByName.h"

IMPLEMENT_DYNCREATE(CZqHtmlView, CZqBaseView)

BEGIN_MESSAGE_MAP(CZqHtmlView, CZqBaseView)
    ON_WM_CREATE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {
constexpr UINT kBrowseWndId = 1;
constexpr UINT kCmdConnectInfo = 30244;  // 连接到资讯...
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
    if (control == nullptr)
        return FALSE;
    // Loads are synchronous: the filter hears this navigation before Navigate returns.
    const bool previous = m_bProgramNavigation;
    m_bProgramNavigation = true;
    const BOOL shown = control->Navigate(lpszUrl);
    m_bProgramNavigation = previous;
    return shown;
}

CString CZqHtmlView::GetNavigationOrigin() const
{
    CHtmlCtrl* control = GetBrowserControl();
    if (m_bProgramNavigation || control == nullptr)
        return CString();
    return WideToAnsi(control->GetLocationUrl().c_str());
}

LinkCommandHost& CZqHtmlView::GetLinkCommandHost()
{
    static FrameLinkCommandHost host;
    return host;
}

void CZqHtmlView::OnBeforeNavigate2(LPCSTR lpszUrl, DWORD, LPCSTR, CByteArray&, LPCSTR, BOOL* pbCancel)
{
    RunLinkFilter(lpszUrl, pbCancel);
}

void CZqHtmlView::RefuseForeignCommand(LPCSTR lpszUrl)
{
    const CString origin = GetNavigationOrigin();
    if (origin.CompareNoCase(m_strRefusedOrigin) == 0)
        return;
    m_strRefusedOrigin = origin;
    WriteRunLog("CZqHtmlView: command link refused in " + origin + ": " + CString(lpszUrl));
}

bool CZqHtmlView::IsMenuChartLink(LPCSTR lpszUrl) const
{
    // The main-menu pages of SelfMenu\ link charts as "<file>?<type>;<argument>".
    const CString origin = GetNavigationOrigin();
    if (origin.IsEmpty() || !IsOwnPageOrigin(origin, GetModuleFolder()))
        return false;
    CString lowerOrigin = origin;
    lowerOrigin.Replace('/', '\\');
    lowerOrigin.MakeLower();
    if (lowerOrigin.Find("\\selfmenu\\") < 0)
        return false;
    const CString address = lpszUrl;
    const int query = address.ReverseFind('?');
    return query >= 0 && address.Find('.') >= 0 && query + 1 < address.GetLength() &&
           address[query + 1] >= '0' && address[query + 1] <= '9';
}

void CZqHtmlView::RunLinkFilter(LPCSTR lpszUrl, BOOL* pbCancel)
{
    if (lpszUrl == nullptr)
        return;
    if (IsCommandLink(lpszUrl) && !IsOwnPageOrigin(GetNavigationOrigin(), GetModuleFolder())) {
        *pbCancel = TRUE;
        RefuseForeignCommand(lpszUrl);
        return;
    }
    if (IsMenuChartLink(lpszUrl)) {
        *pbCancel = TRUE;
        const CString address = lpszUrl;
        OpenPageLink(GetLinkCommandHost(), address.Mid(address.ReverseFind('?') + 1), &m_lastOpenRequest);
        return;
    }
    if (ExecLinkCommand(GetLinkCommandHost(), lpszUrl, pbCancel)) {
        *pbCancel = TRUE;
        return;
    }
    CString address = lpszUrl;
    if (address.Find("local:") >= 0) {
        address.Replace("local:", "");
        if (OpenPageWithDialog(address, TRUE) == nullptr)
            ::MessageBoxA(GetSafeHwnd(), address + " 不存在", "", MB_OK);
        *pbCancel = TRUE;
        return;
    }
    // The express and add-account commands belong to the HTML command dialog, which is not
    // among this view's hosts: their links are taken and do nothing here.
    if (!GetLinkValue(lpszUrl, "VelExpressCommand", '-').IsEmpty()) {
        *pbCancel = TRUE;
        return;
    }
    const CString word = GetLinkCommandWord(lpszUrl);
    if (word.CompareNoCase("VelAddUsrCommand=") == 0 || word.CompareNoCase("VelDownIndexCommand") == 0) {
        *pbCancel = TRUE;
        return;
    }
    if (word.CompareNoCase("VelHttpConnectCommand") == 0) {
        if (CZqChildFrame* frame = GetActiveChildFrame())
            ::SendMessageA(frame->GetSafeHwnd(), WM_COMMAND, kCmdConnectInfo, 0);
        *pbCancel = TRUE;
        return;
    }
    *pbCancel = FALSE;
}
