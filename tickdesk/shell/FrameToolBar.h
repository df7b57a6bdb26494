// The tool bar the page frame, the main frame and the information browser embed: the
// program's tool bar under a type of its owners' own.
#pragma once
#include "tickdesk/shell/ToolBarEx.h"

class CFrameToolBar : public CToolBarEx {
    DECLARE_DYNAMIC(CFrameToolBar)
public:
    CFrameToolBar() = default;
    ~CFrameToolBar() override = default;

protected:
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()
};
