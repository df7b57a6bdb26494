// CGradientProgressBar: a progress bar that paints its done part as a colour gradient over
// the whole width and writes the percentage in the middle; its position is a fraction.
#pragma once
#include "platform/classlib/ProgressCtrl.h"
#include "platform/classlib/Rect.h"
#include "platform/classlib/String.h"

class CDC;

class CGradientProgressBar : public CProgressCtrl {
public:
    CGradientProgressBar();

    // Stores the fraction (0 to 1) and hands its truncated value on as PBM_SETPOS.
    int SetPosition(float fPosition);
    float GetPosition() const { return m_fPosition; }

    void SetStartColor(COLORREF cr) { m_crStart = cr; }
    void SetEndColor(COLORREF cr) { m_crEnd = cr; }
    void SetBkColor(COLORREF cr) { m_crBack = cr; }
    void SetTextColor(COLORREF cr) { m_crText = cr; }
    void ShowPercent(BOOL bShow) { m_bShowPercent = bShow; }
    // A text shown in the middle in place of the percentage while it is not empty.
    void SetBarText(LPCSTR lpszText);
    const CString& GetBarText() const { return m_text; }

    // The bar as it paints itself into a client rectangle at (0, 0).
    void DrawBar(CDC* pDC, const CRect& client) const;

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    float m_fPosition = 0.0f;
    COLORREF m_crStart = RGB(255, 0, 0);
    COLORREF m_crEnd = RGB(0, 0, 255);
    COLORREF m_crBack;
    COLORREF m_crText = RGB(255, 255, 255);
    BOOL m_bShowPercent = TRUE;
    CString m_text;
};
