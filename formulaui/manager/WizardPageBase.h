// CWizardPageBase: one page of a wizard sheet, made from its own template the first time it is shown.
#pragma once
#include "platform/classlib/Font.h"
#include "shared/skin/VelBaseDialog.h"

class CWizardSheetBase;

class CWizardPageBase : public CVelBaseDialog {
public:
    CWizardPageBase(UINT templateId, CWnd* parent);
    ~CWizardPageBase() override;

    BOOL OnInitDialog() override;

    // Directions: -1 a jump (first, last, chosen page or closing), 0 backwards, 1 forwards.
    virtual BOOL OnInitPage();
    virtual void OnPageDestroy();
    virtual BOOL OnKillActive(int direction);
    virtual void OnSetActive(CWizardPageBase* previous, int direction);
    virtual void OnBeforeShow();
    virtual BOOL OnQueryCancel();
    // 0 the neighbouring page, -1 stay, else the template id of the target.
    virtual int GetBackPageId();
    virtual int GetNextPageId();
    virtual BOOL OnApply();

    CFont m_titleFont;
    CWizardSheetBase* m_pSheet = nullptr;
    int m_created = 0;
    int m_active = 0;
    int m_templateId = 0;
};
