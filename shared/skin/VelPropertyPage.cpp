/*
 * Skins the page's child controls when the dialog starts and releases them when it is destroyed.
 */
#include "shared/skin/VelPropertyPage.h"
#include "platform/classlib/DC.h"
#include "shared/skin/ControlColourSet.h"

IMPLEMENT_DYNAMIC(CVelPropertyPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CVelPropertyPage, CPropertyPage)
    ON_WM_CTLCOLOR()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CVelPropertyPage::CVelPropertyPage() = default;

// The pages of this system carry the version-3 page record.
CVelPropertyPage::CVelPropertyPage(UINT nIDTemplate, UINT nIDCaption)
    : CPropertyPage(nIDTemplate, nIDCaption, sizeof(PROPSHEETPAGEA_V3))
{
}

BOOL CVelPropertyPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_skinner.SkinChildWindows(m_hWnd);
    return TRUE;
}

HBRUSH CVelPropertyPage::OnCtlColor(CDC* pDC, CWnd*, UINT nCtlColor)
{
    // A null brush means no colour set applies, and the default handling colours the control.
    if (const HBRUSH brush = PaintWithControlColors(pDC->GetSafeHdc(), nCtlColor))
        return brush;
    return reinterpret_cast<HBRUSH>(Default());
}

void CVelPropertyPage::OnDestroy()
{
    // Parents get WM_DESTROY before their children are destroyed, so the buttons still exist here.
    m_skinner.UnskinChildWindows(m_hWnd);
    Default();
}
