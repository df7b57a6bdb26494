// What an indicator series asks of the figure that owns it. The chart figures implement it;
// the series sits below them and reaches them only through this.
#pragma once
#include <windows.h>
#include <cstdint>
#include <vector>
#include "formula/engine/CalcValue.h"

class CDC;
class CFigurePainter;
class CTechAnalysisObj;
class CZqDataSource;
struct ColorItem;
struct IndicatorLine;

// A bar of the highest or lowest price: its index (-1 none) and value.
struct BarMark {
    int32_t bar = -1;
    double value = -1.0;
};

// The figure's bar record: 40 bytes, date, open, high, low, close first.
inline constexpr int kFigureBarBytes = 40;

class TechAnalysisFigure {
public:
    virtual ~TechAnalysisFigure() = default;
    virtual CFigurePainter* GetFigurePainter() = 0;
    virtual CTechAnalysisObj* GetSeries() = 0;
    // The data the series' formulas are evaluated over.
    virtual CZqDataSource* GetDataSource() = 0;

    // Bars.
    virtual int GetBarCount() = 0;
    virtual const uint8_t* GetBars() = 0;  // kFigureBarBytes apart
    virtual int GetFirstVisibleBar() = 0;
    virtual int GetVisibleCount() = 0;
    // One past the last visible bar: min(bar count, first visible + visible count).
    virtual int GetVisibleEnd() = 0;
    virtual uint32_t GetDisplayUnitWord() = 0;
    // The open price of the first visible bar the painter accepts; the invalid value when none.
    virtual double GetCursorBarValue() = 0;
    // The price unit of the figure's stock; 0 when unknown.
    virtual int GetPriceUnit() = 0;
    // The figures that share this figure's value axis, this one included; empty when none.
    virtual std::vector<TechAnalysisFigure*> GetScaleGroup() = 0;

    // Prices over [start, end): the highest high and lowest low, the no-maximum and no-minimum
    // marks when there is no bar.
    virtual double GetHighestPrice(int start, int end) = 0;
    virtual double GetLowestPrice(int start, int end) = 0;
    // The bars of the highest and lowest price over [start, end) into the marks.
    virtual int FindExtremeBars(int start, int end, BarMark* highest, BarMark* lowest) = 0;

    // One line of a series: drawing and hit test (-1 for no hit).
    virtual int DrawSeriesLine(uint32_t flags, CDC* dc, const RECT& rect, const ColorItem& style,
                               const CalcValue* first, double max, double min, int start, int count, int position,
                               int16_t* drawnCount, IndicatorLine* line) = 0;
    virtual int HitTestSeriesLine(int x, int y, uint32_t flags, const CalcValue* first, double max, double min,
                                  int param, int count, int position, int16_t* drawnCount, IndicatorLine* line) = 0;
    // The price bars: drawing in the drawing style, hit test (-1 for no hit) and whether the
    // bar data asks the candle test to be skipped.
    virtual int DrawCandles(CDC* dc, const RECT& rect, int start, int count, int style) = 0;
    virtual int HitTestCandles(int x, int y, int start, int count) = 0;
    virtual bool SkipsCandleTest() = 0;

    // The selected interval: its number of bars and the position of its last bar, as the
    // figure keeps them; none by default.
    virtual float GetSelectedBarCount() { return 0; }
    virtual float GetLastSelectedPosition() { return 0; }
    // The price decimals of the figure's stock.
    virtual int GetPriceDecimals() { return 2; }
};
