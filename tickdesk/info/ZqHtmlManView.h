// CZqHtmlManView: the browser page of the information pages: one browser tab (a
// CMoreHtmlView) under an optional address bar. A URL template may hold "%s" or "%S", which
// become the code of the stock the page's open request names ("600000" without one).
#pragma once
#include <memory>
#include "platform/classlib/String.h"
#include "tickdesk/pageviews/ZqBaseView.h"

class CArchive;
class CHtmlAddressBar;
class CMoreHtmlView;

constexpr UINT kBrowserTabId = 1;
constexpr UINT kAddressBarId = 30878;

class CZqHtmlManView : public CZqBaseView {
    DECLARE_DYNCREATE(CZqHtmlManView)
public:
    CZqHtmlManView();
    ~CZqHtmlManView() override;

    void SetName(const CString& name) { m_strName = name; }
    const CString& GetName() const { return m_strName; }

    // Shows (1) or removes (0) the address bar and lays the page out again.
    void SetShowAddressBar(int show);
    BOOL IsAddressBarShown() const;
    CHtmlAddressBar* GetAddressBar() const { return m_pAddressBar.get(); }
    // The address as it was given, "%s" included.
    const CString& GetRelationString() const { return m_strTemplate; }
    // Keeps the address as the template and opens it with the stock code in place of "%s".
    BOOL NavigateUrl(LPCSTR lpszUrl, DWORD dwFlags = 0, LPCSTR lpszTarget = nullptr, LPCSTR lpszHeaders = nullptr,
                     void* pPost = nullptr, DWORD dwPostSize = 0);
    // A stored page address: taken as URL and template and opened when not empty.
    BOOL SetPageInfo(const CString& text);
    // Opens the address in the browser tab, made first (captioned "请稍候……") when missing.
    BOOL OpenInCurrentTab(const CString& address);
    CMoreHtmlView* GetCurrentTab() const { return m_pTab; }
    const CString& GetTabCaption() const { return m_strTabCaption; }
    // The address with "%s"/"%S" replaced as text by the stock code (never used as a format).
    CString ExpandTemplate(const CString& url) const;
    const CString& GetAddress() const { return m_strAddress; }

    void Serialize(CArchive& ar) override;
    void OnInitialUpdate() override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDraw(CDC*) override {}

private:
    void RecalcLayout();

    CString m_strName;
    CString m_strTemplate;
    CString m_strAddress;
    CString m_strTabCaption;
    int m_nShowAddressBar = 1;
    std::unique_ptr<CHtmlAddressBar> m_pAddressBar;
    CMoreHtmlView* m_pTab = nullptr;  // a child view: deletes itself with its window
};
