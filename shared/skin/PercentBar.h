// CPercentBar: a progress bar that draws itself: the filled part, the empty part and, centred,
// its own text or the percentage, in two colours split at the bar's edge.
#pragma once
#include "platform/classlib/ProgressCtrl.h"
#include "platform/classlib/Rect.h"
#include "platform/classlib/String.h"

class CDC;

class CPercentBar : public CProgressCtrl {
public:
    CPercentBar();

    void SetRange(int nLower, int nUpper);
    // -1 without a window; else the position before.
    int SetPos(int nPos);
    int GetPos() const { return m_nPos; }
    void ShowText(BOOL bShow);
    void SetBarColor(COLORREF cr) { m_crBar = cr; }
    void SetBkColor(COLORREF cr) { m_crBack = cr; }
    void SetTextColors(COLORREF crOverBack, COLORREF crOverBar)
    {
        m_crTextBack = crOverBack;
        m_crTextBar = crOverBar;
    }

    // The bar as it paints itself into a client rectangle.
    void DrawBar(CDC* pDC, const CRect& client) const;

protected:
    afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetText(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    // The done share of the bar, within 0 to 1; 0 for an empty range.
    double Fraction() const;

    int m_nPos = 0;
    int m_nUpper = 100;
    int m_nLower = 0;
    CString m_text;
    BOOL m_bShowText = TRUE;
    int m_nDrawnWidth = -1;
    COLORREF m_crBar;
    COLORREF m_crBack;
    COLORREF m_crTextBack;
    COLORREF m_crTextBar;
};
