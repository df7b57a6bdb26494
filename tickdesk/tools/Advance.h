// CAdvance: the modal "用户反馈": a feedback text of one of four kinds sent to the quote
// server (kind 1). The text goes only when 提交 is pressed and is never logged.
#pragma once
#include "shared/skin/VelBaseDialog.h"

constexpr UINT kFeedbackDialog = 1244;
constexpr int kFeedbackFirstKind = 1000;  // 1000-1003
constexpr int kFeedbackEdit = 1004;
constexpr int kFeedbackRetype = 1008;

class CAdvance : public CVelBaseDialog {
public:
    explicit CAdvance(CWnd* pParent = NULL);

    BOOL OnInitDialog() override;
    void OnOK() override;  // 提交(&S): the dialog stays open
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    CString m_header;  // the version line, set by the caller

private:
    void ClearText();
};
