// CDrawGannLines: the rectangle spanned by the anchors with its ratio grid, two fans from the
// first point and the diagonal. CDrawSpeedLines: the speed-resistance fan of the same
// numbering, only the fan to the second point's bar and the line through both points.
#pragma once
#include "chartlib/objects/DrawLineBase.h"

class CDrawGannLines : public CDrawLineBase {
public:
    CDrawGannLines(const RECT& rect, CZqMinuteFigure* figure);

    int GetHandleCount() const override { return 4 * PositiveRatioCount(ratios, kLineRatioCount) + 5; }
    void GetHandle(POINT* out, int i) const override;
    HCURSOR GetHandleCursor(int i) const override { return StandardCursor(i, IDC_ARROW); }
    int MoveHandle(int i, int x, int y, CZqView* pHost) override;
    void GetSegment(PixelSegment* out, int i) override;
    void DrawShape(CDC* pDC) override;
    LPCSTR TypeName() const override { return "spline"; }
    int ExtensionSize() const override { return 96; }
    double* Ratios() override { return ratios; }

    double ratios[kLineRatioCount] = {};

protected:
    struct NoDefaultsTag {};
    CDrawGannLines(const RECT& rect, CZqMinuteFigure* figure, NoDefaultsTag);
    void SerializeExtension(CArchive& ar) override { SerializeRatios(ar, ratios, kLineRatioCount); }
    // The fan from the first point to the second point's bar at ratio j.
    void FanToSecondBar(PixelSegment* out, int j, uint32_t flags);
};

class CDrawSpeedLines : public CDrawGannLines {
public:
    CDrawSpeedLines(const RECT& rect, CZqMinuteFigure* figure);

    HCURSOR GetHandleCursor(int i) const override { return StandardCursor(i, nullptr); }
    int MoveHandle(int i, int x, int y, CZqView* pHost) override { return MoveCommon(i, x, y, pHost); }
    void GetSegment(PixelSegment* out, int i) override;
    void DrawShape(CDC* pDC) override;
    LPCSTR TypeName() const override { return "QmrSpeedLine"; }
};
