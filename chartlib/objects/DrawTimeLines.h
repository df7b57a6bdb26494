// Vertical time lines at multiples of the distance between the anchors: CDrawCycleLines
// (equal cycles) and CDrawFibonacciLines (Fibonacci numbers of bars). CDrawTimeLines holds
// what the two share.
#pragma once
#include <cstddef>
#include "chartlib/objects/DrawLineBase.h"

class CDrawTimeLines : public CDrawLineBase {
public:
    void Draw(CDC* pDC, const CRect& clip) override { DrawFramed(pDC, clip, false); }
    int GetHandleCount() const override { return PositiveRatioCount(ratios, kLineRatioCount); }
    void GetHandle(POINT* out, int i) const override;
    HCURSOR GetHandleCursor(int i) const override { return StandardCursor(i, IDC_SIZENS); }
    void GetSegment(PixelSegment* out, int i) override;
    void DrawShape(CDC* pDC) override;
    int ExtensionSize() const override { return 96; }
    double* Ratios() override { return ratios; }

    double ratios[kLineRatioCount] = {};

    // The label of segment i, empty for none; the box's bottom is the segment's lower end.
    virtual void Label(int i, char* text, size_t size) const = 0;

protected:
    CDrawTimeLines(const RECT& rect, CZqMinuteFigure* figure);
    void SerializeExtension(CArchive& ar) override { SerializeRatios(ar, ratios, kLineRatioCount); }
};

class CDrawCycleLines : public CDrawTimeLines {
public:
    CDrawCycleLines(const RECT& rect, CZqMinuteFigure* figure);
    LPCSTR TypeName() const override { return "dengbi"; }
    void Label(int i, char* text, size_t size) const override;
};

class CDrawFibonacciLines : public CDrawTimeLines {
public:
    CDrawFibonacciLines(const RECT& rect, CZqMinuteFigure* figure);
    void Draw(CDC* pDC, const CRect& clip) override;
    int MoveHandle(int i, int x, int y, CZqView* pHost) override;
    LPCSTR TypeName() const override { return "FeiBoNaQi"; }
    void Label(int i, char* text, size_t size) const override;
};
