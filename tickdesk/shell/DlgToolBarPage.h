// CDlgToolBarPage: the bottom bar (4102) holding a page frame's page-tab strip.
#pragma once
#include "tickdesk/shell/DlgToolBarBase.h"

class CVelCoolTab;

class CDlgToolBarPage : public CDlgToolBarBase {
    DECLARE_DYNAMIC(CDlgToolBarPage)
public:
    CDlgToolBarPage();
    ~CDlgToolBarPage() override;

    CSize GetDefaultSize() override { return CSize(20, 20); }
    // The strip, made on first use (style 0x80000).
    CVelCoolTab* GetTabStrip();
    void LayoutContent() override;
    void DestroyContent() override;

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

private:
    CVelCoolTab* m_pTabStrip = nullptr;
};
