// Linear regression over the closing prices of the bars between the anchors:
// CDrawRegressionLine (the fitted line), CDrawRegressionBand (with the lines through the
// furthest high above and low below it) and CDrawRegressionChannel (the band with its
// outer lines running on to the right edge).
#pragma once
#include "chartlib/objects/DrawLineBase.h"

class CDrawRegressionLine : public CDrawLineBase {
public:
    CDrawRegressionLine(const RECT& rect, CZqMinuteFigure* figure);

    int SetBounds(const RECT* rect, CZqView* pHost) override { return SetBoundsQuietly(rect, pHost, false); }
    int GetHandleCount() const override { return 2; }
    void GetHandle(POINT* out, int i) const override;
    HCURSOR GetHandleCursor(int i) const override { return StandardCursor(i, nullptr); }
    int MoveHandle(int i, int x, int y, CZqView* pHost) override;
    void AfterHitTest(int, CZqView* pHost) override { HandProperties(pHost, true); }
    void GetSegment(PixelSegment* out, int i) override;
    void DrawShape(CDC* pDC) override;
    LPCSTR TypeName() const override { return "HGLine"; }
    int ExtensionSize() const override { return 32; }

    // Fits the line to the closes of the bars between the anchors (K-line figures only).
    virtual void Recompute();

    LineAnchorBlock fitted;

protected:
    void SerializeExtension(CArchive& ar) override;
    // The least-squares fit; false when nothing was fitted. i1 is the first bar, t runs
    // from 0 to i2 - i1 over the bars that exist.
    bool Fit(int* i1, int* i2, double* a, double* b);
    const BarRecord* Bars(int* count) const;
};

class CDrawRegressionBand : public CDrawRegressionLine {
public:
    CDrawRegressionBand(const RECT& rect, CZqMinuteFigure* figure);

    void GetSegment(PixelSegment* out, int i) override;
    void DrawShape(CDC* pDC) override;
    LPCSTR TypeName() const override { return "HGDLine"; }
    int ExtensionSize() const override { return 112; }
    void Recompute() override;

    double upperDeviation = 0;
    double lowerDeviation = 0;
    LineAnchorBlock upper;
    LineAnchorBlock lower;

protected:
    void SerializeExtension(CArchive& ar) override;
    virtual uint32_t OuterFlags() const { return 0; }
};

class CDrawRegressionChannel : public CDrawRegressionBand {
public:
    CDrawRegressionChannel(const RECT& rect, CZqMinuteFigure* figure);
    LPCSTR TypeName() const override { return "HGChannel"; }

protected:
    uint32_t OuterFlags() const override { return style; }
};
