#include "tickdesk/tools/DlgWaitProgress.h"
#include <commctrl.h>
#include <algorithm>
#include "tickdesk/tools/JobContinueFlag.h"

namespace {

constexpr int kBarRange = 1000;

CString WindowText(HWND hWnd)
{
    CString text;
    const int length = hWnd != NULL ? ::GetWindowTextLengthA(hWnd) : 0;
    if (length > 0) {
        ::GetWindowTextA(hWnd, text.GetBuffer(length + 1), length + 1);
        text.ReleaseBuffer();
    }
    return text;
}

bool AskStop(HWND owner)
{
    return ::MessageBoxA(owner, "当前正在处理，是否终止？", "提示：", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

CDlgWaitProgress::StopQuestion g_stopQuestion = AskStop;

}  // namespace

CDlgWaitProgress::StopQuestion CDlgWaitProgress::SetStopQuestion(StopQuestion question)
{
    StopQuestion previous = g_stopQuestion;
    g_stopQuestion = question != nullptr ? question : AskStop;
    return previous;
}

void CDlgWaitProgress::SetMode(int mode)
{
    m_nMode = mode;
    if (mode != kWaitProgressDownloadMode || m_hWnd == NULL || m_hCancel != NULL)
        return;
    // The text box gives way to the button below it.
    if (m_hLog != NULL)
        ::MoveWindow(m_hLog, 8, 52, 396, 118, TRUE);
    m_hCancel = ::CreateWindowExA(0, "BUTTON", "取消", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 324, 176, 80, 24, m_hWnd,
                                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kWaitProgressCancelId)),
                                  ::GetModuleHandleA(nullptr), nullptr);
}

void CDlgWaitProgress::ShowAnimated()
{
    if (m_hWnd == NULL || ::IsWindowVisible(m_hWnd))
        return;
    ::AnimateWindow(m_hWnd, 150, AW_BLEND);
    if (!::IsWindowVisible(m_hWnd))
        ::ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
}

BOOL CDlgWaitProgress::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (m_nMode == kWaitProgressDownloadMode && LOWORD(wParam) == kWaitProgressCancelId &&
        HIWORD(wParam) == BN_CLICKED) {
        if (g_stopQuestion(m_hWnd)) {
            JobContinueFlag = 0;
            DestroyWindow();
        }
        return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

CDlgWaitProgress::CDlgWaitProgress(CDlgWaitProgress** ppOwnerPointer) : m_ppOwnerPointer(ppOwnerPointer) {}

CDlgWaitProgress::~CDlgWaitProgress()
{
    if (m_ppOwnerPointer != nullptr && *m_ppOwnerPointer == this)
        *m_ppOwnerPointer = nullptr;
}

BOOL CDlgWaitProgress::CreateWindowFor(CWnd* pOwner)
{
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_PROGRESS_CLASS};
    ::InitCommonControlsEx(&controls);
    if (!CreateEx(WS_EX_TOOLWINDOW, NULL, "", WS_POPUP | WS_CAPTION | WS_BORDER | WS_VISIBLE, 200, 200, 420, 240,
                  pOwner != nullptr ? pOwner->GetSafeHwnd() : NULL, NULL))
        return FALSE;
    const HINSTANCE instance = ::GetModuleHandleA(nullptr);
    m_hCaption = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP, 8, 8, 396, 18,
                                   m_hWnd, NULL, instance, nullptr);
    m_hBar = ::CreateWindowExA(0, PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE, 8, 30, 396, 16, m_hWnd, NULL,
                               instance, nullptr);
    m_hLog = ::CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "",
                               WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, 8,
                               52, 396, 150, m_hWnd, NULL, instance, nullptr);
    if (m_hBar != NULL)
        ::SendMessageA(m_hBar, PBM_SETRANGE32, 0, kBarRange);
    return TRUE;
}

void CDlgWaitProgress::SetProgress(float fraction)
{
    if (m_hBar == NULL || !::IsWindow(m_hBar))
        return;
    const float clamped = std::clamp(fraction, 0.0f, 1.0f);  // NaN stays NaN: taken as 0 below
    const int position = clamped >= 0.0f ? static_cast<int>(clamped * kBarRange) : 0;
    ::SendMessageA(m_hBar, PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

void CDlgWaitProgress::SetCaptionLine(const char* text)
{
    if (m_hCaption != NULL)
        ::SetWindowTextA(m_hCaption, text != nullptr ? text : "");
}

void CDlgWaitProgress::AppendLine(const char* text)
{
    SetCaptionLine(text);
    if (m_hLog == NULL)
        return;
    CString line = text != nullptr ? text : "";
    line += "\r\n";
    const int end = ::GetWindowTextLengthA(m_hLog);
    ::SendMessageA(m_hLog, EM_SETSEL, static_cast<WPARAM>(end), static_cast<LPARAM>(end));
    ::SendMessageA(m_hLog, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(line.GetString()));
    ::SendMessageA(m_hLog, EM_SCROLLCARET, 0, 0);
}

int CDlgWaitProgress::GetProgressPermille() const
{
    return m_hBar != NULL ? static_cast<int>(::SendMessageA(m_hBar, PBM_GETPOS, 0, 0)) : 0;
}

CString CDlgWaitProgress::GetCaptionLine() const { return WindowText(m_hCaption); }

CString CDlgWaitProgress::GetLog() const { return WindowText(m_hLog); }

void CDlgWaitProgress::PostNcDestroy()
{
    // A data job whose window is gone has nobody to report to: it stops.
    if (m_nMode == kWaitProgressDownloadMode)
        JobContinueFlag = 0;
    if (m_ppOwnerPointer != nullptr && *m_ppOwnerPointer == this)
        *m_ppOwnerPointer = nullptr;
    delete this;
}
