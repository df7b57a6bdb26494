#include "tickdesk/tools/Advance.h"
#include <ctime>
#include <string>
#include <vector>
#include "tickdesk/tools/FeedbackRequest.h"
#include "tickdesk/tools/ToolFrameServices.h"

namespace {

constexpr int kQuoteServerKind = 1;

}  // namespace

CAdvance::CAdvance(CWnd* pParent) : CVelBaseDialog(kFeedbackDialog, pParent) {}

BOOL CAdvance::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    const HWND dialog = GetSafeHwnd();
    ::CheckRadioButton(dialog, kFeedbackFirstKind, kFeedbackFirstKind + 3, kFeedbackFirstKind);
    ::SendDlgItemMessageA(dialog, kFeedbackEdit, EM_SETLIMITTEXT, kFeedbackTextLimit, 0);
    return TRUE;
}

void CAdvance::ClearText()
{
    SetDlgItemText(kFeedbackEdit, "");
    ::SetFocus(::GetDlgItem(GetSafeHwnd(), kFeedbackEdit));
}

void CAdvance::OnOK()
{
    const HWND dialog = GetSafeHwnd();
    const HWND edit = ::GetDlgItem(dialog, kFeedbackEdit);
    const int length = ::GetWindowTextLengthA(edit);
    if (length <= 0) {
        ::SetFocus(edit);
        return;
    }
    std::string text(static_cast<size_t>(length) + 1, '\0');
    text.resize(static_cast<size_t>(::GetWindowTextA(edit, text.data(), length + 1)));
    int kind = -1;
    for (int i = 0; i < 4; ++i)
        if (::IsDlgButtonChecked(dialog, kFeedbackFirstKind + i) == BST_CHECKED)
            kind = i;
    const time_t now = std::time(nullptr);
    std::tm local{};
    localtime_s(&local, &now);
    const std::vector<uint8_t> packet =
        BuildFeedbackRequest(BuildFeedbackText(m_header.GetString(), kind, local, text));
    if (!packet.empty() && GetToolActiveFrame() != NULL)
        GetToolFrameServices().SendRequestToServer(packet.data(), static_cast<int>(packet.size()), 0, kQuoteServerKind);
    ClearText();
}

BOOL CAdvance::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == kFeedbackRetype && HIWORD(wParam) == BN_CLICKED) {
        ClearText();
        return TRUE;
    }
    return CVelBaseDialog::OnCommand(wParam, lParam);
}
