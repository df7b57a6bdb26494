// CDlgClosePrompt: the modal "关闭提示": a message with a countdown of seconds and "下次不再提示。";
// when the countdown reaches zero it ends as if OK were pressed.
#pragma once
#include "shared/skin/VelBaseDialog.h"

constexpr UINT kClosePromptDialog = 10153;
constexpr int kClosePromptText = 10315;
constexpr int kClosePromptDontShow = 10316;
constexpr UINT_PTR kClosePromptTimer = 1;

class CDlgClosePrompt : public CVelBaseDialog {
public:
    CDlgClosePrompt(LPCSTR lpszMessage, int nWaitMs, CWnd* pParent = NULL);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    int m_dontShow = 0;  // the check box, read by the caller afterwards
    int RemainingSeconds() const { return m_seconds; }

private:
    void ShowText();
    void Tick();
    void StopTimer();

    CString m_message;
    int m_waitMs;
    UINT_PTR m_timer = static_cast<UINT_PTR>(-1);
    int m_seconds = 0;
};

// The page frame's timed prompt: the dialog on the text; its result, *pDontShow updated.
int RunClosePrompt(const CString& text, int nWaitMs, int* pDontShow);
