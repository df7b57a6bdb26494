// CDockToolBar: a control bar holding a common-controls tool bar whose buttons come from a
// tool-bar resource (type 241: version 1, image width, image height, button count, then one
// command id per button, 0 for a separator) and the bitmap of the same id. Clicks go to the
// frame as WM_COMMAND.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <vector>
#include "platform/bars/ControlBar.h"

constexpr WORD kToolBarResourceType = 241;

// The button ids of a tool-bar resource's bytes; empty when the record is not whole.
std::vector<UINT> ParseToolBarResource(const void* pData, DWORD cbData, SIZE* pImageSize);

class CDockToolBar : public CControlBar {
    DECLARE_DYNAMIC(CDockToolBar)
public:
    CDockToolBar();
    ~CDockToolBar() override;

    BOOL Create(CWnd* pParentWnd, UINT nID, DWORD dwBarStyle = CBRS_ALIGN_TOP | CBRS_TOOLTIPS | CBRS_FLYBY);
    // Buttons and pictures from resource nIDResource; clrTransparent is the bitmap's colour
    // that shows the bar through. FALSE when the resource is missing or malformed.
    BOOL LoadToolBar(UINT nIDResource, COLORREF clrTransparent);

    HWND GetToolBarCtrl() const { return m_hWndToolBar; }
    int GetButtonCount() const;
    // The command of button index (0 for a separator), or -1.
    int GetItemID(int index) const;

    CSize CalcFixedLayout(BOOL bHorz) override;

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    HWND m_hWndToolBar;
    HIMAGELIST m_hImageList;
};
