// CDlgToolBarBase: the docked bar that the page frames and the main frame keep along the
// edges of their client area, made from the empty bar template 103. So far the part the main
// frame uses: its side from the style word, its extent along the dock axis and the hosted
// window's layout. Extent 1 means collapsed.
#pragma once
#include "shared/skin/DialogBarBase.h"

constexpr UINT kDockBarTemplate = 103;

class CDlgToolBarBase : public CDialogBarBase {
    DECLARE_DYNAMIC(CDlgToolBarBase)
public:
    CDlgToolBarBase();

    // Keeps the style masked with 0x40FFFF; the side comes from it, bit 0x0008 makes the
    // bar sizable.
    BOOL Create(CWnd* pParentWnd, UINT nIDTemplate, DWORD dwBarStyle, UINT nID) override;

    BOOL IsSizable() const { return m_bSizable; }
    BarSide GetDockSide() const { return m_dockSide; }
    // Width for a left or right bar, height for a top or bottom bar.
    int GetExtent() const;
    // The window is visible and the extent above 1; a bar without a side is never open.
    virtual BOOL IsBarOpen() const;
    CSize CalcFixedLayout(BOOL bHorz) override;

    // The hosted windows follow the bar's client area.
    virtual void LayoutContent() {}
    // The hosted windows go (before the bar's window does).
    virtual void DestroyContent() {}

    int m_nWidth;
    int m_nHeight;
    int m_nSavedWidth;
    int m_nSavedHeight;

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    BarSide m_dockSide;
    BOOL m_bSizable;
};
