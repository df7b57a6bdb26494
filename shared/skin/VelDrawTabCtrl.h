// CVelDrawTabCtrl: a tab control whose tabs are drawn as trapezoids in colours the derived
// class supplies; the selected tab is drawn last and joins the page.
#pragma once
#include "shared/skin/VelTabCtrl.h"

class CFont;
class CPen;

class CVelDrawTabCtrl : public CVelTabCtrl {
    DECLARE_DYNCREATE(CVelDrawTabCtrl)
public:
    CVelDrawTabCtrl() = default;

    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnPaint() override;
    void OnSize(UINT nType, int cx, int cy) override;

    virtual void OnSelChange(NMHDR* pNMHDR, LRESULT* pResult);
    virtual void DrawItem(CDC* pDC, TCITEMA* pItem, RECT* pItemRect);
    // Drawing resources; a derived class supplies them. Here: the system's button colours,
    // a black outline pen, the control's font and no images.
    virtual const COLORREF* GetTabTextColor();
    virtual const COLORREF* GetTabFillColor();
    virtual const COLORREF* GetTabBackColor();
    virtual const COLORREF* GetSelTabTextColor();
    virtual const COLORREF* GetSelTabFillColor();
    virtual const COLORREF* GetTabHotColor();
    virtual void CreateTabPen(CPen* pPen);
    virtual CFont* GetTabFont();
    virtual HIMAGELIST GetTabImageList();

    // Paints the whole control into the DC (what WM_PAINT copies to the screen).
    void PaintTabs(CDC* pDC);

private:
    COLORREF m_fallback[6] = {};
};
