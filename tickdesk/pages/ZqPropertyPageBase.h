// CZqPropertyPageBase: a skinned settings page that knows the page frame it was opened for.
#pragma once
#include "shared/skin/VelPropertyPage.h"

class CZqChildFrame;

class CZqPropertyPageBase : public CVelPropertyPage {
    DECLARE_DYNCREATE(CZqPropertyPageBase)
public:
    CZqPropertyPageBase();
    CZqPropertyPageBase(UINT nIDTemplate, CZqChildFrame* pFrame);
    CZqPropertyPageBase(UINT nIDTemplate, UINT nIDCaption);

    CZqChildFrame* GetPageFrame() const { return m_pFrame; }

protected:
    CZqChildFrame* m_pFrame = nullptr;

    DECLARE_MESSAGE_MAP()
};
