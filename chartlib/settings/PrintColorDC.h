// A device context that every printable drawing routine wraps around the DC it is given. On
// screen it is the DC it wraps; while printing it swaps pens, brushes and colours so that the
// light-on-dark screen drawing comes out dark on white paper.
#pragma once
#include "platform/classlib/DC.h"

class CBrush;
class CPen;
class CRgn;

class CPrintColorDC : public CDC {
public:
    // An empty context that owns what it later attaches.
    CPrintColorDC() = default;
    // Wraps another context: borrows its handles and takes its printing flag.
    explicit CPrintColorDC(CDC* other);
    // A borrowed context is left to its owner.
    ~CPrintColorDC() override;

    using CDC::SelectObject;
    CGdiObject* SelectObject(CGdiObject* pObject) override { return CDC::SelectObject(pObject); }
    CGdiObject* SelectStockObject(int nIndex) override { return CDC::SelectStockObject(nIndex); }
    COLORREF SetBkColor(COLORREF color) override;
    COLORREF SetTextColor(COLORREF color) override;

    // Each selects or fills with the object given, or with its substitute while printing.
    CPen* SelectPen(CPen* pen);
    CBrush* SelectBrush(CBrush* brush);
    void FillRectWithBrush(LPCRECT rect, CBrush* brush);
    void FillSolidRect(LPCRECT rect, COLORREF color);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color)
    {
        RECT rect{x, y, x + cx, y + cy};
        FillSolidRect(&rect, color);
    }
    BOOL FillRgn(CRgn* region, CBrush* brush);

    bool m_bOwnsDC = true;
    BOOL m_bColorPrinting = TRUE;  // FALSE: printing is black and white

private:
    bool IsBlackAndWhite() const { return IsPrinting() && !m_bColorPrinting; }
};

// The paper and ink colours of printing.
constexpr COLORREF kPrintPaperColor = RGB(255, 255, 255);
constexpr COLORREF kPrintInkColor = RGB(0, 0, 0);

// Creates the process-wide substitute brush (paper) and pen (ink) once; returns 1.
int CreatePrintSubstitutes();
// Whether the substitute pen and brush have been made.
bool HasPrintSubstitutes();
