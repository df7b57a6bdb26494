// CHtmlInfoDlg: a child dialog showing one of the program's own HTML pages (the main window's
// strip "top.htm") in a browser view, with the skin picture and "数据装载中..." until the first
// document is complete. The page's links come back here ("HTML_MSG_CLICKURL") and drive the
// program: chart periods, tools, pages, menus, information columns.
#pragma once
#include <string>
#include <vector>
#include "formula/engine/DragStockInfo.h"
#include "platform/classlib/String.h"
#include "shared/skin/VelBaseDialog.h"

class CZqHtmlView;

constexpr UINT kHtmlInfoDlgTemplate = 10275;
constexpr UINT kHtmlInfoViewId = 10163;
constexpr UINT kCmdSavePage = 40504;

class CHtmlInfoDlg : public CVelBaseDialog {
    DECLARE_DYNCREATE(CHtmlInfoDlg)
public:
    CHtmlInfoDlg();
    // Created modeless under the parent and shown; the address by ResolveInfoAddress.
    CHtmlInfoDlg(CWnd* pParent, CHtmlInfoDlg** ppSelf, LPCSTR lpszAddress);
    ~CHtmlInfoDlg() override;

    BOOL OnInitDialog() override;
    CZqHtmlView* CreateView();
    void Navigate(LPCSTR lpszAddress);
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override {}
    void OnCancel() override {}
    void PostNcDestroy() override;
    void ActivateActivePage();

    // The link commands of the page; nonzero when the link was taken.
    LRESULT OnClickUrl(WPARAM wParam, LPARAM lParam);
    int ShowPageMenu(int x, int y);
    // The loading picture into a DC of the client's size.
    void PaintLoading(CDC* pDC, const CRect& rect);

    CZqHtmlView* GetView() const { return m_pView; }
    const CString& GetUrl() const { return m_strUrl; }
    BOOL IsDocumentComplete() const { return m_bDocumentComplete; }
    const DragStockInfo& GetCommandRecord() const { return m_cmdRecord; }

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return FALSE; }
    afx_msg LRESULT OnClickUrlEntry(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    LRESULT RunToolLink(const std::vector<CString>& fields);
    LRESULT RunColumnLink(const std::vector<CString>& fields);
    void PopupMenuBarMenu(const std::vector<CString>& fields);
    CPoint MenuPosition(const std::vector<CString>& fields);
    void FillView();

    CZqHtmlView* m_pView;
    CHtmlInfoDlg** m_ppSelf;
    CString m_strUrl;
    BOOL m_bDocumentComplete;
    DragStockInfo m_cmdRecord;
};

// The fields of a link split at every "&" (empty ones count); two fields are taken as the
// hexadecimal form and split again.
std::vector<CString> SplitInfoLinkFields(const CString& address);
// An InfoTree.ini key a column link may write: not empty, none of "=", "[", "]", ";", CR, LF.
bool IsPlainInfoTreeKey(const CString& name);
// A new 0x0502 list request of the column, handed to the single download dialog.
void ShowInfoDownloadDialog(const CString& column, const CString& section, uint32_t owner);
