#include "tickdesk/shell/GradeServiceShell.h"
#include "tickdesk/infoservice/GradeServiceHooks.h"
#include "tickdesk/shell/DlgAgreement.h"
#include "tickdesk/shell/DlgAutoInfoPrompt.h"

void InstallGradeServiceShell()
{
    SetAgreementRunner([](CWnd* parent, const char* caption, const char* text) {
        CDlgAgreement dialog(parent);
        return dialog.ShowAgreement(caption, text) == IDOK;
    });
    // The news express's finished page: a click on the notice opens it in the information page.
    SetReportNoticeShower([](const char* text, const char* pageFile) {
        if (CDlgAutoInfoPrompt* notifier = ShowAutoInfoPrompt(nullptr, TRUE))
            notifier->ShowSystemMessage(text, pageFile, nullptr);
    });
}
