// CDlgToolBarMain: the left bar (4098) holding the page frames' tool bar of eleven commands.
#pragma once
#include "shared/skin/StandardToolBarCtrl.h"
#include "tickdesk/shell/DlgToolBarBase.h"

constexpr UINT kDockToolBarResource = 28598;

class CDlgToolBarMain : public CDlgToolBarBase {
    DECLARE_DYNAMIC(CDlgToolBarMain)
public:
    CDlgToolBarMain();
    ~CDlgToolBarMain() override;

    // Equals the current and saved size set in the constructor, so a change here belongs there
    // too.
    CSize GetDefaultSize() override { return CSize(30, 30); }
    void LayoutContent() override;
    void DestroyContent() override;
    CStandardToolBarCtrl& GetToolBar() { return m_toolBar; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

private:
    // Held by value: the object lives as long as the bar, while its window comes in OnCreate and
    // goes in DestroyContent.
    CStandardToolBarCtrl m_toolBar;
};
