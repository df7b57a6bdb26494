#include "tickdesk/shell/OpeningPrompt.h"
#include <mutex>
#include "tickdesk/shell/DlgPrompt.h"

IMPLEMENT_DYNCREATE(COpenPromptThread, CWinThread)

namespace {

// The pending text, the running thread and its window are shared by the application thread
// and the prompt thread: always under this lock.
std::mutex g_lock;
CString g_pending;
COpenPromptThread* g_thread = nullptr;
HWND g_window = nullptr;
DWORD g_delay = 1000;

// Posted to the prompt window: take the pending text.
constexpr UINT kTakePendingText = WM_APP + 0x103;

// The prompt window of the opening prompt: sets handed-over texts itself, on its thread.
class COpeningPromptDlg : public CDlgPrompt {
public:
    using CDlgPrompt::CDlgPrompt;

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        if (message == WM_DESTROY) {
            std::lock_guard<std::mutex> hold(g_lock);
            if (g_window == m_hWnd)
                g_window = nullptr;
        }
        if (message != kTakePendingText)
            return CDlgPrompt::OnWndMsg(message, wParam, lParam, pResult);
        CString text;
        {
            std::lock_guard<std::mutex> hold(g_lock);
            text = g_pending;
            g_pending.Empty();
        }
        if (!text.IsEmpty()) {
            SetNoticeText(text);
            if (!IsWindowVisible())
                ShowPrompt(SW_SHOW);
        }
        *pResult = 0;
        return TRUE;
    }
};

void StartThreadLocked()
{
    g_thread = static_cast<COpenPromptThread*>(AfxBeginThread(RUNTIME_CLASS(COpenPromptThread),
                                                              THREAD_PRIORITY_HIGHEST));
}

} // namespace

COpenPromptThread::COpenPromptThread() = default;

COpenPromptThread::~COpenPromptThread()
{
    std::lock_guard<std::mutex> hold(g_lock);
    if (g_thread == this)
        g_thread = nullptr;
}

BOOL COpenPromptThread::InitInstance()
{
    CString text;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        text = g_pending;
        g_pending.Empty();
    }
    auto* prompt = new COpeningPromptDlg(nullptr, text, &m_pPrompt);
    if (!prompt->m_hWnd) {
        delete prompt;
        return FALSE;
    }
    m_pPrompt = prompt;
    prompt->CenterWindow();
    ::Sleep(g_delay);
    {
        // Texts that came during the pause are taken now; later ones are posted to the window.
        std::lock_guard<std::mutex> hold(g_lock);
        g_window = prompt->m_hWnd;
        if (!g_pending.IsEmpty()) {
            prompt->SetNoticeText(g_pending);
            g_pending.Empty();
        }
    }
    m_pMainWnd = prompt;
    prompt->ShowPrompt(SW_SHOW);
    return TRUE;
}

int COpenPromptThread::ExitInstance()
{
    {
        std::lock_guard<std::mutex> hold(g_lock);
        g_window = nullptr;
        // A text that came while the window went starts the next prompt.
        if (g_thread == this)
            g_thread = nullptr;
        if (!g_pending.IsEmpty())
            StartThreadLocked();
    }
    return CWinThread::ExitInstance();
}

void ShowOpeningPrompt(const CString& text)
{
    std::lock_guard<std::mutex> hold(g_lock);
    g_pending = text;
    if (!g_thread) {
        StartThreadLocked();
        return;
    }
    if (g_window)
        ::PostMessageA(g_window, kTakePendingText, 0, 0);
    // Without a window (coming or going) the text stays pending.
}

HWND GetOpeningPromptWindow()
{
    std::lock_guard<std::mutex> hold(g_lock);
    return g_window;
}

bool IsOpeningPromptRunning()
{
    std::lock_guard<std::mutex> hold(g_lock);
    return g_thread != nullptr;
}

void SetOpeningPromptDelay(DWORD ms) { g_delay = ms; }

bool HasPendingOpeningPromptText()
{
    std::lock_guard<std::mutex> hold(g_lock);
    return !g_pending.IsEmpty();
}
