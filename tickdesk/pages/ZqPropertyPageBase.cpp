#include "tickdesk/pages/ZqPropertyPageBase.h"

IMPLEMENT_DYNCREATE(CZqPropertyPageBase, CVelPropertyPage)

BEGIN_MESSAGE_MAP(CZqPropertyPageBase, CVelPropertyPage)
END_MESSAGE_MAP()

CZqPropertyPageBase::CZqPropertyPageBase() = default;

CZqPropertyPageBase::CZqPropertyPageBase(UINT nIDTemplate, CZqChildFrame* pFrame)
    : CVelPropertyPage(nIDTemplate, 0), m_pFrame(pFrame)
{
}

CZqPropertyPageBase::CZqPropertyPageBase(UINT nIDTemplate, UINT nIDCaption) : CVelPropertyPage(nIDTemplate, nIDCaption)
{
}
