// A stand-in figure for the indicator series and formulas compiled into the display settings'
// formula map.
#pragma once
#include <windows.h>
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>
#include "chartlib/indicators/FigurePainter.h"
#include "chartlib/indicators/TechAnalysisFigure.h"
#include "chartlib/indicators/TechAnalysisObj.h"
#include "chartlib/settings/PublicData.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaMarkers.h"
#include "formula/engine/FormulaNameMaps.h"
#include "formula/engine/IndicatorLine.h"
#include "formula/engine/NumericValue.h"
#include "formula/engine/ZqDataSource.h"
#include "formula/functions/BuiltinFunctionTable.h"
#include "shared/market/BarRecord.h"

// Formulas in a map that the series finds through the display settings.
class SeriesFormulas {
public:
    // The functions are registered and shared before any formula is added, since Add compiles at
    // once. The maps are reached through global pointers, so one object of this type should be
    // alive at a time.
    SeriesFormulas()
    {
        RegisterBuiltinFunctions(&m_functions);
        SetSharedNameMaps(nullptr, &m_functions);
        GetPublicData()->m_formulaMaps[0] = &m_formulas;
    }
    // The maps leave the global pointers before they are destroyed, so no lookup can reach a dead
    // map. The functions go last, after the formulas compiled against them. Tests declare this
    // object ahead of their series, so that it outlives them.
    ~SeriesFormulas()
    {
        GetPublicData()->m_formulaMaps[0] = nullptr;
        DestroyMap(&m_formulas, false);
        SetSharedNameMaps(nullptr, nullptr);
        DestroyMap(&m_functions, false);
    }
    struct Param {
        const char* name;
        double value;
    };
    // The formula (compiled when it compiles), under name and kind.
    CExpression* Add(const char* name, int kind, const char* source, std::initializer_list<Param> params = {},
                     uint32_t flags = 0)
    {
        auto* formula = new CExpression;
        formula->SetName(name);
        formula->m_kind = static_cast<uint8_t>(kind);
        for (const Param& p : params) {
            auto* value = new CNumericValue;
            // The limits go in first, so the value is set against -1000 to 1000.
            value->SetMinimum(-1000);
            value->SetMaximum(1000);
            value->SetValue(p.value);
            formula->AddParameter(p.name, value);
        }
        formula->AddFlags(flags);
        formula->SetSource(source);
        auto* value = new CExpValue;
        value->SetFormula(formula);
        // The key joins name and kind, so one name can stand under several kinds.
        m_formulas.SetAt(MakeFormulaKey(name, kind), value);
        // Comes after parameters, flags and source, which it needs in place. The result is not
        // checked: a formula that fails to compile stays in the map.
        formula->Compile();
        return formula;
    }

private:
    CExpressionMap m_formulas;
    CExpressionMap m_functions;
};

// A figure over bars of its own: a painter with a 400 x 200 plot at (50, 20).
class StandInFigure : public TechAnalysisFigure {
public:
    // The series may be null, and Series() then returns null too.
    explicit StandInFigure(std::unique_ptr<CTechAnalysisObj> series = nullptr) : m_series(std::move(series))
    {
        m_painter.m_plotLeft = 50;
        m_painter.m_plotTop = 20;
        m_painter.m_plotRight = 450;
        m_painter.m_plotBottom = 220;
        // Width and height are fields of their own and have to agree with the edges: 450 - 50 =
        // 400 and 220 - 20 = 200.
        m_painter.m_plotWidth = 400;
        m_painter.m_plotHeight = 200;
        m_painter.m_subArea = RECT{0, 0, 500, 240};
        if (m_series)
            m_series->SetOwner(this);
    }
    // Bars from (high, low, close) triples; open = close.
    void SetBars(const std::vector<std::array<int32_t, 3>>& hlc)
    {
        // Starts from zeroed records, so fields not filled below, such as amount, are 0 even on a
        // second call.
        bars.assign(hlc.size(), BarRecord{});
        for (size_t i = 0; i < hlc.size(); ++i) {
            bars[i].date = 20200101 + static_cast<int32_t>(i);
            bars[i].high = hlc[i][0];
            bars[i].low = hlc[i][1];
            bars[i].open = bars[i].close = hlc[i][2];
            bars[i].volume = 1000;
        }
        // Runs after the loop, so the source is handed finished bars. It passes on priceUnit as it
        // is now, so another unit has to be set before this call.
        source.SetBars(bars.data(), static_cast<int32_t>(bars.size()), 1, 1, 0, priceUnit, 2, 0, false);
        // Shows all bars again but leaves firstVisible alone. A narrower view has to be set
        // afterwards.
        visibleCount = static_cast<int>(bars.size());
    }
    CTechAnalysisObj* Series() { return m_series.get(); }

    CFigurePainter* GetFigurePainter() override { return &m_painter; }
    CTechAnalysisObj* GetSeries() override { return m_series.get(); }
    CZqDataSource* GetDataSource() override { return &source; }
    int GetBarCount() override { return static_cast<int>(bars.size()); }
    const uint8_t* GetBars() override { return reinterpret_cast<const uint8_t*>(bars.data()); }
    int GetFirstVisibleBar() override { return firstVisible; }
    int GetVisibleCount() override { return visibleCount; }
    // One past the last visible bar, cut to the bar count: 40 bars with 30 visible from bar 0 give
    // 30.
    int GetVisibleEnd() override { return std::min(GetBarCount(), firstVisible + visibleCount); }
    uint32_t GetDisplayUnitWord() override { return 0; }
    double GetCursorBarValue() override { return cursorValue; }
    int GetPriceUnit() override { return priceUnit; }
    std::vector<TechAnalysisFigure*> GetScaleGroup() override { return group; }
    // Looks at bars start to end - 1 in raw integer prices. An empty range returns kNoMaximum; the
    // lowest price works the same way with kNoMinimum.
    double GetHighestPrice(int start, int end) override
    {
        double r = kNoMaximum;
        for (int i = start; i < end; ++i)
            r = std::max<double>(r, bars[static_cast<size_t>(i)].high);
        return r;
    }
    double GetLowestPrice(int start, int end) override
    {
        double r = kNoMinimum;
        for (int i = start; i < end; ++i)
            r = std::min<double>(r, bars[static_cast<size_t>(i)].low);
        return r;
    }
    int FindExtremeBars(int start, int end, BarMark* highest, BarMark* lowest) override
    {
        for (int i = start; i < end; ++i) {
            const BarRecord& b = bars[static_cast<size_t>(i)];
            // A mark with a negative bar is unset and takes the first bar seen. The strict
            // comparison keeps the earlier of two equal bars.
            if (highest->bar < 0 || b.high > highest->value)
                *highest = BarMark{i, static_cast<double>(b.high)};
            if (lowest->bar < 0 || b.low < lowest->value)
                *lowest = BarMark{i, static_cast<double>(b.low)};
        }
        return 1;
    }
    // Records the call instead of painting, so tests can pass a null device context.
    int DrawSeriesLine(uint32_t flags, CDC*, const RECT&, const ColorItem& style, const CalcValue* first, double,
                       double, int start, int count, int position, int16_t*, IndicatorLine* line) override
    {
        drawn.push_back(Drawn{flags, style.color, first, start, count, position, line});
        return 1;
    }
    int HitTestSeriesLine(int, int, uint32_t flags, const CalcValue*, double, double, int, int, int position,
                          int16_t*, IndicatorLine* line) override
    {
        tested.push_back(flags);
        // The result tells which line was hit: position 1 gives 41. With hitLine left null, a real
        // line is a miss.
        return line == hitLine ? 40 + position : -1;
    }
    int DrawCandles(CDC*, const RECT&, int, int, int) override { return 1; }
    int HitTestCandles(int, int, int, int) override { return candleHit; }
    bool SkipsCandleTest() override { return false; }

    struct Drawn {
        uint32_t flags;
        COLORREF colour;
        // Points into the line's own elements, so it holds only while the line keeps that buffer.
        const CalcValue* first;
        int start, count, position;
        IndicatorLine* line;
    };
    std::vector<BarRecord> bars;
    CZqDataSource source;
    int priceUnit = 1000;
    int firstVisible = 0;
    int visibleCount = 0;
    double cursorValue = kInvalidValue;
    std::vector<TechAnalysisFigure*> group;
    std::vector<Drawn> drawn;
    std::vector<uint32_t> tested;
    IndicatorLine* hitLine = nullptr;
    int candleHit = -1;

private:
    CFigurePainter m_painter;
    // Declared last and so destroyed first, while the painter, the source and the bars still
    // exist.
    std::unique_ptr<CTechAnalysisObj> m_series;
};
