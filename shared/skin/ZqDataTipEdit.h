// CZqDataTipEdit: the data tip's text, a multi-line edit whose clicks drag the tip instead of
// placing a caret.
#pragma once
#include "platform/classlib/Edit.h"

class CZqDataTipEdit : public CEdit {
public:
    CZqDataTipEdit() = default;

protected:
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    DECLARE_MESSAGE_MAP()
};
