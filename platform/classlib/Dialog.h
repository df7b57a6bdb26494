// CDialog: a dialog window made from a dialog template (a resource or one in memory), run
// modal with DoModal (its own message loop, the owner disabled meanwhile) or modeless with
// Create. The object receives the window's messages from the first one on; controls are
// bound and their values moved with DoDataExchange through UpdateData.
#pragma once
#include <windows.h>
#include "platform/classlib/Wnd.h"

class CDataExchange;

// Flags of RunModalLoop.
#define MLF_NOIDLEMSG 0x0001    // no WM_ENTERIDLE to the parent
#define MLF_NOKICKIDLE 0x0002   // no WM_KICKIDLE to the dialog
#define MLF_SHOWONIDLE 0x0004   // show the window when the queue first goes idle

// Sent to the dialog while its modal loop idles: wParam MSGF_DIALOGBOX, lParam the idle count;
// a non-zero answer asks for more idle calls.
#define WM_KICKIDLE 0x036A

// Window flags of the dialog's loop.
#define WF_MODALLOOP 0x0001     // the modal loop is running
#define WF_CONTINUEMODAL 0x0002 // the loop goes on until this is cleared

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog();
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = NULL);
    explicit CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd = NULL);
    ~CDialog() override;

    // Modeless: creates the window from the template (resource of AfxGetResourceHandle).
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = NULL);
    virtual BOOL Create(LPCSTR lpszTemplateName, CWnd* pParentWnd = NULL);
    virtual BOOL CreateIndirect(LPCDLGTEMPLATEA lpDialogTemplate, CWnd* pParentWnd = NULL);
    virtual BOOL CreateIndirect(HGLOBAL hDialogTemplate, CWnd* pParentWnd = NULL);
    // A template in memory for DoModal in place of the resource.
    BOOL InitModalIndirect(LPCDLGTEMPLATEA lpDialogTemplate, CWnd* pParentWnd = NULL);

    // Modal: the result given to EndDialog; -1 when the template is missing or the window
    // could not be made.
    virtual INT_PTR DoModal();
    // Ends a modal run (or hides a modeless dialog) with the result.
    void EndDialog(int nResult);

    // The loop of DoModal: dispatches messages until EndModalLoop; -1 when WM_QUIT came
    // (it is posted again for the outer loop).
    virtual int RunModalLoop(DWORD dwFlags = 0);
    virtual BOOL ContinueModal();
    virtual void EndModalLoop(int nResult);

    // Data exchange: bSaveAndValidate TRUE moves control values into the members.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    BOOL PreTranslateMessage(MSG* pMsg) override;

    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* pWndCtrl);
    void SetDefID(UINT nID);
    DWORD GetDefID() const;
    void CheckDlgButton(int nIDButton, UINT nCheck) { ::CheckDlgButton(m_hWnd, nIDButton, nCheck); }
    UINT IsDlgButtonChecked(int nIDButton) const { return ::IsDlgButtonChecked(m_hWnd, nIDButton); }

    LPCSTR m_lpszTemplateName;  // resource name or MAKEINTRESOURCE id; null with an in-memory template
    UINT m_nIDHelp;             // the template id (0 for a named or in-memory template)
    LPCDLGTEMPLATEA m_lpDialogTemplate;
    CWnd* m_pParentWnd;
    int m_nModalResult;
    UINT m_nFlags;              // WF_MODALLOOP, WF_CONTINUEMODAL

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    // Shows the window when the modal loop first goes idle (MLF_SHOWONIDLE).
    virtual void ShowForModalLoop();
    // The window that owns a modal run: the parent given, else the active or main window
    // (its top-level window); null for none.
    HWND GetModalOwner() const;

    DECLARE_MESSAGE_MAP()

private:
    BOOL CreateFromTemplate(LPCDLGTEMPLATEA lpTemplate, HWND hWndParent);
    LPCDLGTEMPLATEA LoadTemplate(HGLOBAL* phResource) const;
};

// The number of modal loops of this module running on the calling thread: a message hook
// that pre-translates for the module leaves their messages to them.
int AfxModalLoopDepth();
// The window of the innermost of those loops that still exists; null when none runs.
HWND AfxGetModalWindow();

// The dialog procedure of every CDialog window: WM_INITDIALOG goes to OnInitDialog.
INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
