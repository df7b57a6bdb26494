// The figure's painter: logical coordinates (pixels from the plot's left and bottom edges, in
// the painter's scale) over the chart painter, and the per-series drawing loops and hit tests
// of the chart figures: sticks, value lines, candles, indicator series with their formula
// drawing items, selection marks.
#pragma once
#include <cstddef>
#include <cstdint>
#include "chartlib/indicators/ChartPainter.h"

struct BarRecord;
struct CalcValue;

// One x position of a figure's bar slots: the bar's centre in device pixels first (an invalid
// marker when the slot has no bar), then four bytes the painter does not read.
struct ChartXPosition {
    float x;
    int32_t extra;
};
static_assert(sizeof(ChartXPosition) == 8);
static_assert(offsetof(ChartXPosition, x) == 0);

// A packed series record: the value, then a flag byte whose bit 0 marks the point.
#pragma pack(push, 1)
struct SeriesMarkRecord {
    int32_t value;
    uint8_t flags;
    uint8_t reserved[5];
};
#pragma pack(pop)
static_assert(sizeof(SeriesMarkRecord) == 10);
static_assert(offsetof(SeriesMarkRecord, flags) == 4);

// What a candle pass is asked for: its flags and the K-line style command (28724-28731).
struct CandleRequest {
    uint32_t flags = 0;
    int32_t style = 28724;
};

// The column group of side-by-side series: its column width in pixels.
struct ColumnGroup {
    int16_t columnWidth = 0;
};

// The pens and brushes of one series pass.
struct SeriesPens {
    const ColorItem* pen1 = nullptr;
    const ColorItem* pen2 = nullptr;  // rising
    const ColorItem* pen3 = nullptr;  // falling
    const ColorItem* brush1 = nullptr;  // rising
    const ColorItem* brush2 = nullptr;  // falling
};

// Series draw-style flags.
enum SeriesDrawFlag : uint32_t {
    kSeriesStick = 0x1,
    kSeriesColorStick = 0x2,
    kSeriesVolStick = 0x4,
    kSeriesLineStick = 0x8,
    kSeriesCrossDot = 0x10,
    kSeriesCircleDot = 0x20,
    kSeriesPointDot = 0x40,
    kSeriesItems = 0x100,
    kSeries3D = 0x200,
    kSeriesZeroLine = 0x1000,
    kSeriesNoMarkLookup = 0x2000,  // candles: no series and mark series looked up
    kSeriesKeepSelection = 0x4000,
    kSeriesShaded = 0x8000,
    kSeriesSkip = 0x10000,
    kSeriesBarBand = 0x40000,
    kSeriesToRightEdge = 0x20000000,
};

// The selected-series id of the main K-line (the candles).
constexpr int16_t kSelectedCandles = 241;

class CFigurePainter : public CChartPainter {
public:
    // Origin x and y, and the logical x and y at the plot's right and top edges (which give the
    // scale factors over the current plot).
    BOOL SetWorldRect(double xMin, double yMin, double xMax, double yMax) override;
    // The rectangle in logical units; a corner coordinate of -1 stays -1.
    int HitTestRect(uint32_t flags, POINT pt, RECT rect, int index) override;
    virtual POINT ValueToPointF(float x, float y) { return ValueToPoint(x, y); }
    virtual void PointToValue(int px, int py, double& x, double& y) const;

    virtual void DrawSticks(uint32_t flags, const ChartXPosition* xs, const SeriesMarkRecord* compare,
                            const int32_t* values, int count, double max, double min, const ColorItem* risePen,
                            const ColorItem* fallPen);
    virtual void DrawSticksInt(uint32_t flags, const ChartXPosition* xs, const int32_t* compare,
                               const int32_t* values, int count, double max, double min, const ColorItem* risePen,
                               const ColorItem* fallPen);
    virtual void DrawZeroSticks(uint32_t flags, const ChartXPosition* xs, const int32_t* values, int count,
                                double scale, const ColorItem* upPen, const ColorItem* downPen);
    virtual void DrawMarkedLine(uint32_t flags, const ChartXPosition* xs, const SeriesMarkRecord* values, int count,
                                double max, double min, const ColorItem* pen, COLORREF legendColour, int legendRow,
                                const char* legendText);
    virtual void DrawValueLine(uint32_t flags, const ChartXPosition* xs, const int32_t* values, int count,
                               double max, double min, const ColorItem* pen, COLORREF legendColour, int legendRow,
                               const char* legendText);
    // Bars [first, first + count) of barCount; bar i at x position i - first of xCount.
    virtual void DrawCandles(const CandleRequest& request, const ChartXPosition* xs, int xCount,
                             const BarRecord* bars, int barCount, int first, int count, int width,
                             const ColorItem* risePen, const ColorItem* fallPen, const ColorItem* riseBrush,
                             const ColorItem* fallBrush);
    // Elements [first, first + count) of elementCount; element i at x position i - first, bar
    // i + barOffset. idAndGroup: the series id in the low 16 bits, the column group index above.
    virtual void DrawSeries(uint32_t flags, const ChartXPosition* xs, int barOffset, int xCount,
                            const CalcValue* elements, int elementCount, int first, int count, float barWidth,
                            const SeriesPens& pens, uint32_t idAndGroup, const ColumnGroup* group,
                            IndicatorLine* owner);
    // 1 when a mark was drawn at the logical point, lastX then x.
    virtual int DrawSelectionMark(int x, int y, int* lastX, int spacing);
    virtual int HitCandles(uint32_t flags, POINT pt, const ChartXPosition* xs, int xCount, const BarRecord* bars,
                           int barCount, int first, int end, int width, int seriesId);
    virtual int HitSeries(uint32_t flags, POINT pt, const ChartXPosition* xs, int xCount, const CalcValue* elements,
                          int elementCount, int first, int end, const BarRecord* bars, int barCount, float barWidth,
                          uint32_t idAndGroup, const ColumnGroup* group);

    // Draws into dc for the scope when the painter is outside a paint pass.
    class DrawScope {
    public:
        DrawScope(CFigurePainter& painter, CDC* dc);
        ~DrawScope();
        DrawScope(const DrawScope&) = delete;
        DrawScope& operator=(const DrawScope&) = delete;

    private:
        CFigurePainter& m_painter;
        bool m_bound = false;
    };

    // The centre x of the k-th of count bars in view, and the spacing of bars.
    int BarX(int k, int count) const;
    double BarSpacing(int count) const;
    // The pixel row of a value on the painter's scale.
    int ValueRow(double value) const { return m_plotBottom - ValueToY(value); }

private:
    void DrawScaledSticks(const ChartXPosition* xs, const int32_t* values, int count, double max, double min,
                          const ColorItem* risePen, const ColorItem* fallPen, const SeriesMarkRecord* records,
                          const int32_t* plain);
    void DrawLinePass(uint32_t flags, const ChartXPosition* xs, const int32_t* plain, const SeriesMarkRecord* records,
                  int count, double max, double min, const ColorItem* pen, COLORREF legendColour, int legendRow,
                  const char* legendText);
};
