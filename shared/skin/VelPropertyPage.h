// CVelPropertyPage: the base of the settings pages; its plain push buttons get the shaded look
// while its window lives, and it paints with the module's control colour set once given.
#pragma once
#include "platform/classlib/PropertyPage.h"
#include "shared/skin/ControlSkinner.h"

class CDC;

class CVelPropertyPage : public CPropertyPage {
    DECLARE_DYNAMIC(CVelPropertyPage)
public:
    CVelPropertyPage();
    CVelPropertyPage(UINT nIDTemplate, UINT nIDCaption);

    BOOL OnInitDialog() override;
    const CControlSkinner& GetSkinner() const { return m_skinner; }

protected:
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    CControlSkinner m_skinner;
};
