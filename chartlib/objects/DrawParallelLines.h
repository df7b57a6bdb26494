// CDrawParallelLines: a main line across the plot and parallels at a pixel distance from it
// (the first at the distance, the others at ratios of it).
#pragma once
#include "chartlib/objects/DrawLineBase.h"

class CDrawParallelLines : public CDrawLineBase {
public:
    CDrawParallelLines(const RECT& rect, CZqMinuteFigure* figure);

    void Draw(CDC* pDC, const CRect& clip) override { DrawFramed(pDC, clip, false); }
    int SetBounds(const RECT* rect, CZqView* pHost) override { return SetBoundsQuietly(rect, pHost, true); }
    int GetHandleCount() const override { return PositiveRatioCount(ratios, kLineRatioCount) + 3; }
    void GetHandle(POINT* out, int i) const override;
    HCURSOR GetHandleCursor(int i) const override { return StandardCursor(i, IDC_SIZENS); }
    int MoveHandle(int i, int x, int y, CZqView* pHost) override;
    void GetSegment(PixelSegment* out, int i) override;
    void DrawShape(CDC* pDC) override;
    LPCSTR TypeName() const override { return "prline"; }
    int ExtensionSize() const override { return 100; }
    double* Ratios() override { return ratios; }

    double ratios[kLineRatioCount] = {};
    int32_t distance = 20;

protected:
    void SerializeExtension(CArchive& ar) override;

private:
    PixelLine MainLine() const { return PixelLine(PixelPoint1(), PixelPoint2()); }
};
