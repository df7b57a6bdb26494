#include "platform/classlib/Dialog.h"
#include "platform/classlib/DataExchange.h"
#include "platform/classlib/ResourceHandle.h"
#include "platform/classlib/UserException.h"
#include "platform/classlib/WinThread.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    CDialog* pDlg = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(hWnd));
    return pDlg != nullptr ? pDlg->OnInitDialog() : TRUE;
}

CDialog::CDialog()
    : m_lpszTemplateName(NULL), m_nIDHelp(0), m_lpDialogTemplate(NULL), m_pParentWnd(NULL), m_nModalResult(-1),
      m_nFlags(0)
{
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : CDialog()
{
    m_lpszTemplateName = MAKEINTRESOURCEA(nIDTemplate);
    m_nIDHelp = nIDTemplate;
    m_pParentWnd = pParentWnd;
}

CDialog::CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd) : CDialog()
{
    m_lpszTemplateName = lpszTemplateName;
    if (IS_INTRESOURCE(lpszTemplateName))
        m_nIDHelp = static_cast<UINT>(reinterpret_cast<UINT_PTR>(lpszTemplateName));
    m_pParentWnd = pParentWnd;
}

CDialog::~CDialog()
{
    // The window goes while this object is still a dialog, so its last messages find it.
    if (m_hWnd != NULL && ::IsWindow(m_hWnd) && FromHandlePermanent(m_hWnd) == this)
        DestroyWindow();
}

LPCDLGTEMPLATEA CDialog::LoadTemplate(HGLOBAL* phResource) const
{
    *phResource = NULL;
    if (m_lpDialogTemplate != NULL)
        return m_lpDialogTemplate;
    if (m_lpszTemplateName == NULL)
        return NULL;
    HINSTANCE hInst = AfxGetResourceHandle();
    HRSRC hRes = ::FindResourceA(hInst, m_lpszTemplateName, reinterpret_cast<LPCSTR>(RT_DIALOG));
    if (hRes == NULL)
        return NULL;
    *phResource = ::LoadResource(hInst, hRes);
    return *phResource ? static_cast<LPCDLGTEMPLATEA>(::LockResource(*phResource)) : NULL;
}

BOOL CDialog::CreateFromTemplate(LPCDLGTEMPLATEA lpTemplate, HWND hWndParent)
{
    if (m_hWnd != NULL || lpTemplate == NULL)
        return FALSE;
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateDialogIndirectParamA(AfxGetResourceHandle(), lpTemplate, hWndParent, AfxDlgProc, 0);
    const BOOL bReached = AfxUnhookWindowCreate();
    if (hWnd == NULL || !bReached) {
        if (hWnd != NULL)
            ::DestroyWindow(hWnd);
        return FALSE;
    }
    return TRUE;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) { return Create(MAKEINTRESOURCEA(nIDTemplate), pParentWnd); }

BOOL CDialog::Create(LPCSTR lpszTemplateName, CWnd* pParentWnd)
{
    m_lpszTemplateName = lpszTemplateName;
    if (IS_INTRESOURCE(lpszTemplateName) && m_nIDHelp == 0)
        m_nIDHelp = static_cast<UINT>(reinterpret_cast<UINT_PTR>(lpszTemplateName));
    m_lpDialogTemplate = NULL;
    if (pParentWnd != NULL)
        m_pParentWnd = pParentWnd;
    HGLOBAL hRes = NULL;
    return CreateFromTemplate(LoadTemplate(&hRes), m_pParentWnd ? m_pParentWnd->m_hWnd : NULL);
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATEA lpDialogTemplate, CWnd* pParentWnd)
{
    if (pParentWnd != NULL)
        m_pParentWnd = pParentWnd;
    return CreateFromTemplate(lpDialogTemplate, m_pParentWnd ? m_pParentWnd->m_hWnd : NULL);
}

BOOL CDialog::CreateIndirect(HGLOBAL hDialogTemplate, CWnd* pParentWnd)
{
    LPCDLGTEMPLATEA lpTemplate = static_cast<LPCDLGTEMPLATEA>(::GlobalLock(hDialogTemplate));
    const BOOL bOk = CreateIndirect(lpTemplate, pParentWnd);
    if (lpTemplate != NULL)
        ::GlobalUnlock(hDialogTemplate);
    return bOk;
}

BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATEA lpDialogTemplate, CWnd* pParentWnd)
{
    m_lpDialogTemplate = lpDialogTemplate;
    m_lpszTemplateName = NULL;
    if (pParentWnd != NULL)
        m_pParentWnd = pParentWnd;
    return lpDialogTemplate != NULL;
}

HWND CDialog::GetModalOwner() const
{
    HWND hWnd = m_pParentWnd != NULL ? m_pParentWnd->m_hWnd : NULL;
    if (hWnd == NULL) {
        CWnd* pMain = AfxGetMainWnd();
        hWnd = pMain != nullptr ? pMain->m_hWnd : NULL;
    }
    while (hWnd != NULL && (::GetWindowLongPtrA(hWnd, GWL_STYLE) & WS_CHILD) != 0)
        hWnd = ::GetParent(hWnd);
    return hWnd;
}

INT_PTR CDialog::DoModal()
{
    HGLOBAL hRes = NULL;
    LPCDLGTEMPLATEA lpTemplate = LoadTemplate(&hRes);
    if (lpTemplate == NULL)
        return -1;
    HWND hOwner = GetModalOwner();
    bool bEnableOwner = false;
    if (hOwner != NULL && hOwner != ::GetDesktopWindow() && ::IsWindowEnabled(hOwner)) {
        ::EnableWindow(hOwner, FALSE);
        bEnableOwner = true;
    }
    m_nModalResult = -1;
    m_nFlags |= WF_CONTINUEMODAL;
    try {
        if (CreateFromTemplate(lpTemplate, hOwner)) {
            if (m_nFlags & WF_CONTINUEMODAL) {
                DWORD dwFlags = MLF_SHOWONIDLE;
                if (GetStyle() & DS_NOIDLEMSG)
                    dwFlags |= MLF_NOIDLEMSG;
                RunModalLoop(dwFlags);
            }
            if (m_hWnd != NULL)
                ::SetWindowPos(m_hWnd, NULL, 0, 0, 0, 0,
                               SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
        }
    } catch (...) {
        m_nModalResult = -1;
    }
    m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
    if (bEnableOwner)
        ::EnableWindow(hOwner, TRUE);
    if (hOwner != NULL && m_hWnd != NULL && ::GetActiveWindow() == m_hWnd)
        ::SetActiveWindow(hOwner);
    if (m_hWnd != NULL)
        DestroyWindow();
    return m_nModalResult;
}

void CDialog::ShowForModalLoop()
{
    ShowWindow(SW_SHOWNORMAL);
    UpdateWindow();
}

namespace {
// The windows of this module's modal loops running on this thread, innermost last (each
// module has its own). Plain thread-local data only: one with a destructor would pin the
// library that holds it in the process until the thread ends.
constexpr int kModalWindowsKept = 64;
thread_local HWND t_modalWindows[kModalWindowsKept];
thread_local int t_modalDepth = 0;
struct ModalLoopEntry {
    explicit ModalLoopEntry(HWND hWnd)
    {
        if (t_modalDepth < kModalWindowsKept)
            t_modalWindows[t_modalDepth] = hWnd;
        ++t_modalDepth;
    }
    ~ModalLoopEntry() { --t_modalDepth; }
};
}  // namespace

int AfxModalLoopDepth() { return t_modalDepth; }

HWND AfxGetModalWindow()
{
    for (int i = (t_modalDepth < kModalWindowsKept ? t_modalDepth : kModalWindowsKept) - 1; i >= 0; --i)
        if (::IsWindow(t_modalWindows[i]))
            return t_modalWindows[i];
    return NULL;
}

int CDialog::RunModalLoop(DWORD dwFlags)
{
    const ModalLoopEntry counted(m_hWnd);
    m_nFlags |= WF_MODALLOOP | WF_CONTINUEMODAL;
    bool bIdle = true;
    LONG lIdleCount = 0;
    bool bShowIdle = (dwFlags & MLF_SHOWONIDLE) != 0 && (GetStyle() & WS_VISIBLE) == 0;
    HWND hWndParent = ::GetParent(m_hWnd);
    MSG msg = {};
    try {
        while (ContinueModal()) {
            while (bIdle && !::PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE)) {
                if (!(dwFlags & MLF_NOIDLEMSG) && hWndParent != NULL && lIdleCount == 0)
                    ::SendMessageA(hWndParent, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(m_hWnd));
                if ((dwFlags & MLF_NOKICKIDLE) || !SendMessage(WM_KICKIDLE, MSGF_DIALOGBOX, lIdleCount++))
                    bIdle = false;
                if (bShowIdle) {
                    bShowIdle = false;
                    ShowForModalLoop();
                }
                if (!ContinueModal())
                    break;
            }
            if (!ContinueModal())
                break;
            do {
                if (!::GetMessageA(&msg, NULL, 0, 0)) {
                    ::PostQuitMessage(static_cast<int>(msg.wParam));
                    m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
                    return -1;
                }
                if (bShowIdle && (msg.message == 0x118 || msg.message == WM_SYSKEYDOWN)) {
                    bShowIdle = false;
                    ShowForModalLoop();
                }
                CWinThread* pThread = AfxGetThread();
                const BOOL bDone = pThread != nullptr ? pThread->PreTranslateMessage(&msg)
                                                      : CWnd::WalkPreTranslateTree(NULL, &msg);
                if (!bDone) {
                    ::TranslateMessage(&msg);
                    ::DispatchMessageA(&msg);
                }
                if (!ContinueModal())
                    break;
                if (pThread == nullptr || pThread->IsIdleMessage(&msg)) {
                    bIdle = true;
                    lIdleCount = 0;
                }
            } while (::PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE));
        }
    } catch (...) {
        // A message that failed ends the run as if the dialog had ended.
    }
    m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
    return m_nModalResult;
}

BOOL CDialog::ContinueModal() { return (m_nFlags & WF_CONTINUEMODAL) != 0; }

void CDialog::EndModalLoop(int nResult)
{
    m_nModalResult = nResult;
    if (m_nFlags & WF_CONTINUEMODAL) {
        m_nFlags &= ~WF_CONTINUEMODAL;
        if (m_hWnd != NULL)
            PostMessage(WM_NULL);
    }
}

void CDialog::EndDialog(int nResult)
{
    if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL))
        EndModalLoop(nResult);
    if (m_hWnd != NULL)
        ::EndDialog(m_hWnd, nResult);
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (CUserException* e) {
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    if (m_hWnd == NULL || pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST)
        return FALSE;
    if (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd))
        return FALSE;
    return ::IsDialogMessageA(m_hWnd, pMsg);
}

void CDialog::NextDlgCtrl() const { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
void CDialog::PrevDlgCtrl() const { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 1, 0); }

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl)
{
    if (pWndCtrl != nullptr)
        ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(pWndCtrl->m_hWnd), 1);
}

void CDialog::SetDefID(UINT nID) { ::SendMessageA(m_hWnd, DM_SETDEFID, nID, 0); }
DWORD CDialog::GetDefID() const { return static_cast<DWORD>(::SendMessageA(m_hWnd, DM_GETDEFID, 0, 0)); }
