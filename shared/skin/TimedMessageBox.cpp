#include "shared/skin/TimedMessageBox.h"
#include <map>
#include <mutex>
#include <vector>
#include "platform/classlib/String.h"
#include "platform/classlib/WinThread.h"
#include "platform/classlib/Wnd.h"

namespace {

class CTimedMessageBox {
public:
    CTimedMessageBox(UINT nType, LPCSTR lpszText, LPCSTR lpszCaption, DWORD nTimeout, UINT nCommand,
                     LPCSTR lpszCountdown, HWND hOwner)
        : m_hOwner(hOwner), m_text(lpszText != nullptr ? lpszText : ""),
          m_countdown(lpszCountdown != nullptr ? lpszCountdown : ""),
          m_caption(lpszCaption != nullptr ? lpszCaption : ""), m_nType(nType), m_nTimeout(nTimeout - 1),
          m_nCommand(nCommand)
    {
        if (m_hOwner == NULL) {
            CWnd* pMain = AfxGetMainWnd();
            m_hOwner = pMain != nullptr ? pMain->m_hWnd : NULL;
        }
    }

    int Run(int* pAnswered);
    void Tick();
    // The hook hands over the dialog this thread activates while the box is up.
    bool Claim(HWND hWnd);

private:
    CString TextFor(DWORD left) const;
    HWND FindTextControl() const;

    HWND m_hOwner;
    HWND m_hBox = NULL;
    HWND m_hText = NULL;
    CString m_text, m_countdown, m_caption, m_shown;
    UINT m_nType;
    DWORD m_nTimeout;  // milliseconds minus 1
    DWORD m_nStart = 0;
    UINT_PTR m_nTimer = 0;
    bool m_bRunning = false;
    bool m_bTimedOut = false;
    UINT m_nCommand;
};

std::mutex g_lock;
std::map<UINT_PTR, CTimedMessageBox*> g_boxes;
// The boxes of this thread that still look for their window, newest last.
thread_local std::vector<CTimedMessageBox*> t_pending;
thread_local HHOOK t_hHook = NULL;

void CALLBACK OnBoxTimer(HWND, UINT, UINT_PTR nId, DWORD)
{
    CTimedMessageBox* pBox = nullptr;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        auto it = g_boxes.find(nId);
        if (it != g_boxes.end())
            pBox = it->second;
    }
    // The box lives on this thread's stack until Run returns, which this callback precedes.
    if (pBox != nullptr)
        pBox->Tick();
}

LRESULT CALLBACK WatchForBox(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE) {
        for (auto it = t_pending.rbegin(); it != t_pending.rend(); ++it) {
            if ((*it)->Claim(reinterpret_cast<HWND>(wParam))) {
                t_pending.erase(std::next(it).base());
                break;
            }
        }
    }
    return ::CallNextHookEx(NULL, code, wParam, lParam);
}

CString CTimedMessageBox::TextFor(DWORD left) const
{
    if (m_countdown.IsEmpty())
        return m_text;
    CString line;
    line.Format(m_countdown, static_cast<int>(left / 1000));
    return m_text + line;
}

bool CTimedMessageBox::Claim(HWND hWnd)
{
    char cls[16] = "";
    char caption[256] = "";
    ::GetClassNameA(hWnd, cls, sizeof(cls));
    ::GetWindowTextA(hWnd, caption, sizeof(caption));
    if (lstrcmpA(cls, "#32770") != 0 || lstrcmpiA(caption, m_caption) != 0)
        return false;
    m_hBox = hWnd;
    return true;
}

HWND CTimedMessageBox::FindTextControl() const
{
    for (HWND hChild = ::GetWindow(m_hBox, GW_CHILD); hChild != NULL; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        char cls[16] = "";
        ::GetClassNameA(hChild, cls, sizeof(cls));
        if (lstrcmpiA(cls, "STATIC") != 0 || ::GetDlgCtrlID(hChild) <= 9)
            continue;
        const int length = ::GetWindowTextLengthA(hChild);
        CString text;
        ::GetWindowTextA(hChild, text.GetBuffer(length + 1), length + 1);
        text.ReleaseBuffer();
        if (text == m_shown)
            return hChild;
    }
    return NULL;
}

void CTimedMessageBox::Tick()
{
    // Only the dialog this call opened is changed and answered; until it is known nothing
    // happens.
    if (!m_bRunning || m_hBox == NULL || !::IsWindow(m_hBox))
        return;
    if (m_hText == NULL)
        m_hText = FindTextControl();
    const DWORD elapsed = ::GetTickCount() - m_nStart;
    if (elapsed < m_nTimeout) {
        if (m_hText != NULL) {
            const CString text = TextFor(m_nTimeout - elapsed + 100);
            if (text != m_shown) {
                m_shown = text;
                ::SetWindowTextA(m_hText, m_shown);
            }
        }
        return;
    }
    if (!m_bTimedOut) {
        m_bTimedOut = true;
        ::PostMessageA(m_hBox, WM_COMMAND, m_nCommand, 0);
    }
}

int CTimedMessageBox::Run(int* pAnswered)
{
    {
        std::lock_guard<std::mutex> guard(g_lock);
        m_nTimer = ::SetTimer(NULL, 0, 1000, OnBoxTimer);
        g_boxes[m_nTimer] = this;
        m_bRunning = true;
        m_nStart = ::GetTickCount();
    }
    m_shown = TextFor(m_nTimeout + 1);
    t_pending.push_back(this);
    const bool ownHook = t_hHook == NULL;
    if (ownHook)
        t_hHook = ::SetWindowsHookExA(WH_CBT, WatchForBox, NULL, ::GetCurrentThreadId());
    const int result = ::MessageBoxA(m_hOwner, m_shown, m_caption, m_nType);
    if (ownHook && t_hHook != NULL) {
        ::UnhookWindowsHookEx(t_hHook);
        t_hHook = NULL;
    }
    std::erase(t_pending, this);
    {
        std::lock_guard<std::mutex> guard(g_lock);
        m_bRunning = false;
        ::KillTimer(NULL, m_nTimer);
        g_boxes.erase(m_nTimer);
    }
    if (pAnswered != nullptr)
        *pAnswered = m_bTimedOut ? 0 : 1;
    return result;
}

}  // namespace

int TimedMessageBox(UINT nType, LPCSTR lpszText, LPCSTR lpszCaption, DWORD nTimeout, UINT nCommand,
                    LPCSTR lpszCountdown, HWND hOwner, int* pAnswered)
{
    CTimedMessageBox box(nType, lpszText, lpszCaption, nTimeout, nCommand, lpszCountdown, hOwner);
    return box.Run(pAnswered);
}

int CountTimedMessageBoxes()
{
    std::lock_guard<std::mutex> guard(g_lock);
    return static_cast<int>(g_boxes.size());
}

bool IsTimedMessageBoxLockFree()
{
    if (!g_lock.try_lock())
        return false;
    g_lock.unlock();
    return true;
}
