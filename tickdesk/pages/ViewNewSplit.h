// CViewNewSplit: the view of the split page; it paints red where the page's panes leave room
// (the lines between them) and can hide itself in its split frame.
#pragma once
#include "tickdesk/pages/ZqSplitViewBase.h"

class CViewNewSplit : public CZqSplitViewBase {
    DECLARE_DYNCREATE(CViewNewSplit)
public:
    CViewNewSplit();
    void OnDraw(CDC* pDC) override;
    // Hides the view; a split frame holding it remembers it as its hidden view. 0.
    int HideInFrame();
};
