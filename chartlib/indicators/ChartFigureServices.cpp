/*
 * Connects each chart figure with the figure painter and with an indicator series through two
 * adapter classes. Each adapter faces both ways: the figure calls it as a port, while the painter
 * or the series calls it back as its owner to ask for bars, flags and positions. A series draw
 * first brings the figure's bars to the formula source, then lets the series draw, and the
 * callbacks turn bar numbers into slot positions for the painter. The adapters share the figure by
 * plain pointer, so it has to outlive their use of it. Bar numbers count from the start of the
 * data and slots from the first visible bar, and several methods convert between the two.
 */
#include "chartlib/indicators/ChartFigureServices.h"
#include <algorithm>
#include <cmath>
#include <memory>
#include "chartlib/indicators/ChartPainterOwner.h"
#include "chartlib/indicators/ChartValues.h"
#include "chartlib/settings/DisplayItems.h"
#include "chartlib/indicators/CostDistribution.h"
#include "chartlib/indicators/FigurePainter.h"
#include "chartlib/indicators/TechAnalysisFigure.h"
#include "chartlib/indicators/TechAnalysisObj.h"
#include "chartlib/objects/CutBase.h"
#include "chartlib/objects/DrawTechKLine.h"
#include "chartlib/objects/FigurePorts.h"
#include "chartlib/settings/PublicData.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/Value.h"
#include "formula/engine/FormulaMarkers.h"
#include "formula/engine/IndicatorLine.h"
#include "formula/engine/ZqDataSource.h"
#include "shared/market/BarRecord.h"
#include "shared/market/StockEntry.h"

namespace {

// The candle drawing and the series lines look up these four ids with the same fallback colours,
// so both agree even when the public data lacks an entry.
constexpr int16_t kKLineRiseId = 41, kKLineFallId = 42, kKLineRiseFillId = 43, kKLineFallFillId = 44;

// The fallback stands in only for a missing item; a stored black (0) is a real colour and is
// returned as such.
COLORREF Member(int16_t id, COLORREF fallback)
{
    const ColorItem* item = GetPublicData()->GetColorMember(id);
    return item != nullptr ? item->color : fallback;
}

// Returned by value with pen width 1 and the remaining fields zeroed. A caller that passes its
// address on must keep the item alive until the drawing call is over.
ColorItem MemberItem(int16_t id, COLORREF fallback)
{
    ColorItem item{};
    item.color = Member(id, fallback);
    item.penWidth = 1;
    return item;
}

// The figures' slot x positions as the painter takes them.
std::vector<ChartXPosition> Positions(const float* xs, int count)
{
    // The clamp keeps a negative count from becoming a huge size in the cast; -1 gives an empty
    // list and the loop does not run.
    std::vector<ChartXPosition> out(static_cast<size_t>(std::max(0, count)));
    for (int k = 0; k < count; ++k)
        out[static_cast<size_t>(k)] = ChartXPosition{xs[k], k};
    return out;
}

// A figure's painter: the figure painter's margins, flags, scale and paint pass, with the
// figure as the painter's owner.
class ChartFigurePainter : public FigurePainterPort, public ChartPainterOwner {
public:
    // The painter is given this object's address as its owner, so the adapter must stay where it
    // is for as long as the painter is used. The figure may be null; the flag and style queries
    // then answer 0.
    explicit ChartFigurePainter(CZqMinuteFigure* figure) : m_figure(figure) { painter.SetOwner(this); }

    // --- the owner as the painter sees it
    CChartPainter* GetPainter() override { return &painter; }
    const CZqBase* GetOwnerObject() const override { return m_figure; }
    // Returns the masked bits themselves, not 0 or 1, so a caller may ask for several flags at
    // once and see which are set.
    int TestFigureFlag(int flag) override { return m_figure != nullptr ? m_figure->figureStyle & flag : 0; }
    bool IsModeBit1Set() override { return m_figure != nullptr && (m_figure->figureStyle & kFigureMinute) != 0; }
    uint32_t GetFigureStyle() override { return m_figure != nullptr ? m_figure->GetStyle() : 0; }
    // The time axis of a minute figure comes from its pane; other figures have none here.
    bool GetTimeText(double position, int format, CString& out) override
    {
        // Written as a negated range so that NaN, which fails both comparisons, is turned away
        // too; the upper bound keeps the cast to int below within range.
        if (m_figure == nullptr || (m_figure->figureStyle & kFigureMinute) == 0 || m_figure->owner == nullptr ||
            !(position >= 0 && position < 2147483647.0))
            return false;
        CString work;
        // The position is cut to a whole slot, so 12.9 asks for the text of slot 12. An empty text
        // counts as having none.
        m_figure->owner->GetTimeTip(&out, static_cast<int>(position), &work, format);
        return !out.IsEmpty();
    }
    // From here on the painter gets fixed answers: this adapter keeps no picture number, title
    // mark or signal series, and mark bits handed to it are dropped.
    int GetPictureNumber() override { return -1; }
    int GetTitleMarkKind() override { return 0; }
    int GetTitleMarkIndex() override { return 0; }
    void OrTitleMarkState(uint32_t) override {}
    int GetExtremeBar(bool lowest) override;
    int GetSignalSeriesCount() override { return 0; }
    const ChartSignalSeries* GetSignalSeries(int) override { return nullptr; }

    RECT MeasurePlot(const RECT& figure, CDC* dc, uint32_t) override
    {
        // The margins are settled first, then the layout, and only then are the plot and the
        // margins copied for the port. Copying earlier would keep the values of the previous
        // layout.
        if (dc != nullptr)
            painter.RecalcMargins(dc);
        else
            painter.CalcMargins(nullptr, 0, nullptr);
        painter.Layout(figure);
        m_plot = painter.GetPlotRect();
        m_margins = RECT{painter.m_marginLeft, painter.m_marginTop, painter.m_marginRight, painter.m_marginBottom};
        return m_plot;
    }
    RECT GetPlotRect() const override { return painter.GetPlotRect(); }
    int ComputeCost(const BarRecord* bars, int end, int index) override
    {
        // The distribution state lives only for this call. What the adapter keeps is the outcome,
        // with any nonzero result folded to 1.
        CostDistributionState state;
        return m_costResult = painter.ComputeCostDistribution(state, bars, end, index, nullptr) != 0 ? 1 : 0;
    }
    int GetBottomMargin() const override { return painter.m_marginBottom; }
    // The default text font (kinds without a font of their own), the painter's to keep.
    HFONT GetTextFont() const override { return const_cast<CFigurePainter&>(painter).GetFont(0); }
    uint32_t GetFlags() const override { return painter.m_flags; }
    void SetFlags(uint32_t flags) override { painter.m_flags = flags; }
    void SetScale(double min, double max, double step, double reference, int divisor, int decimals,
                  int extra) override
    {
        // The port's base and the painter both get the values, as in SetWorld and SetGrid; telling
        // only one of them would let the two work from different scales.
        FigurePainterPort::SetScale(min, max, step, reference, divisor, decimals, extra);
        painter.SetScale(min, max, step, reference, divisor, decimals, extra);
    }
    void SetWorld(double xMin, double yMin, double xMax, double yMax) override
    {
        FigurePainterPort::SetWorld(xMin, yMin, xMax, yMax);
        painter.SetWorldRect(xMin, yMin, xMax, yMax);
    }
    // The base takes the counts as given, the painter at least 1 of each. A minute figure's label
    // step is its slot intervals divided by the columns: 241 slots in 4 columns give (241 - 1) / 4
    // = 60. More columns than intervals would give 0, so the step is held at 1 or more, and a
    // figure with a single slot sets no step at all.
    void SetGrid(const RECT& plot, int columns, int rows, int firstBar) override
    {
        FigurePainterPort::SetGrid(plot, columns, rows, firstBar);
        painter.SetXUnits(std::max(1, columns));
        painter.SetYUnits(std::max(1, rows));
        // A minute figure's time axis labels its columns with the slots they start at.
        if (m_figure != nullptr && (m_figure->figureStyle & kFigureMinute) != 0 && m_figure->barCount > 1)
            painter.SetSecondaryScale(-1, -1, -1, std::max(firstBar, 0), std::max(1, (m_figure->barCount - 1) / std::max(1, columns)),
                                      -1, -1);
    }
    // DrawGrid and DrawFrame ignore the context they are passed, so the painter has to have
    // received it here first. A null context skips both the begin and the end, which keeps the
    // pair matched.
    void BeginPaint(CDC* dc) override
    {
        if (dc != nullptr)
            painter.BeginPaint(dc);
    }
    void EndPaint(CDC* dc) override
    {
        if (dc != nullptr)
            painter.EndPaint(dc);
    }
    void SetAxisTextItem(int16_t item) override
    {
        FigurePainterPort::SetAxisTextItem(item);
        // An id without a colour item leaves the painter's entry as it was.
        if (const ColorItem* colour = GetPublicData()->FindColorItem(item))
            painter.m_colours[5] = colour;
    }
    // Inside the figure's paint pass.
    void DrawGrid(CDC*) override { painter.DrawGrid(); }
    void DrawFrame(CDC*) override { painter.DrawFrame(); }
    // The colours are looked up again at each call, so a changed setting shows at the next paint;
    // the flags keep the default of PriceBarColours.
    void DrawBars(CDC* dc, const BarRecord* bars, int first, int count, const float* xs, float body) override
    {
        PriceBarColours colours;
        colours.riseLine = Member(kKLineRiseId, RGB(255, 60, 60));
        colours.fallLine = Member(kKLineFallId, RGB(0, 230, 230));
        colours.riseFill = Member(kKLineRiseFillId, RGB(0, 0, 0));
        colours.fallFill = Member(kKLineFallFillId, RGB(0, 230, 230));
        DrawPriceBars(dc, bars, first, count, xs, body, colours);
    }
    // The candles through the figure painter, in the bar style of the figure's series.
    void DrawPriceBars(CDC* dc, const BarRecord* bars, int first, int count, const float* xs, float body,
                       const PriceBarColours& colours) override
    {
        if (dc == nullptr || bars == nullptr || xs == nullptr || count <= 0)
            return;
        // Ties the painter to this context for the rest of the method; the scope object ends it on
        // leaving.
        CFigurePainter::DrawScope scope(painter, dc);
        const std::vector<ChartXPosition> positions = Positions(xs, count);
        // Local items whose addresses go to DrawCandles, in the order rise line, fall line, rise
        // fill, fall fill.
        ColorItem items[4]{};
        const COLORREF colourOf[4] = {colours.riseLine, colours.fallLine, colours.riseFill, colours.fallFill};
        for (int i = 0; i < 4; ++i) {
            items[i].color = colourOf[i];
            items[i].penWidth = 1;
        }
        CandleRequest request;
        request.flags = colours.flags;
        // A style of 0 or less means plain candles.
        request.style = m_barStyle > 0 ? m_barStyle : kBarCandle;
        int barCount = 0;
        // Leaves barCount at 0 when the owner is not a K-line figure or has no bars. The larger of
        // the two counts is then passed on, so with first 10 and count 5 the painter is told of 15
        // bars, enough to cover the range it draws.
        GetFigureBars(&barCount);
        painter.DrawCandles(request, positions.data(), count, bars, std::max(barCount, first + count), first, count,
                            static_cast<int>(body), &items[0], &items[1], &items[2], &items[3]);
    }
    // The bar slot under the point: -1 for none; a hit selects the candles unless flags hold 0x4000.
    int HitTestBars(int, int x, int y, const float* xs, int count, float body, uint32_t flags) override
    {
        // The positions are numbered by slot but the painter is given the bar range and answers
        // with a bar. Subtracting the first visible bar turns that back into a slot: with 200
        // first, a hit on bar 207 returns 7. Owners other than K-line figures have no candles to
        // hit.
        auto* figure = dynamic_cast<CDrawTechKLine*>(m_figure);
        if (figure == nullptr || figure->bars == nullptr || xs == nullptr || count <= 0)
            return -1;
        const std::vector<ChartXPosition> positions = Positions(xs, count);
        const int first = figure->firstVisible;
        const int hit = painter.HitCandles(flags, POINT{x, y}, positions.data(), count, figure->bars,
                                           figure->barCount, first, first + count, static_cast<int>(body),
                                           kSelectedCandles);
        return hit >= 0 ? hit - first : -1;
    }
    int GetSelectedSeries() const override { return painter.m_selectedId; }
    // The id is narrowed to 16 bits; the line numbers from 1 and the candles' 241 fit easily.
    void SetSelectedSeries(int id) override { painter.m_selectedId = static_cast<int16_t>(id); }
    void SetBarStyle(int style) { m_barStyle = style; }
    const BarRecord* GetFigureBars(int* count) override
    {
        // The count is written without a test, so the pointer must be valid. Callers can rely on a
        // null result whenever the count is not positive, even if the figure has a bar array.
        auto* figure = dynamic_cast<CDrawTechKLine*>(m_figure);
        *count = figure != nullptr && figure->bars != nullptr ? figure->barCount : 0;
        return *count > 0 ? figure->bars : nullptr;
    }
    // The figures of the owner's scale group, as its pane keeps them.
    std::vector<CDrawTechKLine*> GroupFigures() const override
    {
        // The way leads from the figure over its data set to the pane; if any link is missing the
        // group is empty.
        const auto* figure = dynamic_cast<const CDrawTechKLine*>(m_figure);
        FigureHostPane* pane = figure != nullptr && figure->dataSet != nullptr ? figure->dataSet->GetHostPane() : nullptr;
        return pane != nullptr ? pane->GetFigureGroup(figure) : std::vector<CDrawTechKLine*>{};
    }
    void SetTitleStart(int x) override
    {
        FigurePainterPort::SetTitleStart(x);
        painter.m_titleStart = x;
    }

    // Public because the series adapter hands its address to the series in GetFigurePainter.
    CFigurePainter painter;

private:
    CZqMinuteFigure* m_figure;
    // Set by the series' DrawCandles just before the figure draws its bars, and kept until the
    // next change.
    int m_barStyle = kBarCandle;
};

// A figure's indicator series, and the figure as the series sees it.
class ChartFigureSeries : public FigureSeriesPort, public TechAnalysisFigure {
public:
    // Takes over the series and deletes it at its own end, while the figure is only borrowed.
    // Neither may be null, since they are used without a test.
    ChartFigureSeries(CTechAnalysisObj* series, CDrawTechKLine* figure) : m_series(series), m_figure(figure)
    {
        m_series->SetOwner(this);
    }

    // --- the port
    CString GetName() const override { return m_series->m_formulaRef.name; }
    int GetFormulaType() const override { return m_series->m_formulaType; }
    CExpression* GetFormula() const override { return m_series->GetFormula(); }
    int BindFormula(LPCSTR name, int type) override { return m_series->SetFormula(name, type); }
    int BindExpression(CExpression* formula) override { return m_series->SetFormulaFromExpression(formula); }
    void Evaluate(int first, int end) override { m_series->CalcRange(this, first, end, 1); }
    double GetMin() const override { return m_series->m_min; }
    double GetMax() const override { return m_series->m_max; }
    int Recalculate(int first, int count) override
    {
        // The formula reads its bars from the source, so the source has to match the figure before
        // anything is calculated. The status word is needed for the call but not passed on; only
        // the return value is.
        SyncSource();
        int status = 0;
        return m_series->Evaluate(GetBars(), std::max(0, first), count, &status, this);
    }
    void Resize(int count) override { m_series->SetDataCount(count); }
    int GetSize() const override { return m_series->m_dataCount; }
    bool IsBarSeries() const override { return m_series->IsPriceSeries() != 0; }
    // Of the bound formula's numeric parameters.
    int GetLargestParameterBelow(int limit) const override
    {
        // The limit itself is excluded: parameters 12, 26 and 9 with a limit of 26 give 12. The
        // result stays 0 when there is no formula or no positive parameter below the limit, and a
        // fraction is cut off, 12.5 counting as 12.
        int best = 0;
        CExpression* formula = m_series->GetFormula();
        CExpressionMap* params = formula != nullptr ? formula->GetParamMap() : nullptr;
        for (int i = 0; params != nullptr && i < params->GetOrderCount(); ++i) {
            auto* value = static_cast<CValue*>(params->GetOrderAt(i));
            if (value == nullptr)
                continue;
            const double v = value->GetNumber(nullptr);
            if (v < limit && v > best)
                best = static_cast<int>(v);
        }
        return best;
    }
    bool IsFilled() const override { return m_series->m_hasData != 0; }
    void SetFilled(bool filled) override { m_series->m_hasData = filled ? 1 : 0; }
    bool IsSelectedMark() const override { return m_series->m_titleSelected != 0; }
    void SetSelectedMark(bool on) override { m_series->m_titleSelected = on ? 1 : 0; }
    int DrawTitle(CDC* dc, int cursor, int, int decimals, int offset) override
    {
        return m_series->DrawTitle(dc, this, cursor, decimals, 0, 0, m_series->m_titleSelected, offset);
    }
    void SetTitle(LPCSTR text) override
    {
        // The flag bit is set together with the text to mark the display name as present; the
        // other bits stay as they are.
        m_series->m_formulaRef.displayName = text;
        m_series->m_formulaRef.typeFlags |= kFormulaRefDisplayName;
    }
    void ResetLineColours() override
    {
        // A line stores the id of the colour item rather than the colour. Lines without an entry
        // for their index keep the style they have.
        for (int i = 0; i < m_series->GetLineCount(); ++i) {
            IndicatorLine* line = m_series->GetLine(i);
            const ColorItem* colour = GetPublicData()->GetIndicatorLineColor(i);
            if (line != nullptr && colour != nullptr)
                line->styleId = colour->id;
        }
    }
    // Returns the stock held before, so that a caller can put it back afterwards. Null clears only
    // the pointer kept here, as there is no key to hand to the source.
    StockEntry* SetCurrentStock(StockEntry* stock) override
    {
        StockEntry* previous = m_stock;
        m_stock = stock;
        if (stock != nullptr)
            m_source.SetStock(&stock->key);
        return previous;
    }

    // --- drawing and the data window
    void Draw(CDC* dc, int first, int count) override
    {
        if (dc == nullptr || count <= 0)
            return;
        // The figure may have been given other bars since the last call, and the series asks for
        // them while it draws.
        SyncSource();
        const RECT plot = m_figure->plotRect;
        m_series->DrawLines(dc, plot, this, first, count);
    }
    bool GetLineColour(COLORREF* colour) const override
    {
        // The separate flag tells a colour that was never set from black, which is 0 as well. On
        // false the caller's variable is untouched.
        if (!m_hasLineColour || colour == nullptr)
            return false;
        *colour = m_lineColour;
        return true;
    }
    void SetLineColour(COLORREF colour) override
    {
        m_lineColour = colour;
        m_hasLineColour = true;
    }
    int GetLineKindCommand() const override { return m_series->IsPriceSeries() != 0 ? m_series->GetStyle() : 0; }
    void SetPeriodName(LPCSTR) override {}
    int GetLineCount() const override { return m_series->GetLineCount(); }
    CString GetLineName(int i) const override
    {
        IndicatorLine* line = m_series->GetLine(i);
        return line != nullptr ? line->name : CString();
    }
    // The value is written even when it is the invalid marker, so a caller must go by the return
    // value and not by what it finds in v. A bar outside the line's elements writes nothing.
    bool GetLineValue(int i, int bar, double* v) const override
    {
        IndicatorLine* line = m_series->GetLine(i);
        if (line == nullptr || line->IsEmpty() || bar < 0 || bar >= line->count)
            return false;
        *v = line->elements[bar].value;
        return *v != kInvalidValue;
    }
    int GetLineAt(POINT, int, int, int, int) const override { return GetLineCount() > 0 ? 0 : -1; }
    // Parted by tabs like the values of GetExportValues, so that titles and values fall into the
    // same columns.
    CString GetExportTitles() const override { return m_series->GetLineNamesText("\t"); }
    CString GetExportValues(int bar) const override { return m_series->GetValuesText(bar, "\t"); }
    void CopyFormulaRefFrom(const FigureSeriesPort& other) override
    {
        // Only a series of this same class can be copied from, and copying from itself is skipped.
        // The reference, type and parameters are taken over, but no formula is bound and nothing
        // is calculated here.
        const auto* from = dynamic_cast<const ChartFigureSeries*>(&other);
        if (from == nullptr || from == this)
            return;
        const CTechAnalysisObj& source = *from->m_series;
        m_series->m_formulaRef.name = source.m_formulaRef.name;
        m_series->m_formulaRef.displayName = source.m_formulaRef.displayName;
        m_series->m_formulaRef.paramText = source.m_formulaRef.paramText;
        m_series->m_formulaRef.typeFlags = source.m_formulaRef.typeFlags;
        m_series->m_formulaType = source.m_formulaType;
        m_series->m_paramCount = source.m_paramCount;
        m_series->m_params = source.m_params;
    }

    // --- the figure as the series sees it
    CFigurePainter* GetFigurePainter() override
    {
        // The series has no painter of its own and borrows the one of its figure. The cast gives
        // null for a missing painter or one of another class, so callers test the result.
        auto* port = dynamic_cast<ChartFigurePainter*>(m_figure->GetPainter());
        return port != nullptr ? &port->painter : nullptr;
    }
    CTechAnalysisObj* GetSeries() override { return m_series.get(); }
    CZqDataSource* GetDataSource() override { return &m_source; }
    // Reports 0 whenever the bar pointer is null, whatever count the figure still holds.
    int GetBarCount() override { return m_figure->bars != nullptr ? m_figure->barCount : 0; }
    const uint8_t* GetBars() override { return reinterpret_cast<const uint8_t*>(m_figure->bars); }
    int GetFirstVisibleBar() override { return m_figure->firstVisible; }
    int GetVisibleCount() override { return m_figure->visibleCount; }
    int GetVisibleEnd() override { return m_figure->VisibleEnd(); }
    uint32_t GetDisplayUnitWord() override { return 0; }
    // Answered from the first visible bar; no cursor position takes part.
    double GetCursorBarValue() override { return m_figure->GetFirstVisibleOpen(); }
    int GetPriceUnit() override { return m_figure->priceDivisor; }
    std::vector<TechAnalysisFigure*> GetScaleGroup() override { return {}; }
    // Prices in the figure's own units: its scale is in price units.
    double GetHighestPrice(int start, int end) override
    {
        // Starting from the marker means that a range without valid bars returns kNoMaximum
        // itself, which a caller must tell from a price. GetLowestPrice does the same with
        // kNoMinimum.
        double r = kNoMaximum;
        ForValidBars(start, end, [&r](const BarRecord& b, int) { r = std::max<double>(r, b.high); });
        return r;
    }
    double GetLowestPrice(int start, int end) override
    {
        double r = kNoMinimum;
        ForValidBars(start, end, [&r](const BarRecord& b, int) { r = std::min<double>(r, b.low); });
        return r;
    }
    int FindExtremeBars(int start, int end, BarMark* highest, BarMark* lowest) override
    {
        // A mark with a negative bar is still empty and takes the first valid bar. Later bars must
        // be strictly beyond it, so of equal extremes the earliest stays: highs of 10, 12 and 12
        // at bars 3 to 5 mark bar 4. Marks already filled on entry are continued, not reset.
        ForValidBars(start, end, [&](const BarRecord& b, int i) {
            if (highest->bar < 0 || b.high > highest->value)
                *highest = BarMark{i, static_cast<double>(b.high)};
            if (lowest->bar < 0 || b.low < lowest->value)
                *lowest = BarMark{i, static_cast<double>(b.low)};
        });
        return 1;
    }
    // A line of the series through the figure painter, in the figure's bar slots.
    int DrawSeriesLine(uint32_t flags, CDC* dc, const RECT&, const ColorItem& style, const CalcValue* first, double,
                       double, int start, int count, int, int16_t*, IndicatorLine* line) override
    {
        CFigurePainter* painter = GetFigurePainter();
        if (dc == nullptr || first == nullptr || painter == nullptr || count <= 0 || start < 0)
            return 0;
        CFigurePainter::DrawScope scope(*painter, dc);
        const std::vector<ChartXPosition> positions = SlotPositions(start, count);
        const ColorItem rise = MemberItem(kKLineRiseId, RGB(255, 60, 60));
        const ColorItem fall = MemberItem(kKLineFallId, RGB(0, 230, 230));
        const ColorItem riseFill = MemberItem(kKLineRiseFillId, RGB(0, 0, 0));
        const ColorItem fallFill = MemberItem(kKLineFallFillId, RGB(0, 230, 230));
        // Holds only addresses, so the style and the four items above must live until DrawSeries
        // returns.
        SeriesPens pens{&style, &rise, &fall, &riseFill, &fallFill};
        // When the line holds the full range, the painter gets the whole array and the start
        // within it; otherwise only the count elements at first, numbered from 0. For bars 400 to
        // 479 a line of 500 elements is passed whole with start 400, while one of 450 falls short
        // of 480 and is passed as 80 elements with start 0.
        const bool whole = line != nullptr && line->elements != nullptr && line->count >= start + count;
        painter->DrawSeries(flags, positions.data(), 0, count, whole ? line->elements : first,
                            whole ? line->count : count, whole ? start : 0, count, m_figure->bodyWidth, pens,
                            SeriesIdOf(line), nullptr, line);
        return 1;
    }
    // The element under the point, which selects the line; -1 for none.
    int HitTestSeriesLine(int x, int y, uint32_t flags, const CalcValue* first, double, double, int, int count, int,
                          int16_t*, IndicatorLine* line) override
    {
        CFigurePainter* painter = GetFigurePainter();
        if (painter == nullptr || first == nullptr || line == nullptr || line->elements == nullptr || count <= 0 ||
            first < line->elements || first >= line->elements + line->count)
            return -1;
        // The start is derived from where first lies in the line's elements, not from the
        // argument, which is why a pointer outside them is turned away above. A pointer 40
        // elements in gives bar 40.
        const int start = static_cast<int>(first - line->elements);
        const std::vector<ChartXPosition> positions = SlotPositions(start, count);
        return painter->HitSeries(flags, POINT{x, y}, positions.data(), count, line->elements, line->count, start,
                                  start + count, m_figure->bars, m_figure->bars != nullptr ? m_figure->barCount : 0,
                                  m_figure->bodyWidth, SeriesIdOf(line), nullptr);
    }
    int DrawCandles(CDC* dc, const RECT&, int start, int count, int style) override
    {
        if (dc == nullptr || m_figure->bars == nullptr)
            return 0;
        // The style has to reach the painter before the figure draws, because the call to the
        // figure does not carry it. The figure takes an end instead of a count: start 100 and
        // count 50 become 100 and 150.
        if (auto* port = dynamic_cast<ChartFigurePainter*>(m_figure->GetPainter()))
            port->SetBarStyle(style > 0 ? style : kBarCandle);
        m_figure->DrawPriceBars(dc, start, start + count, 0);
        return 1;
    }
    int HitTestCandles(int x, int y, int start, int) override
    {
        // The figure answers with a slot, and adding the first visible bar makes it a bar number
        // again: slot 7 with bar 200 first is bar 207.
        const int slot = m_figure->HitTestBars(0, x, y, start, 0, 0);
        return slot >= 0 ? m_figure->firstVisible + slot : -1;
    }
    // A click selects the candles or the line under it; -1 when it hits nothing.
    int SelectAt(POINT pt, int first, int count) override
    {
        SyncSource();
        // Any negative result of the series is evened out to -1 before the narrowing to int.
        const INT_PTR hit = m_series->HitTest(this, pt.x, pt.y, first, count, 0, 0);
        return hit >= 0 ? static_cast<int>(hit) : -1;
    }
    bool SkipsCandleTest() override { return false; }

private:
    // The x positions of the figure's slots for bars [start, start + count); bars without a
    // slot get the invalid marker.
    std::vector<ChartXPosition> SlotPositions(int start, int count) const
    {
        // The count must not be negative here; both callers return early for 0 or less.
        std::vector<ChartXPosition> out(static_cast<size_t>(count));
        // The last entry of barSlots is not used as a slot: 81 entries give slots 0 to 79. An
        // empty list gives -1, so that no bar finds a slot.
        const int slots = static_cast<int>(m_figure->barSlots.size()) - 1;
        for (int k = 0; k < count; ++k) {
            // Bars before the visible range come out negative: with bar 200 first and start 195,
            // the first five positions get the marker and the sixth is slot 0.
            const int slot = start + k - m_figure->firstVisible;
            out[static_cast<size_t>(k)] = ChartXPosition{
                slot >= 0 && slot < slots ? m_figure->barSlots[static_cast<size_t>(slot)].x
                                          : static_cast<float>(kChartInvalidHigh),
                k};
        }
        return out;
    }
    // A line's id among the series' lines, from 1; the candles are 241.
    int SeriesIdOf(const IndicatorLine* line) const
    {
        // Counting from 1 leaves 0 for a null line or one that is not in this series.
        for (int i = 0; line != nullptr && i < m_series->GetLineCount(); ++i)
            if (m_series->GetLine(i) == line)
                return i + 1;
        return 0;
    }
    template <class F>
    void ForValidBars(int start, int end, F f) const
    {
        const BarRecord* bars = m_figure->bars;
        if (bars == nullptr)
            return;
        // The range is cut to the bars that exist, so -3 to 500 over 240 bars visits 0 to 239.
        // Bars dated with the largest or smallest 32-bit value are passed over, which keeps them
        // out of the highs and lows.
        end = std::min(end, m_figure->barCount);
        for (int i = std::max(0, start); i < end; ++i)
            if (bars[i].date != static_cast<int32_t>(0x7FFFFFFF) && bars[i].date != static_cast<int32_t>(0x80000000))
                f(bars[i], i);
    }
    // The formulas see the figure's bars in display units of its price divisor.
    void SyncSource()
    {
        // Address and count together stand for the identity of the bars, which spares a reload at
        // each draw. The price divisor and decimals are handed over only along with newly set
        // bars.
        if (m_figure->bars == m_sourceBars && m_figure->barCount == m_sourceCount)
            return;
        m_sourceBars = m_figure->bars;
        m_sourceCount = m_figure->barCount;
        m_source.SetBars(m_sourceBars, m_sourceBars != nullptr ? m_sourceCount : 0, 1, 1, 0,
                         m_figure->priceDivisor, static_cast<int16_t>(m_figure->priceDecimals), 0, false);
    }

    std::unique_ptr<CTechAnalysisObj> m_series;
    CDrawTechKLine* m_figure;
    CZqDataSource m_source;
    const BarRecord* m_sourceBars = nullptr;
    // No real count is -1, so the first SyncSource gets past its comparison even for a figure
    // without bars.
    int m_sourceCount = -1;
    StockEntry* m_stock = nullptr;
    COLORREF m_lineColour = 0;
    bool m_hasLineColour = false;
};

// Defined down here because the cast needs the complete series class. The mark comes from the
// figure's own series; a figure of another kind, a missing series or a missing mark gives -1.
int ChartFigurePainter::GetExtremeBar(bool lowest)
{
    auto* figure = dynamic_cast<CDrawTechKLine*>(m_figure);
    auto* series = figure != nullptr ? dynamic_cast<ChartFigureSeries*>(figure->series) : nullptr;
    CTechAnalysisObj* own = series != nullptr ? series->GetSeries() : nullptr;
    BarMark* mark = own == nullptr ? nullptr : lowest ? own->GetLowestBar() : own->GetHighestBar();
    return mark != nullptr ? mark->bar : -1;
}

// Keeps no record of what it makes: the new painter or series belongs to whoever asked for it.
class PaintingServices : public FigureServices {
public:
    FigurePainterPort* CreatePainter(CZqMinuteFigure* owner) override { return new ChartFigurePainter(owner); }
    FigureSeriesPort* CreateSeries(LPCSTR name, bool kindOnly, CDrawTechKLine* owner) override
    {
        if (owner == nullptr)
            return nullptr;
        // A null name is passed as an empty one. The adapter is made only for a series that
        // exists, because its constructor uses the pointer at once, and it then owns that series.
        CTechAnalysisObj* series = CreateTechAnalysisObj(name != nullptr ? name : "", kindOnly);
        return series != nullptr ? new ChartFigureSeries(series, owner) : nullptr;
    }
};

}  // namespace

FigureServices* ChartFigureServices()
{
    // Made at the first call and kept until the program ends, so the pointer given to
    // SetFigureServices stays valid.
    static PaintingServices services;
    return &services;
}

void InstallChartFigureServices()
{
    SetFigureServices(ChartFigureServices());
}
