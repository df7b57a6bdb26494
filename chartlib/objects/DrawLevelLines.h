// Horizontal ratio lines between two price levels: CDrawGoldenLines (golden section),
// CDrawBandLines and CDrawPercentLines. CDrawLevelLines holds what the three share.
#pragma once
#include <cstddef>
#include "chartlib/objects/DrawLineBase.h"

class CDrawLevelLines : public CDrawLineBase {
public:
    void Draw(CDC* pDC, const CRect& clip) override;
    int GetHandleCount() const override;
    void GetHandle(POINT* out, int i) const override;
    HCURSOR GetHandleCursor(int i) const override;
    int MoveHandle(int i, int x, int y, CZqView* pHost) override;
    void GetSegment(PixelSegment* out, int i) override;
    void DrawShape(CDC* pDC) override;
    int ExtensionSize() const override { return 96; }
    double* Ratios() override { return ratios; }

    // X2 is moved one bar right of X1 when the two are equal.
    void WidenAnchors();
    // The label of segment i (levels only: numbers above 2).
    void LabelOf(int i, char* text, size_t size) const;

    double ratios[kLineRatioCount] = {};

protected:
    // firstLevelHandle: 3 for the golden section, 4 for band and percentage lines.
    CDrawLevelLines(const RECT& rect, CZqMinuteFigure* figure, int firstLevelHandle, bool percentLabels);
    void SerializeExtension(CArchive& ar) override { SerializeRatios(ar, ratios, kLineRatioCount); }
    void LoadDefaults(LPCSTR typeName);

private:
    double LevelValue(int j) const { return anchors.a.value + ratios[j] * (anchors.b.value - anchors.a.value); }
    int m_firstLevelHandle;
    bool m_percentLabels;
};

class CDrawGoldenLines : public CDrawLevelLines {
public:
    CDrawGoldenLines(const RECT& rect, CZqMinuteFigure* figure);
    LPCSTR TypeName() const override { return "GoldenLine"; }
};

class CDrawBandLines : public CDrawLevelLines {
public:
    CDrawBandLines(const RECT& rect, CZqMinuteFigure* figure);
    LPCSTR TypeName() const override { return "bdline"; }
};

class CDrawPercentLines : public CDrawLevelLines {
public:
    CDrawPercentLines(const RECT& rect, CZqMinuteFigure* figure);
    LPCSTR TypeName() const override { return "PercentLine"; }
};
