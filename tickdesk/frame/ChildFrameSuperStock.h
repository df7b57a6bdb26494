// CChildFrameSuperStock: the split page frame with a bitmap background; typed characters
// open the keyboard wizard at the frame.
#pragma once
#include "tickdesk/frame/ChildFrameSplit.h"

class CChildFrameSuperStock : public CChildFrameSplit {
    DECLARE_DYNCREATE(CChildFrameSuperStock)
public:
    CChildFrameSuperStock();
    BOOL IsSplitFrame() const override;
    BOOL IsNeverSavedOnClose() const override;
    // Keeps the first non-empty client rectangle and repaints; nothing after that.
    BOOL LayoutSplitter() override;

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);

    DECLARE_MESSAGE_MAP()
};
