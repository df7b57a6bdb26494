#include "platform/classlib/Wnd.h"
#include <cstdio>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include "platform/classlib/ExceptionLog.h"
#include "platform/classlib/WinThread.h"

extern "C" IMAGE_DOS_HEADER __ImageBase;

LRESULT CALLBACK AfxCbtHookProc(int nCode, WPARAM wParam, LPARAM lParam);

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

const CWnd CWnd::wndTop(HWND_TOP);
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

namespace {

// Permanent objects of this module, shared by its threads. Never destroyed, so that
// windows that outlive static destruction still find a (then empty) map.
struct PermanentMap {
    std::mutex lock;
    std::unordered_map<HWND, CWnd*> map;
};

PermanentMap& Permanent()
{
    static PermanentMap* map = new PermanentMap;
    return *map;
}

// Wrappers made by FromHandle for windows without a permanent object; one set per thread.
struct TempMap {
    std::unordered_map<HWND, CWnd*> map;
    void Clear()
    {
        std::unordered_map<HWND, CWnd*> old;
        old.swap(map);
        for (auto& entry : old)
            delete entry.second;
    }
};

// Thread-local objects with destructors are not safe with this tool chain (they may run
// after the thread's storage is gone), so each thread holds a plain pointer and frees its
// map when its CWinThread ends.
thread_local TempMap* t_pTemp = nullptr;

TempMap& Temp()
{
    if (t_pTemp == nullptr)
        t_pTemp = new TempMap;
    return *t_pTemp;
}
thread_local CWnd* t_pWndInit = nullptr;  // the object whose window is being created
thread_local const CREATESTRUCTA* t_pInitCs = nullptr;  // what it asked for
thread_local HHOOK t_hCbtHook = nullptr;
thread_local int t_nCbtHookUsers = 0;
thread_local MSG t_lastMsg = {};

void MapPermanent(HWND hWnd, CWnd* pWnd)
{
    PermanentMap& p = Permanent();
    std::lock_guard<std::mutex> guard(p.lock);
    p.map[hWnd] = pWnd;
}

void UnmapPermanent(HWND hWnd, CWnd* pWnd)
{
    PermanentMap& p = Permanent();
    std::lock_guard<std::mutex> guard(p.lock);
    auto it = p.map.find(hWnd);
    if (it != p.map.end() && it->second == pWnd)
        p.map.erase(it);
}

LPCSTR DefaultClassName()
{
    static const bool registered = [] {
        WNDCLASSEXA wc = {};
        wc.cbSize = sizeof(wc);
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = AfxWndProc;
        wc.hInstance = AfxGetModuleInstance();
        wc.hCursor = ::LoadCursorA(NULL, reinterpret_cast<LPCSTR>(IDC_ARROW));
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = AFX_WND_CLASS_NAME;
        return ::RegisterClassExA(&wc) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    (void)registered;
    return AFX_WND_CLASS_NAME;
}

void HookWindowCreate(CWnd* pWnd, const CREATESTRUCTA* pcs)
{
    if (t_nCbtHookUsers++ == 0)
        t_hCbtHook = ::SetWindowsHookExA(WH_CBT, AfxCbtHookProc, NULL, ::GetCurrentThreadId());
    t_pWndInit = pWnd;
    t_pInitCs = pcs;
}

// True when a window about to be created is the one the pending object asked for, not a
// helper window the system makes on the way.
bool IsPendingWindow(const CREATESTRUCTA* pcs)
{
    const CREATESTRUCTA* want = t_pInitCs;
    if (want == nullptr || pcs == nullptr)
        return true;
    if (pcs->lpCreateParams != want->lpCreateParams)
        return false;
    // HWND_MESSAGE may reach the hook as the real message-window parent.
    if (want->hwndParent != HWND_MESSAGE && pcs->hwndParent != want->hwndParent)
        return false;
    const bool atomWant = IS_INTRESOURCE(want->lpszClass);
    const bool atomGot = IS_INTRESOURCE(pcs->lpszClass);
    if (atomWant || atomGot)
        return true;  // atoms and names cannot be compared here
    return _stricmp(pcs->lpszClass, want->lpszClass) == 0;
}

// True when the window creation reached the object (it was attached).
bool UnhookWindowCreate()
{
    if (--t_nCbtHookUsers == 0 && t_hCbtHook != nullptr) {
        ::UnhookWindowsHookEx(t_hCbtHook);
        t_hCbtHook = nullptr;
    }
    t_pInitCs = nullptr;
    if (t_pWndInit != nullptr) {
        t_pWndInit = nullptr;
        return false;
    }
    return true;
}

// The end of a permanent window: untie the object, end the thread's loop when it was the
// main window, and let the object free itself.
void AfterNcDestroy(CWnd* pWnd, HWND hWnd)
{
    if (CWnd::FromHandlePermanent(hWnd) != pWnd)
        return;
    CWinThread* pThread = AfxGetThread();
    if (pThread != nullptr && pThread->m_pMainWnd == pWnd) {
        pThread->m_pMainWnd = nullptr;
        ::PostQuitMessage(0);
    }
    pWnd->Detach();
    pWnd->PostNcDestroy();
}

}  // namespace

HINSTANCE AfxGetModuleInstance() { return reinterpret_cast<HINSTANCE>(&__ImageBase); }

namespace {

// The classes AfxRegisterWndClass made, by name; kept to the end of the module.
struct RegisteredClasses {
    std::mutex lock;
    std::set<std::string> names;
};

RegisteredClasses& Registered()
{
    static RegisteredClasses* classes = new RegisteredClasses;
    return *classes;
}

}  // namespace

void AfxUnregisterModuleClasses()
{
    RegisteredClasses& classes = Registered();
    std::lock_guard<std::mutex> guard(classes.lock);
    for (const std::string& name : classes.names)
        ::UnregisterClassA(name.c_str(), AfxGetModuleInstance());
    ::UnregisterClassA(AFX_WND_CLASS_NAME, AfxGetModuleInstance());
}

LPCSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    RegisteredClasses& classes = Registered();
    std::mutex& lock = classes.lock;
    std::set<std::string>* names = &classes.names;
    char name[128];
    std::snprintf(name, sizeof(name), "Zq:%p:%x:%p:%p:%p", static_cast<void*>(AfxGetModuleInstance()), nClassStyle,
                  static_cast<void*>(hCursor), static_cast<void*>(hbrBackground), static_cast<void*>(hIcon));
    std::lock_guard<std::mutex> guard(lock);
    auto it = names->find(name);
    if (it != names->end())
        return it->c_str();
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof(wc);
    wc.style = nClassStyle;
    wc.lpfnWndProc = AfxWndProc;
    wc.hInstance = AfxGetModuleInstance();
    wc.hCursor = hCursor;
    wc.hbrBackground = hbrBackground;
    wc.hIcon = hIcon;
    wc.lpszClassName = name;
    if (!::RegisterClassExA(&wc) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return DefaultClassName();
    return names->insert(name).first->c_str();
}

LRESULT CALLBACK AfxCbtHookProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode == HCBT_CREATEWND && t_pWndInit != nullptr &&
        IsPendingWindow(reinterpret_cast<const CREATESTRUCTA*>(reinterpret_cast<CBT_CREATEWNDA*>(lParam)->lpcs))) {
        HWND hWnd = reinterpret_cast<HWND>(wParam);
        CWnd* pWnd = t_pWndInit;
        t_pWndInit = nullptr;
        WNDPROC pfnOld = reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(hWnd, GWLP_WNDPROC));
        if (pfnOld == AfxWndProc) {
            pfnOld = nullptr;
        } else {
            ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AfxWndProc));
        }
        pWnd->AttachSubclassed(hWnd, pfnOld);
        pWnd->PreSubclassWindow();
    }
    return ::CallNextHookEx(t_hCbtHook, nCode, wParam, lParam);
}

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (pWnd == nullptr && t_pWndInit != nullptr) {
        // A window of our own class whose creation the hook did not see.
        pWnd = t_pWndInit;
        t_pWndInit = nullptr;
        pWnd->AttachSubclassed(hWnd, nullptr);
    }
    if (pWnd == nullptr)
        return ::DefWindowProcA(hWnd, message, wParam, lParam);
    return AfxCallWndProc(pWnd, hWnd, message, wParam, lParam);
}

LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const MSG saved = t_lastMsg;
    t_lastMsg.hwnd = hWnd;
    t_lastMsg.message = message;
    t_lastMsg.wParam = wParam;
    t_lastMsg.lParam = lParam;
    LRESULT lResult = 0;
    try {
        lResult = pWnd->WindowProc(message, wParam, lParam);
    } catch (...) {
        AfxLogCurrentException(__FILE__, __LINE__, "CWnd::WindowProc");
        lResult = message == WM_CREATE ? -1 : 0;
    }
    if (message == WM_NCDESTROY)
        AfterNcDestroy(pWnd, hWnd);
    t_lastMsg = saved;
    return lResult;
}

CWnd::CWnd() : m_hWnd(NULL), m_pfnSuper(nullptr), m_bPermanent(false) {}

CWnd::CWnd(HWND hWnd) : m_hWnd(hWnd), m_pfnSuper(nullptr), m_bPermanent(false) {}

CWnd::~CWnd()
{
    if (m_bPermanent && m_hWnd != NULL) {
        if (::IsWindow(m_hWnd) && ::GetWindowThreadProcessId(m_hWnd, NULL) == ::GetCurrentThreadId())
            ::DestroyWindow(m_hWnd);
        if (m_hWnd != NULL)
            Detach();
    }
}

void CWnd::AttachSubclassed(HWND hWnd, WNDPROC pfnOld)
{
    m_hWnd = hWnd;
    m_pfnSuper = pfnOld;
    m_bPermanent = true;
    MapPermanent(hWnd, this);
}

BOOL CWnd::PreCreateWindow(CREATESTRUCTA& cs)
{
    if (cs.lpszClass == NULL)
        cs.lpszClass = DefaultClassName();
    return TRUE;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam)
{
    if (m_hWnd != NULL)
        return FALSE;
    CREATESTRUCTA cs = {};
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = static_cast<LONG>(dwStyle);
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = nIDorHMenu;
    cs.hInstance = AfxGetModuleInstance();
    cs.lpCreateParams = lpParam;
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    HookWindowCreate(this, &cs);
    HWND hWnd = ::CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y,
                                  cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    if (!UnhookWindowCreate())
        PostNcDestroy();  // the window never reached the object: it is ours to clean up
    return hWnd != NULL;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, pParentWnd ? pParentWnd->m_hWnd : NULL,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL CWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, void* pContext)
{
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID, pContext);
}

BOOL CWnd::CreateMessageOnly(LPCSTR lpszWindowName)
{
    return CreateEx(0, NULL, lpszWindowName, 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, NULL);
}

BOOL CWnd::DestroyWindow()
{
    if (m_hWnd == NULL)
        return FALSE;
    HWND hWnd = m_hWnd;
    const bool permanent = FromHandlePermanent(hWnd) == this;
    BOOL bResult = ::DestroyWindow(hWnd);
    if (!permanent) {
        m_hWnd = NULL;
    } else if (FromHandlePermanent(hWnd) == this) {
        // Attached without our window procedure: no WM_NCDESTROY reached the object.
        Detach();
    }
    return bResult;
}

BOOL CWnd::Attach(HWND hWndNew)
{
    if (hWndNew == NULL || m_hWnd != NULL || FromHandlePermanent(hWndNew) != nullptr)
        return FALSE;
    m_hWnd = hWndNew;
    m_bPermanent = true;
    MapPermanent(hWndNew, this);
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND hWnd = m_hWnd;
    if (hWnd != NULL && m_bPermanent)
        UnmapPermanent(hWnd, this);
    m_hWnd = NULL;
    m_bPermanent = false;
    return hWnd;
}

void CWnd::PreSubclassWindow() {}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (!Attach(hWnd))
        return FALSE;
    PreSubclassWindow();
    WNDPROC pfnOld = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AfxWndProc)));
    m_pfnSuper = pfnOld == AfxWndProc ? nullptr : pfnOld;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    HWND hWnd = pParent ? ::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID)) : NULL;
    return hWnd != NULL && SubclassWindow(hWnd);
}

HWND CWnd::UnsubclassWindow()
{
    if (m_hWnd != NULL && m_pfnSuper != nullptr)
        ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    return Detach();
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd)
{
    if (hWnd == NULL)
        return nullptr;
    PermanentMap& p = Permanent();
    std::lock_guard<std::mutex> guard(p.lock);
    auto it = p.map.find(hWnd);
    return it == p.map.end() ? nullptr : it->second;
}

CWnd* CWnd::FromHandle(HWND hWnd)
{
    if (hWnd == NULL)
        return nullptr;
    if (CWnd* pWnd = FromHandlePermanent(hWnd))
        return pWnd;
    CWnd*& pTemp = Temp().map[hWnd];
    if (pTemp == nullptr)
        pTemp = new CWnd(hWnd);
    return pTemp;
}

void CWnd::DeleteTempMap()
{
    if (t_pTemp != nullptr)
        t_pTemp->Clear();
}

void CWnd::FreeThreadTempMap()
{
    delete t_pTemp;
    t_pTemp = nullptr;
}

void CWnd::SetWindowText(LPCSTR lpszString) { ::SetWindowTextA(m_hWnd, lpszString ? lpszString : ""); }

int CWnd::GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const
{
    return ::GetWindowTextA(m_hWnd, lpszStringBuf, nMaxCount);
}

void CWnd::GetWindowText(CString& rString) const
{
    const int nLength = ::GetWindowTextLengthA(m_hWnd);
    if (nLength <= 0) {
        rString.Empty();
        return;
    }
    // The length may grow between the two calls; read into room for it and cut at the end.
    LPSTR buf = rString.GetBuffer(nLength + 1);
    ::GetWindowTextA(m_hWnd, buf, nLength + 1);
    rString.ReleaseBuffer();
}

int CWnd::GetWindowTextLength() const { return ::GetWindowTextLengthA(m_hWnd); }
BOOL CWnd::ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
BOOL CWnd::EnableWindow(BOOL bEnable) { return ::EnableWindow(m_hWnd, bEnable); }
BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }
BOOL CWnd::IsZoomed() const { return ::IsZoomed(m_hWnd); }

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint)
{
    ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}

void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint)
{
    MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, bRepaint);
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
{
    return ::SetWindowPos(m_hWnd, pWndInsertAfter ? pWndInsertAfter->m_hWnd : NULL, x, y, cx, cy, nFlags);
}

void CWnd::GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }
void CWnd::GetWindowRect(LPRECT lpRect) const { ::GetWindowRect(m_hWnd, lpRect); }
void CWnd::ClientToScreen(LPPOINT lpPoint) const { ::ClientToScreen(m_hWnd, lpPoint); }
void CWnd::ScreenToClient(LPPOINT lpPoint) const { ::ScreenToClient(m_hWnd, lpPoint); }

void CWnd::ClientToScreen(LPRECT lpRect) const
{
    ::MapWindowPoints(m_hWnd, NULL, reinterpret_cast<LPPOINT>(lpRect), 2);
}

void CWnd::ScreenToClient(LPRECT lpRect) const
{
    ::MapWindowPoints(NULL, m_hWnd, reinterpret_cast<LPPOINT>(lpRect), 2);
}

void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    RECT rcWnd;
    GetWindowRect(&rcWnd);
    RECT rcArea;
    HWND hOwner = pAlternateOwner ? pAlternateOwner->m_hWnd : ::GetWindow(m_hWnd, GW_OWNER);
    if (GetStyle() & WS_CHILD) {
        ::GetClientRect(::GetParent(m_hWnd), &rcArea);
    } else if (hOwner != NULL && ::IsWindowVisible(hOwner) && !::IsIconic(hOwner)) {
        ::GetWindowRect(hOwner, &rcArea);
    } else {
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcArea, 0);
    }
    const int w = rcWnd.right - rcWnd.left;
    const int h = rcWnd.bottom - rcWnd.top;
    const int x = (rcArea.left + rcArea.right - w) / 2;
    const int y = (rcArea.top + rcArea.bottom - h) / 2;
    SetWindowPos(NULL, x, y, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::Invalidate(BOOL bErase) { ::InvalidateRect(m_hWnd, NULL, bErase); }
void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase) { ::InvalidateRect(m_hWnd, lpRect, bErase); }
void CWnd::ValidateRect(LPCRECT lpRect) { ::ValidateRect(m_hWnd, lpRect); }
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }

BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, HRGN hrgnUpdate, UINT flags)
{
    return ::RedrawWindow(m_hWnd, lpRectUpdate, hrgnUpdate, flags);
}

DWORD CWnd::GetStyle() const { return static_cast<DWORD>(::GetWindowLongPtrA(m_hWnd, GWL_STYLE)); }
DWORD CWnd::GetExStyle() const { return static_cast<DWORD>(::GetWindowLongPtrA(m_hWnd, GWL_EXSTYLE)); }

namespace {
BOOL ModifyLong(HWND hWnd, int nIndex, DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    const DWORD dwStyle = static_cast<DWORD>(::GetWindowLongPtrA(hWnd, nIndex));
    const DWORD dwNew = (dwStyle & ~dwRemove) | dwAdd;
    if (dwStyle == dwNew)
        return FALSE;
    ::SetWindowLongPtrA(hWnd, nIndex, static_cast<LONG_PTR>(dwNew));
    if (nFlags != 0)
        ::SetWindowPos(hWnd, NULL, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}
}  // namespace

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return ModifyLong(m_hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return ModifyLong(m_hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}

void CWnd::SetFont(HFONT hFont, BOOL bRedraw)
{
    ::SendMessageA(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), bRedraw);
}

HFONT CWnd::GetFontHandle() const { return reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0)); }
HMENU CWnd::GetMenuHandle() const { return ::GetMenu(m_hWnd); }

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::SendMessageA(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::PostMessageA(m_hWnd, message, wParam, lParam);
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep)
{
    for (HWND hChild = ::GetTopWindow(m_hWnd); hChild != NULL; hChild = ::GetNextWindow(hChild, GW_HWNDNEXT)) {
        ::SendMessageA(hChild, message, wParam, lParam);
        if (bDeep && ::GetTopWindow(hChild) != NULL)
            CWnd(hChild).SendMessageToDescendants(message, wParam, lParam, bDeep);
    }
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer)
{
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) { return ::KillTimer(m_hWnd, nIDEvent); }

CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
CWnd* CWnd::GetOwner() const { return FromHandle(::GetWindow(m_hWnd, GW_OWNER)); }

CWnd* CWnd::SetParent(CWnd* pWndNewParent)
{
    return FromHandle(::SetParent(m_hWnd, pWndNewParent ? pWndNewParent->m_hWnd : NULL));
}

CWnd* CWnd::GetTopLevelParent() const
{
    if (m_hWnd == NULL)
        return nullptr;
    HWND hWnd = m_hWnd;
    while ((::GetWindowLongPtrA(hWnd, GWL_STYLE) & WS_CHILD) != 0) {
        HWND hParent = ::GetParent(hWnd);
        if (hParent == NULL)
            break;
        hWnd = hParent;
    }
    return FromHandle(hWnd);
}

CWnd* CWnd::GetDlgItem(int nID) const { return FromHandle(::GetDlgItem(m_hWnd, nID)); }
int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }

int CWnd::SetDlgCtrlID(int nID)
{
    return static_cast<int>(::SetWindowLongPtrA(m_hWnd, GWLP_ID, nID));
}

void CWnd::SetDlgItemText(int nID, LPCSTR lpszString) { ::SetDlgItemTextA(m_hWnd, nID, lpszString ? lpszString : ""); }

int CWnd::GetDlgItemText(int nID, CString& rString) const
{
    rString.Empty();
    HWND hItem = ::GetDlgItem(m_hWnd, nID);
    if (hItem == NULL)
        return 0;
    CWnd(hItem).GetWindowText(rString);
    return rString.GetLength();
}

UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const
{
    return ::GetDlgItemInt(m_hWnd, nID, lpTrans, bSigned);
}

void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned) { ::SetDlgItemInt(m_hWnd, nID, nValue, bSigned); }
CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }
CWnd* CWnd::GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
CWnd* CWnd::GetDesktopWindow() { return FromHandle(::GetDesktopWindow()); }

CWnd* CWnd::FindWindow(LPCSTR lpszClassName, LPCSTR lpszWindowName)
{
    return FromHandle(::FindWindowA(lpszClassName, lpszWindowName));
}

BOOL CWnd::SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }

int CWnd::MessageBox(LPCSTR lpszText, LPCSTR lpszCaption, UINT nType)
{
    return ::MessageBoxA(m_hWnd, lpszText, lpszCaption, nType);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    if (!OnWndMsg(message, wParam, lParam, &lResult))
        lResult = DefWindowProc(message, wParam, lParam);
    return lResult;
}

// --- Reflection to the control's own object.
namespace {
HWND ReflectedChild(HWND hParent, UINT message, LPARAM lParam)
{
    if (message == WM_DRAWITEM && lParam != 0)
        return reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem;
    // A control names itself by its id only (menus measure through their owner).
    if (message == WM_MEASUREITEM && lParam != 0) {
        const auto* pMeasure = reinterpret_cast<const MEASUREITEMSTRUCT*>(lParam);
        return pMeasure->CtlType == ODT_MENU ? NULL : ::GetDlgItem(hParent, static_cast<int>(pMeasure->CtlID));
    }
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC)
        return reinterpret_cast<HWND>(lParam);
    // A scroll bar control names itself in lParam (window scroll bars send 0).
    if (message == WM_HSCROLL || message == WM_VSCROLL)
        return reinterpret_cast<HWND>(lParam);
    if (message == WM_NOTIFY && lParam != 0)
        return reinterpret_cast<const NMHDR*>(lParam)->hwndFrom;
    if (message == WM_COMPAREITEM && lParam != 0)
        return reinterpret_cast<const COMPAREITEMSTRUCT*>(lParam)->hwndItem;
    if (message == WM_DELETEITEM && lParam != 0)
        return reinterpret_cast<const DELETEITEMSTRUCT*>(lParam)->hwndItem;
    // A control's own notification (a menu or accelerator command has lParam 0).
    if (message == WM_COMMAND && lParam != 0)
        return reinterpret_cast<HWND>(lParam);
    // The drag list notification names its list.
    static const UINT dragListMessage = ::RegisterWindowMessageA(DRAGLISTMSGSTRING);
    if (message == dragListMessage && lParam != 0)
        return reinterpret_cast<const DRAGLISTINFO*>(lParam)->hWnd;
    return NULL;
}
}  // namespace

BOOL CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) { return FALSE; }

void AfxHookWindowCreate(CWnd* pWnd) { HookWindowCreate(pWnd, nullptr); }
BOOL AfxUnhookWindowCreate() { return UnhookWindowCreate() ? TRUE : FALSE; }
// --- end reflection

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT lResult = 0;
    if (HWND hChild = ReflectedChild(m_hWnd, message, lParam)) {
        CWnd* pChild = FromHandlePermanent(hChild);
        if (pChild != nullptr && pChild != this && pChild->OnChildNotify(message, wParam, lParam, &lResult)) {
            if (pResult != nullptr)
                *pResult = lResult;
            return TRUE;
        }
    }
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        lResult = 1;
    } else if (message == WM_NOTIFY) {
        const NMHDR* pNMHDR = reinterpret_cast<const NMHDR*>(lParam);
        if (pNMHDR == nullptr || pNMHDR->hwndFrom == NULL || !OnNotify(wParam, lParam, &lResult))
            return FALSE;
    } else {
        const AFX_MSGMAP_ENTRY* pEntry = AfxFindMessageEntry(GetMessageMap(), message);
        if (pEntry == nullptr)
            return FALSE;
        AFX_MSGCALL call = {};
        call.message = message;
        call.wParam = wParam;
        call.lParam = lParam;
        if (!CallEntry(pEntry, call))
            return FALSE;
        lResult = call.lResult;
    }
    if (pResult != nullptr)
        *pResult = lResult;
    return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pfnSuper != nullptr)
        return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(wParam);
    int nCode = HIWORD(wParam);
    if (lParam == 0)
        nCode = CN_COMMAND;  // menu (0) or accelerator (1)
    return OnCmdMsg(nID, nCode, NULL, NULL);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    NMHDR* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
    *pResult = 0;
    AFX_NOTIFY notify = {pResult, pNMHDR};
    const int nCode = static_cast<int>(MAKELONG(LOWORD(pNMHDR->code), WM_NOTIFY));
    return OnCmdMsg(static_cast<UINT>(pNMHDR->idFrom), nCode, &notify, NULL);
}

BOOL CWnd::PreTranslateMessage(MSG* pMsg) { return FALSE; }

void CWnd::PostNcDestroy() {}

BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg)
{
    for (HWND hWnd = pMsg->hwnd; hWnd != NULL; hWnd = ::GetParent(hWnd)) {
        CWnd* pWnd = FromHandlePermanent(hWnd);
        if (pWnd != nullptr && pWnd->PreTranslateMessage(pMsg))
            return TRUE;
        if (hWnd == hWndStop)
            break;
    }
    return FALSE;
}

const MSG* CWnd::GetCurrentMessage() { return &t_lastMsg; }

LRESULT CWnd::Default()
{
    return DefWindowProc(t_lastMsg.message, t_lastMsg.wParam, t_lastMsg.lParam);
}

int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnNcDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
BOOL CWnd::OnCopyData(CWnd*, COPYDATASTRUCT*) { return static_cast<BOOL>(Default()); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT) { Default(); }
void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
BOOL CWnd::OnQueryEndSession() { return static_cast<BOOL>(Default()); }
void CWnd::OnEndSession(BOOL) { Default(); }
