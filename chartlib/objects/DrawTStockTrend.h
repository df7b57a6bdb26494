// CDrawTStockTrend: the price line of a trading day with its average line, or a set of extra
// lines, on a scale symmetric about the previous close. With style 0x400000 it is the tick chart.
#pragma once
#include "chartlib/objects/DrawTechKLine.h"
#include "chartlib/objects/MinuteSeries.h"
#include "shared/market/StockKey.h"

constexpr uint32_t kTrendTickStyle = 0x400000;

// The interval of a trend: the two ends as point indexes (both -1: the drag selection), and
// what the trend fills in.
struct TrendRangeRecord {
    int32_t from = -1;
    int32_t to = -1;
    StockKey key{};
    int32_t count = 0;
    int32_t previous = 0;
    int32_t open = 0;
    int32_t high = 0;
    int32_t low = 0;
    int32_t close = 0;
};

// The top and bottom of a symmetric scale and its step.
struct SymmetricScale {
    double step = 0;
    int32_t top = 0;
    int32_t bottom = 0;
    bool Drawable() const { return step > 0 && top > bottom; }
};

class CDrawTStockTrend : public CDrawTechKLine {
    DECLARE_DYNCREATE(CDrawTStockTrend)
public:
    CDrawTStockTrend(const RECT& rect, CZqView* pHost, uint32_t paintFlags);
    ~CDrawTStockTrend() override = default;

    void Serialize(CArchive&) override {}
    // entries: the price points, the averages, an ExtraLineMap, a fourth that counts the
    // averages in. fraction: the pane's scale fraction, updated by the pane's mode.
    void SetTrendSeries(const MinuteSeries& series, double* fraction, CZqView* pHost);
    void SetReferencePrice(int32_t price) { reference = price; }

    void MoveTo(RECT rect) override;
    int GetSetParams(void* record, int apply) override;
    void Draw(CDC* pDC, const CRect& clip) override;
    int PointToBar(int x, int y, int exact) override;
    void Layout() override;
    // The conversions follow the symmetric scale, so that drawn lines keep their minute and price.
    ChartAnchor PointToAnchor(int x, int y) override;
    POINT AnchorToPoint(double bar, double value) override;
    CString GetName() const override;
    void DrawReplay(CDC* pDC, UINT flags) override;

    virtual ChartAnchor PointToData(int x, int y) { return PointToAnchor(x, y); }
    virtual POINT DataToPoint(double bar, double value) { return AnchorToPoint(bar, value); }
    int GetRangeRecord(TrendRangeRecord* record);

    // The scale the figure draws on, by the owner pane's mode and fraction.
    SymmetricScale GetSymmetricScale() const;

    int32_t hasData = 1;
    int32_t halfRange = 0;
    int32_t reference = 0;
    int32_t pointCount = 0;
    MinutePricePoint* prices = nullptr;  // not owned
    int32_t* averages = nullptr;          // not owned
    ExtraLineMap* extraLines = nullptr;   // not owned

protected:
    // The step of a half-height of fraction × the reference over the whole rows of a half.
    double PercentStep(double fraction, int32_t base) const;
    void UpdateFraction(double* fraction);
    void PaintLines(CDC* pDC, int first, int count, const SymmetricScale& scale, bool withGrid);

private:
    int32_t MinimumHalfRange() const;
};
