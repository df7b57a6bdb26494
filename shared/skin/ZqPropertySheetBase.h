// CZqPropertySheetBase: the base of the system's property sheets. The system caption gives
// way to a strip painted from the skin pictures with the sheet's text and close, maximise and
// minimise pictures that light up under the mouse; the sheet's push buttons are shaded; the
// context-help button shows the HelpID.cfg text of the sheet and its shown page.
#pragma once
#include "platform/classlib/PropertySheet.h"
#include "platform/classlib/Rect.h"
#include "shared/skin/ControlSkinner.h"

class CDC;

class CZqPropertySheetBase : public CPropertySheet {
    DECLARE_DYNAMIC(CZqPropertySheetBase)
public:
    CZqPropertySheetBase();
    CZqPropertySheetBase(LPCSTR pszCaption, CWnd* pParentWnd = NULL, UINT iSelectPage = 0);

    BOOL OnInitDialog() override;
    // Paints the strip: 1 all (background, pictures, text), 2 the normal pictures, 3, 4, 5
    // the lit close, maximise or minimise picture.
    void PaintCaption(int nState);
    LRESULT HitTestCaption(CPoint point);
    void OnNcLButtonDown(UINT nHitTest, CPoint point);
    // The key of the sheet's help text: "[sheet-page]", "[sheet]" without a page, empty
    // for a sheet without text.
    CString GetHelpKey() const;

    const CControlSkinner& GetSkinner() const { return m_skinner; }
    BOOL HasMinBox() const { return m_bHasMinBox; }
    BOOL HasMaxBox() const { return m_bHasMaxBox; }

protected:
    afx_msg void OnDestroy();
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnNcPaint();
    afx_msg LRESULT OnNcCalcSize(WPARAM wParam, LPARAM lParam);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

    CControlSkinner m_skinner;
    BOOL m_bHasMinBox;
    BOOL m_bHasMaxBox;
    BOOL m_bHasCaption;
    int m_nLeftInset, m_nTopInset, m_nRightInset, m_nBottomInset;
    CRect m_rcHit;
    short m_nCaptionHeight, m_nLeftBorder, m_nBottomBorder, m_nRightBorder;

private:
    void SetFullRegion();
    // The zone of a caption picture in client coordinates, counted back from the right.
    CRect ZoneRect(int nFromRight, int nWidth) const;
};
