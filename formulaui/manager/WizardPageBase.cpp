/*
 * Gives a wizard page neutral defaults, so a derived page overrides only the hooks it needs.
 * Questions are answered with TRUE, which lets the sheet go on, and the page ids with 0, which
 * selects the neighbour.
 */
#include "formulaui/manager/WizardPageBase.h"

CWizardPageBase::CWizardPageBase(UINT templateId, CWnd* parent)
    : CVelBaseDialog(templateId, parent), m_templateId(static_cast<int>(templateId)) {}

CWizardPageBase::~CWizardPageBase() { m_titleFont.DeleteObject(); }

BOOL CWizardPageBase::OnInitDialog() {
    const BOOL result = CVelBaseDialog::OnInitDialog();
    // The negative height asks for a character height of 16 units. The destructor releases the
    // font.
    m_titleFont.CreateFont(-16, 0, 0, 0, FW_BOLD, FALSE, FALSE, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "MS Sans Serif");
    return result;
}

BOOL CWizardPageBase::OnInitPage() { return TRUE; }
void CWizardPageBase::OnPageDestroy() {}
BOOL CWizardPageBase::OnKillActive(int) { return TRUE; }
void CWizardPageBase::OnSetActive(CWizardPageBase*, int) {}
void CWizardPageBase::OnBeforeShow() {}
BOOL CWizardPageBase::OnQueryCancel() { return TRUE; }
int CWizardPageBase::GetBackPageId() { return 0; }
int CWizardPageBase::GetNextPageId() { return 0; }
BOOL CWizardPageBase::OnApply() { return TRUE; }
