// CZqHtmlDlg: the single HTML command dialog (template 10044): a strip of tabs, each naming a
// page, over a browser view it owns. The add-account form of resource 10045 sends an
// AddUserRequest, express links an express block, and information answers carrying files are
// written to disk.
#pragma once
#include <cstddef>
#include <cstdint>
#include "platform/classlib/String.h"
#include "shared/skin/VelBaseDialog.h"
#include "shared/skin/VelDrawTabCtrl.h"

class CZqHtmlView;
class CZqHtmlDlg;

constexpr UINT kZqHtmlDlgTemplate = 10044;
constexpr UINT kZqHtmlTabId = 10163;
constexpr UINT kAddAccountPage = 10045;
constexpr uint16_t kHtmlTabResource = 0x40;
constexpr uint16_t kHtmlTabResourceNumber = 0x100;
constexpr uint16_t kHtmlTabDownIndex = 0x10;
constexpr size_t kInfoAnswerHeadSize = 20;
constexpr size_t kInfoAnswerNameSize = 260;

// The data of one tab.
struct HtmlTabItem {
    uint16_t flags;
    CString label;
    CString target;
};
// The program's one tab: {0x140, "添加账户", "10045"}.
HtmlTabItem& GetAddAccountTabItem();

// The dialog's tab strip: a changed selection opens the tab's item in the dialog.
class CZqHtmlDlgTab : public CVelDrawTabCtrl {
public:
    void OnSelChange(NMHDR* pNMHDR, LRESULT* pResult) override;
};

class CZqHtmlDlg : public CVelBaseDialog {
    DECLARE_DYNAMIC(CZqHtmlDlg)
public:
    explicit CZqHtmlDlg(CWnd* pParent);
    ~CZqHtmlDlg() override;

    // The single dialog, made on first need.
    static CZqHtmlDlg*& Single();

    BOOL OnInitDialog() override;
    CZqHtmlView* CreateView();
    CRect GetViewRect() const;
    void OpenCurrentTab();
    HtmlTabItem* GetCurrentTabItem() const;
    static int OpenTabItem(HtmlTabItem* pItem, CZqHtmlDlg* pDialog, const CString& address);
    void NavigateView(const CString& address);
    CZqHtmlView* GetView() const { return m_pView; }
    CZqHtmlDlgTab& GetTab() { return m_tab; }

    // The view's express and add-account links (they use nothing of the dialog's window).
    static void OnExpressCommand(const CString& value);
    // A failed field check shows its text and sends nothing; differing passwords clear both
    // fields of the view's form.
    static void OnAddUserCommand(const CString& query, CZqHtmlView* pView);

    // An answer's files: type 9 into the program folder, type 8 into SelfTemp\ (then the view
    // shows the first). Entries are walked only within the packet's bytes.
    void TakeInfoAnswer(const uint8_t* packet, size_t size);
    // The program folder (or SelfTemp\ for staging) receives the entry's bytes; FALSE for a
    // refused name or a file that cannot be written.
    // The written file's path goes to *pSaved.
    static BOOL SaveAnswerFile(const char* name, const uint8_t* data, size_t length, BOOL bStaging,
                               CString* pSaved = nullptr);

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();
    afx_msg void OnTabSelChange(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg LRESULT OnInfoAnswer(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CZqHtmlView* m_pView;
    CZqHtmlDlgTab m_tab;
};

// Shows the single dialog (made modeless under the main window on first need).
CZqHtmlDlg* ShowHtmlDialog(int nCmdShow);

// Where the dialog's packets leave: "VEL_ZiXun_Data_Request" to the active page frame,
// nothing without one. Tests record them instead (null: the program's road).
using InfoCommandSender = void (*)(const void* packet, int length);
InfoCommandSender SetInfoCommandSender(InfoCommandSender sender);
void SendInfoCommand(const void* packet, int length);
// The field checks' message; tests answer it (null: a message box).
using HtmlDlgPrompt = void (*)(const CString& text);
HtmlDlgPrompt SetHtmlDlgPrompt(HtmlDlgPrompt prompt);
