#include "tickdesk/tools/DlgWaitProgress.h"
#include <commctrl.h>
#include <algorithm>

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

}  // namespace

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
    if (m_ppOwnerPointer != nullptr && *m_ppOwnerPointer == this)
        *m_ppOwnerPointer = nullptr;
    delete this;
}
