#include "tickdesk/info/ViewInfo.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/ProgramFolders.h"
#include "tickdesk/info/DlgZqInfoDataBrowse.h"
#include "tickdesk/info/ZqHtmlView.h"

IMPLEMENT_DYNCREATE(CViewInfo, CViewCutPage)

CViewInfo::CViewInfo() {}

CZqHtmlView* CViewInfo::EnsureHtmlView()
{
    if (m_pHtmlView != nullptr && m_pHtmlView->GetSafeHwnd() != NULL)
        return m_pHtmlView;
    if (GetSafeHwnd() == NULL)
        return nullptr;
    CRect client;
    GetClientRect(&client);
    auto* view = new CZqHtmlView;
    if (!view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, client, this, AFX_IDW_PANE_FIRST)) {
        m_pHtmlView = nullptr;
        return nullptr;  // a view that failed to be made freed itself
    }
    m_pHtmlView = view;
    return view;
}

void CViewInfo::OnSize(UINT nType, int cx, int cy)
{
    CViewCutPage::OnSize(nType, cx, cy);
    if (m_pHtmlView != nullptr && m_pHtmlView->GetSafeHwnd() != NULL)
        m_pHtmlView->MoveWindow(0, 0, cx, cy);
    if (m_pListBrowser != nullptr && m_pListBrowser->GetSafeHwnd() != NULL)
        m_pListBrowser->MoveWindow(0, 0, cx, cy);
}

void CViewInfo::ShowInfoList(const CString& listName, const void* pPreselect, const void* pStockRecord,
                             CPtrArray* pDayGroups, CPtrArray* pGraded, const CString& title, const CString& text2,
                             const CString& text3, const CString& text4, const FavoriteList& favorites, int32_t extra)
{
    if (GetSafeHwnd() == NULL)
        return;
    m_nListKind = extra;
    if (m_pListBrowser == nullptr) {
        new CDlgZqInfoDataBrowse(this, &m_pListBrowser, pPreselect, kInfoBrowsePageTemplate, TRUE);
        if (m_pListBrowser != nullptr && m_pListBrowser->GetSafeHwnd() == NULL) {
            delete m_pListBrowser;  // never made: no window frees it
            m_pListBrowser = nullptr;
        }
        if (m_pListBrowser == nullptr)
            return;
        m_pListBrowser->m_pHostPage = this;
        CRect client;
        GetClientRect(&client);
        m_pListBrowser->MoveWindow(0, 0, client.Width(), client.Height());
    }
    m_pListBrowser->SetInfoList(listName, pPreselect, pStockRecord, pDayGroups, pGraded, title, text2, text3, text4,
                                favorites, 0);
}

CString CViewInfo::MakeContentPage(const CString& text)
{
    CString escaped = text;
    escaped.Replace("&", "&amp;");
    escaped.Replace("<", "&lt;");
    escaped.Replace(">", "&gt;");
    return "<html><body><pre>" + escaped + "</pre></body></html>";
}

void CViewInfo::ShowContent(const CString& text, int mode, const CString& title)
{
    m_strContent = text;
    m_nContentMode = mode;
    m_strContentTitle = title;
    if (text.IsEmpty()) {
        if (m_pHtmlView != nullptr && m_pHtmlView->GetSafeHwnd() != NULL)
            m_pHtmlView->Navigate("about:blank");
        return;
    }
    const CString page = text[0] == '<' ? text : MakeContentPage(text);
    const CString folder = GetFolderPath(kFolderHtml);
    ::CreateDirectoryA(folder, nullptr);
    const CString file = folder + "content.htm";
    if (!WriteFileAside(file, static_cast<LPCSTR>(page), static_cast<size_t>(page.GetLength())))
        return;
    if (CZqHtmlView* view = EnsureHtmlView())
        view->Navigate(file);
}

BOOL CViewInfo::OpenUrl(LPCSTR lpszUrl)
{
    CZqHtmlView* view = EnsureHtmlView();
    return view != nullptr && lpszUrl != nullptr ? view->Navigate(lpszUrl) : FALSE;
}

CString CViewInfo::GetContentText(BOOL* pIsHtml) const
{
    if (pIsHtml != nullptr)
        *pIsHtml = !m_strContent.IsEmpty() && m_strContent[0] == '<';
    return m_strContent;
}
