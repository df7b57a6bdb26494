#include "tickdesk/tools/DlgClosePrompt.h"
#include <cstdio>
#include <string>
#include "platform/classlib/WinApp.h"

CDlgClosePrompt::CDlgClosePrompt(LPCSTR lpszMessage, int nWaitMs, CWnd* pParent)
    : CVelBaseDialog(kClosePromptDialog, pParent), m_message(lpszMessage != nullptr ? lpszMessage : ""), m_waitMs(nWaitMs)
{
}

BOOL CDlgClosePrompt::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    m_seconds = m_waitMs > 0 ? m_waitMs / 1000 : 0;
    ::CheckDlgButton(GetSafeHwnd(), kClosePromptDontShow, m_dontShow != 0 ? BST_CHECKED : BST_UNCHECKED);
    ShowText();
    m_timer = SetTimer(kClosePromptTimer, 1000);
    if (m_timer == 0)
        m_timer = static_cast<UINT_PTR>(-1);
    return TRUE;
}

void CDlgClosePrompt::ShowText()
{
    char countdown[64];
    std::snprintf(countdown, sizeof countdown, "等待时间: %i 秒", m_seconds);
    SetDlgItemText(kClosePromptText, std::string(m_message.GetString()).append(countdown).c_str());
}

void CDlgClosePrompt::StopTimer()
{
    if (m_timer != static_cast<UINT_PTR>(-1) && GetSafeHwnd() != NULL)
        KillTimer(kClosePromptTimer);
    m_timer = static_cast<UINT_PTR>(-1);
}

void CDlgClosePrompt::Tick()
{
    if (m_seconds > 0)
        --m_seconds;
    ShowText();
    if (m_seconds <= 0) {
        StopTimer();
        EndDialog(IDOK);
    }
}

BOOL CDlgClosePrompt::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == kClosePromptDontShow && HIWORD(wParam) == BN_CLICKED) {
        m_dontShow = m_dontShow != 0 ? 0 : 1;
        return TRUE;
    }
    if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
        StopTimer();
    return CVelBaseDialog::OnCommand(wParam, lParam);
}

LRESULT CDlgClosePrompt::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER && wParam == kClosePromptTimer) {
        if (m_timer != static_cast<UINT_PTR>(-1))
            Tick();
        return 0;
    }
    if (message == WM_DESTROY)
        StopTimer();
    return CVelBaseDialog::WindowProc(message, wParam, lParam);
}

int RunClosePrompt(const CString& text, int nWaitMs, int* pDontShow)
{
    CWinApp* app = AfxGetApp();
    CDlgClosePrompt dialog(text, nWaitMs, app != nullptr ? app->m_pMainWnd : nullptr);
    if (pDontShow != nullptr)
        dialog.m_dontShow = *pDontShow;
    const int result = static_cast<int>(dialog.DoModal());
    if (pDontShow != nullptr)
        *pDontShow = dialog.m_dontShow;
    return result;
}
