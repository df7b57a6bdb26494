// CDrawGannHexagon: sixteen hexagonal rings of numbered cells around a centre, a wheel of
// twelve spokes labelled with the 21st of each month, a cross at the angle of the start date
// and two trines from it; the number of the start price is red, cells can be marked.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include "chartlib/objects/DrawGannBase.h"

constexpr int kGannHexagonId = 30285;
constexpr int kGannHexagonMenu = 26090;
constexpr int kHexRings = 16;
constexpr int kHexSides = 6;
constexpr int kHexLastDrawn = 720;
constexpr uint32_t kHexPriceFlag = 0x10;
constexpr uint32_t kHexMarkMask = 0x3;

struct HexCell {
    int32_t number = 0;
    int32_t flags = 0;
    RECT label{};
};

struct HexSide {
    int32_t count = 0;
    std::unique_ptr<HexCell[]> cells;
    POINT start{};
    POINT end{};
};

// The hexagon's parameter block of the host's dialog 113.
struct GannHexagonParams {
    double startPrice;
    double coefficient;
    int32_t startDate;
};

class CDrawGannHexagon : public CDrawGannBase {
    DECLARE_DYNCREATE(CDrawGannHexagon)
public:
    CDrawGannHexagon();

    int EditProperties() override;
    int GetMenuId(UINT, int, int) override { return kGannHexagonMenu; }
    void Draw(CDC* pDC, const CRect& clip) override;
    int SelectCellAt(int x, int y) override;
    CString GetTitle() override;
    POINT GetViewOrigin() const override { return POINT{centre.x + pan.x, centre.y + pan.y}; }
    int Layout() override;

    // One ring's corners and cells; false when a cell array cannot be made.
    bool SetParam(int ring, int first, int radius, int perSide, int priceNumber, int rotationDeg);
    void DrawWheel(CDC* pDC);
    // The label rectangle of spoke k (its month in text), measured on dc.
    RECT SpokeLabel(HDC dc, int k, char* text, size_t size) const;
    void DrawRings(CDC* pDC, const RECT& clip);
    // The number shown red, or -1 when the start price and coefficient give none.
    int PriceNumber() const;
    // The lengths A and B of the cross (Part of the wheel) for the current day offset.
    void CrossLengths(int* a, int* b, bool* edge) const;
    POINT AtAngle(POINT origin, double degrees, int distance) const;
    static int DayOffsetOf(int date);

    // Fields, in order.
    HexSide rings[kHexRings][kHexSides];
    POINT centre{0, 0};
    int32_t rotation = 0;
    int32_t radius = 0;
    int32_t dayOffset = 0;
};
