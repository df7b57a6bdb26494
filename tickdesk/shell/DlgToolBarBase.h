// CDlgToolBarBase: the docked bar that the page frames and the main frame keep along the
// edges of their client area, made from the empty bar template 103. Its side comes from the
// style word and can change from its menu; its extent along the dock axis is dragged or
// picked as a share of the frame. Extent 1 means collapsed, 0 closed (a bar that is not
// sizable).
#pragma once
#include "shared/market/StockKey.h"
#include "shared/skin/DialogBarBase.h"

class CMapWordToPtr;
class CVelMenu;

constexpr UINT kDockBarTemplate = 103;

// The bar commands of the bar menu and of the frames.
enum BarCommand : UINT {
    kBarClose = 100,
    kBarOpen = 101,
    kBarZoom30 = 102,
    kBarZoom50 = 103,
    kBarZoom75 = 104,
    kBarZoom100 = 105,
    kBarDockTop = 106,
    kBarDockBottom = 107,
    kBarDockLeft = 108,
    kBarDockRight = 109,
    kBarToggleKit = 111,
    kBarToggleMain = 112,
    kBarToggleStatus = 113,
    kBarToggleStatusSecond = 114,
    kBarHideAll = 115,
    kBarRelayout = 116,
};

// Modes of GetEdgeRect.
enum EdgeRectMode : int { kEdgeCorner = 0, kEdgeSizing = 1, kEdgeContent = 2 };
constexpr int kSizingStrip = 5;

class CDlgToolBarBase : public CDialogBarBase {
    DECLARE_DYNAMIC(CDlgToolBarBase)
public:
    CDlgToolBarBase();
    ~CDlgToolBarBase() override;

    // Keeps the style masked with 0x40FFFF; the side comes from it, bit 0x0008 makes the
    // bar sizable.
    BOOL Create(CWnd* pParentWnd, UINT nIDTemplate, DWORD dwBarStyle, UINT nID) override;

    BOOL IsSizable() const { return m_bSizable; }
    BarSide GetDockSide() const { return m_dockSide; }
    DWORD GetStyleWord() const { return m_dwStyleWord; }
    // Width for a left or right bar, height for a top or bottom bar.
    int GetExtent() const;
    // The window is visible and the extent above 1; a bar without a side is never open.
    virtual BOOL IsBarOpen() const;
    CSize CalcFixedLayout(BOOL bHorz) override;

    // -1 toggles, 0 closes an open bar, 5 opens a closed one; other modes do nothing and
    // come back.
    virtual int ShowBar(int nMode);
    // The bar for a page of the type shown (bShow) or not; the last type is one value for
    // every bar.
    virtual void ShowForPage(int nShow, int nPageType, const StockKey* pStock);
    virtual void OnSecurityChanged(MarketType) {}
    // The bar commands 100 to 116; TRUE when something changed.
    virtual BOOL OnBarCommand(UINT nID);
    virtual UINT GetCommandCheck(UINT nID);
    // The bar menu's items (built into the menu given) and the menu tracked at the cursor.
    void BuildBarMenu(HMENU hMenu);
    virtual void ShowBarMenu();
    // The strip, corner or content rectangle of a client rectangle; the sizing cursor
    // with mode 1.
    virtual CRect GetEdgeRect(const CRect& rc, int nThickness, int nMode, HCURSOR* pCursor = nullptr) const;
    virtual CSize GetDefaultSize();
    // The client size of the frame (of the parent when null); (0, 0) for no frame window.
    CSize GetFrameClientSize(CWnd* pFrame = nullptr) const;
    // The bar map of the parent frame (page frame or main frame), or null.
    CMapWordToPtr* GetParentBarMap() const;
    virtual void ApplyDisplaySettings(WPARAM, LPARAM) {}
    virtual void DrawContent(CDC*, const CRect&) {}
    virtual BOOL HasCloseButton() const { return FALSE; }

    // The hosted windows follow the bar's client area.
    virtual void LayoutContent() {}
    // The hosted windows go (before the bar's window does).
    virtual void DestroyContent() {}

    // The sizing drag from a press at the point (client coordinates); the private loop
    // ends on button up, Escape (keeping the offset reached), a lost capture or the
    // window's end.
    void TrackSizing(CPoint point);
    // Forgets the page type the bars last saw (tests).
    static void ResetLastPageType();

    int m_nWidth;
    int m_nHeight;
    int m_nSavedWidth;
    int m_nSavedHeight;

    // Key-downs and characters go to the active page's view (Up and Down keep their way);
    // TRUE when handed on.
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void SetExtent(int extent);
    void FinishChange();
    BOOL Redock(BarSide side);

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg LRESULT OnCaptureLost(WPARAM, LPARAM);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

    BOOL m_bUseSavedSize = FALSE;

private:
    BarSide m_dockSide;
    BOOL m_bSizable;
    DWORD m_dwStyleWord = 0;
    bool m_bDragging = false;
    bool m_bCaptureLost = false;
};
