// CToolBar: the common-controls tool bar as the bar's own window. Buttons come from a tool-bar
// resource (ParseToolBarResource) and the bitmap of the same id with the system's button
// colours; the bar lays its buttons out in one row when docked at the top or bottom, in one
// column at the left or right, wrapped to a width when floating. Notifications the control
// sends to the frame come back to the bar (OnChildNotify).
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <vector>
#include "platform/bars/ControlBar.h"
#include "platform/classlib/Rect.h"
#include "platform/classlib/String.h"

// The frame's request to a docked bar to take its place: rect is the frame's free area, which
// the bar shrinks by what it takes. A bar that answers nonzero placed itself.
constexpr UINT WM_SIZEPARENT = 0x0361;
struct SIZEPARENTPARAMS {
    RECT rect;
};

// Layout modes of CalcDynamicLayout.
#define LM_STRETCH 0x01
#define LM_HORZ 0x02
#define LM_MRUWIDTH 0x04
#define LM_HORZDOCK 0x08
#define LM_VERTDOCK 0x10
#define LM_LENGTHY 0x20
#define LM_COMMIT 0x40

// The resource copied with its first 16 colours mapped to the system's button colours (black:
// button text, 0x808080 shadow, 0xC0C0C0 face, white highlight) and stretched to cx x cy in a
// bitmap for the screen; NULL when the resource cannot be loaded.
HBITMAP LoadSysColorBitmap(HINSTANCE hInst, UINT nIDResource, int cx, int cy);

class CToolBar : public CControlBar {
    DECLARE_DYNAMIC(CToolBar)
public:
    CToolBar();
    ~CToolBar() override;

    BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = TBSTYLE_FLAT,
                  DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, UINT nID = 0xE800);
    BOOL LoadToolBar(UINT nIDResource);
    // Buttons for ids (0: a separator); images in order.
    BOOL SetButtons(const UINT* lpIDArray, int nIDCount);
    BOOL LoadBitmap(UINT nIDResource);
    void SetSizes(SIZE sizeButton, SIZE sizeImage);

    HWND GetToolBarCtrl() const { return m_hWnd; }
    int GetCount() const;
    UINT GetItemID(int nIndex) const;
    int CommandToIndex(UINT nIDFind) const;
    void GetItemRect(int nIndex, LPRECT lpRect) const;
    UINT GetButtonStyle(int nIndex) const;
    void SetButtonStyle(int nIndex, UINT nStyle);
    BOOL GetButton(int nIndex, TBBUTTON* pButton) const;
    CSize GetImageSize() const { return m_sizeImage; }
    UINT GetResourceId() const { return m_nIDResource; }

    CSize CalcFixedLayout(BOOL bHorz) override;
    virtual CSize CalcDynamicLayout(int nLength, DWORD nMode);
    // The client area less the borders.
    virtual void CalcInsideRect(CRect& rect, BOOL bHorz) const;
    // The bar's own rectangle in the frame's free area (the framework's placement).
    CRect PlaceInParent(const CRect& rcFree, CRect* pRest);

    // Set while the layout is stale (buttons or text changed).
    BOOL m_bDelayedButtonLayout = TRUE;

protected:
    // Wraps the buttons (TBSTATE_WRAP) for the mode and returns the bar's size.
    virtual CSize CalcLayout(DWORD dwMode, int nLength = -1);
    // Width of a separator's gap.
    virtual int SeparatorWidth(const TBBUTTON& button) const;
    CSize SizeOfButtons(BOOL bWrapEach);
    BOOL IsVerticalSide() const;
    // The control's image list from a strip of images (the bitmap is consumed).
    void SetBitmapImages(HBITMAP hBitmap, SIZE sizeImage);
    afx_msg LRESULT OnSizeParent(WPARAM, LPARAM lParam);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

    CSize m_sizeImage;
    CSize m_sizeButton;
    UINT m_nIDResource = 0;
    HINSTANCE m_hInstImage = NULL;
    UINT m_nIDBitmap = 0;
    HIMAGELIST m_hImages = NULL;
    CRect m_rcBorders;
};
