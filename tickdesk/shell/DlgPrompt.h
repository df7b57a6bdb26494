// The notice window: a server notice, the opening prompt or another announcement, shown as
// text in a read-only box sized to it, or, for a web address or a piece of HTML (written to
// Notice.cfg), in the program's HTML view.
#pragma once
#include <windows.h>
#include <memory>
#include "platform/classlib/Button.h"
#include "platform/classlib/String.h"
#include "platform/html/HtmlCtrl.h"
#include "shared/skin/ChatRichEd.h"
#include "shared/skin/VelBaseDialog.h"

constexpr UINT kPromptDialog = 10015;
constexpr UINT kPromptTextBox = 1309;
constexpr UINT kPromptSaveAsButton = 10060;
constexpr UINT kPromptBrowserId = 10001;

class CDlgPrompt : public CVelBaseDialog {
    DECLARE_DYNAMIC(CDlgPrompt)
public:
    // Created modeless and hidden; *ppOwner (when given) is cleared when the window goes.
    CDlgPrompt(CWnd* pParent, const CString& notice, CDlgPrompt** ppOwner);
    ~CDlgPrompt() override;

    BOOL ShowPrompt(int nCmdShow);
    void SetNoticeText(const CString& notice);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override;

    const CString& GetNotice() const { return m_notice; }
    CHtmlCtrl* GetBrowser() const { return m_browser.get(); }
    CString GetBoxText() const;
    // Setting\Notice.cfg.
    static CString NoticeFilePath();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg LRESULT OnTitleChange(WPARAM wParam, LPARAM lParam);
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    DECLARE_MESSAGE_MAP()

private:
    void LayOutText();
    void ShowInBrowser(const CString& address, bool webAddress, int width, int height, const CString& title);
    void TakeTitle(const CString& title);

    CButton m_saveAs;
    CChatRichEd m_text;
    CString m_notice;
    CDlgPrompt** m_ppOwner;
    std::unique_ptr<CHtmlCtrl> m_browser;
};
