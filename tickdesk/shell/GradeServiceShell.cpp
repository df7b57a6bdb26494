#include "tickdesk/shell/GradeServiceShell.h"
#include "tickdesk/infoservice/GradeServiceHooks.h"
#include "tickdesk/shell/DlgAgreement.h"

void InstallGradeServiceShell()
{
    SetAgreementRunner([](CWnd* parent, const char* caption, const char* text) {
        CDlgAgreement dialog(parent);
        return dialog.ShowAgreement(caption, text) == IDOK;
    });
}
