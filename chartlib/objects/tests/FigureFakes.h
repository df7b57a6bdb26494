// Stand-ins for what a K-line figure reaches through its ports: a series whose range is the
// highest high and lowest low of the evaluated bars, the services that make it, and a data set
// with its host pane.
#pragma once
#include <windows.h>
#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>
#include "ChartTestHost.h"
#include "chartlib/objects/ChartDates.h"
#include "chartlib/objects/DrawTechKLine.h"
#include "chartlib/objects/FigurePorts.h"
#include "shared/market/BarRecord.h"

// The bars are read through the owning figure at each evaluation, so the range follows whatever
// the figure holds at that moment. The settings, counters and logs are public: a test sets the
// answers beforehand and reads the calls afterwards.
class FakeSeries : public FigureSeriesPort {
public:
    explicit FakeSeries(CDrawTechKLine* owner) : figure(owner) {}
    CString GetName() const override { return name; }
    int GetFormulaType() const override { return type; }
    CExpression* GetFormula() const override { return expression; }
    // Attempts are counted even when they fail, and a failed one leaves the name and type as they
    // were.
    int BindFormula(LPCSTR text, int t) override
    {
        ++binds;
        if (failBinding)
            return 0;
        name = text;
        type = t;
        return 1;
    }
    int BindExpression(CExpression* formula) override
    {
        expression = formula;
        return 1;
    }
    void Evaluate(int first, int end) override
    {
        // The range is recorded as asked, before it is clamped, so a test sees exactly what the
        // figure passed.
        evaluated.push_back({first, end});
        // The limits start the wrong way round, so the first valid bar replaces both. If there is
        // none, the maximum stays below the minimum, which marks a range without values.
        max = -2147483648.0;
        min = 2147483647.0;
        if (noValues || figure == nullptr || figure->bars == nullptr)
            return;
        // The end is exclusive and both ends are cut to the bars at hand: Evaluate(-5, 3) reads
        // bars 0, 1 and 2.
        for (int i = std::max(0, first); i < std::min(end, figure->barCount); ++i) {
            const BarRecord& b = figure->bars[i];
            // A bar with an invalid date must not widen the range.
            if (IsInvalidBarDate(static_cast<uint32_t>(b.date)))
                continue;
            max = std::max<double>(max, b.high);
            min = std::min<double>(min, b.low);
        }
    }
    double GetMin() const override { return min; }
    double GetMax() const override { return max; }
    int Recalculate(int first, int count) override
    {
        // Recorded before the throw, so a failed recalculation still shows up in the log.
        recalculated.push_back({first, count});
        if (throwOnRecalculate)
            throw std::runtime_error("recalculation failed");
        return recalcAnswer;
    }
    void Resize(int count) override { size = count; }
    int GetSize() const override { return size; }
    bool IsBarSeries() const override { return barSeries; }
    int GetRowCount() const override { return rows; }
    int GetExtraRightBars() const override { return extraRight; }
    // The limit itself is excluded: with parameters 5, 10 and 60 and a limit of 60 the answer is
    // 10. When none is below the limit it is 0.
    int GetLargestParameterBelow(int limit) const override
    {
        int best = 0;
        for (int p : params)
            if (p < limit)
                best = std::max(best, p);
        return best;
    }
    bool IsFilled() const override { return filled; }
    void SetFilled(bool on) override { filled = on; }
    bool IsSelectedMark() const override { return selected; }
    void SetSelectedMark(bool on) override { selected = on; }
    int DrawTitle(CDC*, int, int, int, int) override
    {
        ++titlesDrawn;
        return 300;
    }
    void SetTitle(LPCSTR text) override { title = text; }
    void ResetLineColours() override { ++colourResets; }
    void SetLineColour(COLORREF colour) override { lineColour = static_cast<int64_t>(colour); }
    // Returns the stock it replaces, so that a caller can put it back. The history keeps each call
    // in order, null pointers included.
    StockEntry* SetCurrentStock(StockEntry* stock) override
    {
        StockEntry* previous = current;
        current = stock;
        stockHistory.push_back(stock);
        return previous;
    }

    struct Range {
        int a, b;
    };
    CDrawTechKLine* figure;
    CString name;
    int type = 0;
    CExpression* expression = nullptr;
    bool failBinding = false;
    bool throwOnRecalculate = false;
    bool noValues = false;
    bool barSeries = true;
    bool filled = true;
    bool selected = false;
    int rows = 0;
    int extraRight = 0;
    int size = 0;
    int binds = 0;
    int recalcAnswer = 0;
    int colourResets = 0;
    // Wider than a COLORREF on purpose of the start value: a 32-bit unsigned colour never becomes
    // -1, so -1 means that no colour was set.
    int64_t lineColour = -1;
    int titlesDrawn = 0;  // -1 until an overlay colour is given
    std::vector<int> params;
    double max = -2147483648.0, min = 2147483647.0;
    std::vector<Range> evaluated, recalculated;
    CString title;
    StockEntry* current = nullptr;
    std::vector<StockEntry*> stockHistory;
};

// The series and painters figures get while installed; the painter margins are fixed.
class FakeServices : public FigureServices {
public:
    // The constructor registers this object and the destructor passes nullptr, so an instance
    // registered earlier is not put back when a later one goes.
    FakeServices() { SetFigureServices(this); }
    ~FakeServices() override { SetFigureServices(nullptr); }
    FigurePainterPort* CreatePainter(CZqMinuteFigure*) override
    {
        auto* p = new FigurePainterPort;
        // The margins are taken over when the painter is made; a test that wants others must set
        // them before it creates the figure.
        p->m_margins = margins;
        return p;
    }
    FigureSeriesPort* CreateSeries(LPCSTR name, bool, CDrawTechKLine* owner) override
    {
        // A refused request returns before anything is recorded, so "last" still points to the
        // series made before it.
        if (refuse)
            return nullptr;
        auto* s = new FakeSeries(owner);
        s->name = name;
        // Both settings are handed over at creation and are not reset afterwards, so they hold for
        // each later series until a test changes them.
        s->params = nextParams;
        s->failBinding = failNextBinding;
        last = s;
        return s;
    }
    RECT margins{0, 14, 60, 20};
    std::vector<int> nextParams;
    bool refuse = false;
    bool failNextBinding = false;
    // The newest series, not owned here.
    FakeSeries* last = nullptr;
};

class FakePane : public FigureHostPane {
public:
    int GetPeriodType() const override { return periodType; }
    CString GetPeriodName() const override { return "日线"; }
    uint8_t GetModeByte() const override { return mode; }
    RECT GetPeriodLabelRect() const override { return RECT{}; }
    uint8_t GetInvertedRate() const override { return 0; }
    int GetMemoCount() const override { return 0; }
    CString GetMemoEntry(int) const override { return CString(); }
    double GetLowestPercent() const override { return 0; }
    double GetHighestPercent() const override { return 0; }
    // The dates of MakeDayBars rise by one, so with them each bar's boundary is the date of the
    // next bar.
    uint32_t GetNextPeriodBoundary(uint32_t date) const override { return date + 1; }
    int GetBarsPerDivision() const override { return perDivision; }
    int GetGridType() const override { return gridType; }
    // Does nothing, because the fixture's unique_ptr owns the figure and a deletion here would be
    // a second one.
    void DeleteFigure(CDrawTechKLine*) override {}
    int periodType = 6;
    uint8_t mode = 0;
    int perDivision = 30;
    int gridType = 0;
};

class FakeDataSet : public FigureDataSet {
public:
    int GetBarCount() const override { return static_cast<int>(bars.size()); }
    // The port's methods are const but hand out writable bars, hence the cast. The pointer holds
    // only until MakeDayBars fills the vector again.
    BarRecord* GetBars() const override { return const_cast<BarRecord*>(bars.data()); }
    FigureHostPane* GetHostPane() const override { return const_cast<FakePane*>(&pane); }
    // n day bars from 2010-01-01 on, prices rising and falling in a slow wave.
    void MakeDayBars(int n)
    {
        // Replaces all earlier bars with zeroed records, so the fields not set below are 0.
        bars.assign(static_cast<size_t>(n), BarRecord{});
        for (int i = 0; i < n; ++i) {
            BarRecord& b = bars[static_cast<size_t>(i)];
            // The dates are plain consecutive numbers: bar 30 gets 20100131 and bar 31 gets
            // 20100132. They are distinct and strictly rising.
            b.date = 20100101 + i;
            // The close climbs by 10 a bar from 10000 to 11990 at bar 199 and starts again at
            // 10000 at bar 200. From 200 bars on, the lows and highs span 9975 to 12010.
            b.close = 10000 + (i % 200) * 10;
            b.open = b.close - 5;
            b.high = b.close + 20;
            b.low = b.open - 20;
            b.volume = 1000;
        }
    }
    std::vector<BarRecord> bars;
    FakePane pane;
};

// A host that counts its repaints and keeps a view rectangle.
class CountingHost : public PlainHost {
public:
    void RedrawObject(CZqBase* object) override { redrawn.push_back(object); }
    std::vector<CZqBase*> redrawn;
};

// A K-line figure over a data set of count bars, zoom level 6, laid out 1280 x 720.
struct KLineFixture {
    // The order of the members matters: the services must be registered before the figure is
    // created, and the figure, declared last, is destroyed first, while the services, the data and
    // the host it points to still exist.
    FakeServices services;
    FakeDataSet data;
    CountingHost host;
    std::unique_ptr<CDrawTechKLine> figure;

    explicit KLineFixture(int count = 2500, int zoom = 6, bool analysis = false)
    {
        data.MakeDayBars(count);
        data.pane.mode = analysis ? 1 : 0;
        figure = std::make_unique<CDrawTechKLine>(CRect(0, 0, 1280, 720), &host, "KLINE", zoom, nullptr, nullptr);
        // The data set is attached before SetZoom runs. Attaching it delivers no bars; a test
        // calls Deliver for that.
        figure->dataSet = &data;
        if (analysis || zoom == 0)
            figure->SetZoom(zoom, &host, nullptr, -1);
    }
    // The cast holds because the installed services make nothing but FakeSeries. The result is
    // null if the figure has no series.
    FakeSeries* Series() { return static_cast<FakeSeries*>(figure->series); }
    void Deliver(uint16_t type = 0x0402, int firstChanged = 0)
    {
        BarDelivery d;
        d.answerType = type;
        d.count = data.GetBarCount();
        d.firstChanged = firstChanged;
        // Points into the data set's own vector and is no copy, so the bars must not be rebuilt
        // while the figure still uses them.
        d.bars = data.GetBars();
        figure->SetBarData(d, &host, 0);
    }
};
