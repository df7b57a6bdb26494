// CXPStyleToolBar: the flat tool bar of the information browser: buttons drawn off-screen on
// a light face, hot buttons framed with their images raised out of a shadow, drop-down
// arrows, and controls on separators that take no room while the bar is docked vertically.
#pragma once
#include "tickdesk/shell/ToolBarEx.h"

constexpr UINT kInfoBrowserToolBarResource = 10125;

class CXPStyleToolBar : public CToolBarEx {
    DECLARE_DYNAMIC(CXPStyleToolBar)
public:
    CXPStyleToolBar() = default;

    BOOL LoadToolBar(UINT nIDResource);
    CSize CalcDynamicLayout(int nLength, DWORD nMode) override;
    // The buttons that meet rcClip painted into hDC (client coordinates), the mouse at
    // ptCursor with the left button down or not.
    void PaintButtons(HDC hDC, const RECT& rcClip, POINT ptCursor, BOOL bLeftDown);
    BYTE GetLayoutMode() const { return m_nLayoutMode; }

protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    void PaintButton(HDC hDC, int index, const TBBUTTON& button, const RECT& rc, POINT ptCursor, BOOL bLeftDown,
                     int hotItem, HIMAGELIST hImages);
    // 0 none, 1 docked vertically, 2 any other layout: only while a layout runs.
    BYTE m_nLayoutMode = 0;
};
