// CChildFrame: a page frame class of the page templates.
#pragma once
#include "tickdesk/frame/ZqChildFrame.h"

class CChildFrame : public CZqChildFrame {
    DECLARE_DYNCREATE(CChildFrame)
public:
    CChildFrame();
    BOOL IsSplitFrame() const override;
    BOOL IsNeverSavedOnClose() const override;
    // A page frame always fills the main window's client area.
    void ActivateFrame(int nCmdShow = -1) override;
};
