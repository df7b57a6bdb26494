#include "tickdesk/pageviews/ViewCutPage.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/ArchiveException.h"
#include "tickdesk/pageviews/PageFile.h"

IMPLEMENT_DYNCREATE(CViewCutPage, CZqBaseView)

BEGIN_MESSAGE_MAP(CViewCutPage, CZqBaseView)
END_MESSAGE_MAP()

CViewCutPage::CViewCutPage() : m_nUnitNumber(-1), m_lastShownStock(), m_bHasShownStock(false) {}

void CViewCutPage::Serialize(CArchive& ar)
{
    CZqBaseView::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_strContentClass;
        if (PageFileVersion >= 6)
            ar << static_cast<BYTE>(0);
        ar << static_cast<short>(m_nUnitNumber);
        return;
    }
    ar >> m_strContentClass;
    if (PageFileVersion >= 6) {
        BYTE hasSecond = 0;
        ar >> hasSecond;
        // No content writes a second pane-host record yet: one that says so cannot be read.
        if (hasSecond != 0 && hasSecond != 1)
            AfxThrowArchiveException(CArchiveException::badSchema);
        if (hasSecond == 1)
            AfxThrowArchiveException(CArchiveException::badClass);
    }
    short unit = -1;
    ar >> unit;
    m_nUnitNumber = unit;
}

BOOL CViewCutPage::HasContentCategory(int) const { return FALSE; }

void CViewCutPage::RelinkFramePages() {}

void CViewCutPage::SetLastShownStock(const StockKey& key)
{
    m_lastShownStock = key;
    m_bHasShownStock = true;
}

CString CViewCutPage::GetPageTitle() const
{
    CString title;
    if (m_hWnd != NULL)
        GetWindowText(title);
    return title;
}

void CViewCutPage::Refresh()
{
    if (IsWindow())
        Invalidate(FALSE);
}
