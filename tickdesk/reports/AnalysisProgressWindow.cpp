#include "tickdesk/reports/AnalysisProgressWindow.h"
#include "tickdesk/tools/DlgWaitProgress.h"

CDlgWaitProgress*& AnalysisProgressPointer()
{
    static CDlgWaitProgress* window = nullptr;
    return window;
}

void ShowAnalysisProgress(const CString& text, double fraction)
{
    CDlgWaitProgress* window = AnalysisProgressPointer();
    if (window == nullptr || window->GetSafeHwnd() == NULL)
        return;
    window->SetCaptionLine(text);
    window->SetProgress(static_cast<float>(fraction));
}

void CloseAnalysisProgress()
{
    CDlgWaitProgress*& window = AnalysisProgressPointer();
    if (window == nullptr)
        return;
    if (window->GetSafeHwnd() != NULL)
        window->DestroyWindow();
    else
        delete window;
    window = nullptr;
}
