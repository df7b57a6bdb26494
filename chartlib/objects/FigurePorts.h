// What a bar-plotting figure uses of its value-scale painter, of the indicator series bound to
// it and of its host pane's data set. The painter and the series sit above the figures and are
// set through FigureServices; the panes implement the data set and host pane.
#pragma once
#include <windows.h>
#include <cstdint>
#include <vector>
#include "platform/classlib/String.h"
#include "shared/market/StockKey.h"

class CDC;
class CExpression;
class CZqMinuteFigure;
class CDrawTechKLine;
class StockEntry;
struct BarRecord;

// The four colours of the price bars, and the painter's bar flags (0x2000 overlay form,
// 0x80000000 in a snapshot).
struct PriceBarColours {
    COLORREF riseLine = 0, fallLine = 0, riseFill = 0, fallFill = 0;
    uint32_t flags = 0;
    const uint8_t* rising = nullptr;  // per bar drawn: 1 rising
};

// A mark item of a bar: kind 1 ex-rights record, 2 screening hint, 3 information title.
struct BarMarkItem {
    int kind = 0;
    std::vector<uint8_t> record;
    CString text;
};

// The painter's axis flags the layout sets and clears.
constexpr uint32_t kPainterAxisMask = 0x50050;
constexpr uint32_t kPainterAxisRight = 0x40040;
constexpr uint32_t kPainterAxisLeft = 0x10010;

// The value-scale painter of one figure. The base keeps the geometry and scale state and
// draws nothing, which is also what a figure without painting services gets.
class FigurePainterPort {
public:
    virtual ~FigurePainterPort() = default;

    // Margins and plot: the plot is the figure rectangle less the margins the painter
    // measures for the figure style (dc may be null: the stored measures are used).
    virtual RECT MeasurePlot(const RECT& figure, CDC* dc, uint32_t figureStyle);
    virtual RECT GetPlotRect() const { return m_plot; }
    virtual int GetBottomMargin() const { return m_margins.bottom; }
    // The height of the title row; a figure without bar series takes its row height from it.
    virtual int GetTitleRowHeight() const { return m_titleRowHeight; }
    // The default text font of drawn lines and labels; NULL keeps the context's font.
    virtual HFONT GetTextFont() const { return NULL; }

    virtual uint32_t GetFlags() const { return m_flags; }
    virtual void SetFlags(uint32_t flags) { m_flags = flags; }

    virtual void SetScale(double min, double max, double step, double reference, int divisor, int decimals,
                          int extra);
    // The first scale: world coordinates over the plot.
    virtual void SetWorld(double xMin, double yMin, double xMax, double yMax);
    virtual void ClearCursorMarks() { m_cursorMarks[0] = m_cursorMarks[1] = -1; }
    // The plot, the grid and the first bar of the horizontal scale after a layout.
    virtual void SetGrid(const RECT& plot, int columns, int rows, int firstBar);

    virtual void BeginPaint(CDC*) {}
    virtual void EndPaint(CDC*) {}
    // The formula title of the figure; the width used.
    virtual int DrawFormulaTitle(CZqMinuteFigure*, CDC*, int) { return 0; }
    // Fills [left, right) of the title row with the title background.
    virtual void FillTitleStrip(CDC*, int, int) {}
    // A registered message other than the formula updates.
    virtual void OnMessage(CDC*, UINT) {}
    // The price bars of the visible range in the bar-slot x positions.
    virtual void DrawBars(CDC*, const BarRecord*, int, int, const float*, float) {}
    // The figures that share this painter's time axis; empty: the owner alone.
    virtual std::vector<CDrawTechKLine*> GroupFigures() const { return {}; }
    // Where the next title of the painter starts (0: the plot's inner left edge).
    virtual void SetTitleStart(int x) { m_titleStart = x; }
    int m_titleStart = 0;

    // Minute figures: the grid and the frame with the axis texts around the scale set, and the
    // colour item of the axis texts.
    void DrawGridFrame(CDC* dc)
    {
        if (dc == nullptr)
            return;
        DrawGrid(dc);
        DrawFrame(dc);
    }
    virtual void SetAxisTextItem(int16_t item) { m_axisTextItem = item; }
    // --- drawing of the K-line figure
    // The price bars in the four colours; the base draws plain candles in the slot x positions
    // on its value scale.
    virtual void DrawPriceBars(CDC* dc, const BarRecord* bars, int first, int count, const float* xs, float body,
                               const PriceBarColours& colours);
    virtual void DrawGrid(CDC*) {}
    virtual void DrawFrame(CDC*) {}
    virtual void DrawAxisTexts(CDC*, uint32_t) {}
    virtual void DrawOverlayPass(CDC*) {}
    // The moving cost distribution of bars [0, cursor] into rect.
    virtual void DrawCostDistribution(CDC*, const BarRecord*, int, int, const RECT&) {}
    // The moving cost distribution of the bar at index over bars [0, end) on the painter's
    // scale: the result flag, 1 when one was computed.
    virtual int ComputeCost(const BarRecord*, int, int) { return m_costResult = 0; }
    void ClearCostResult() { m_costResult = 0; }
    int m_costResult = 0;
    // The line series over the slots: xs of count bars from first.
    virtual void DrawSeriesLines(CDC*, const float*, int, int, float) {}
    // The bar under (x, y) over count slots; -1 none.
    virtual int HitTestBars(int, int x, int, const float* xs, int count, float body, uint32_t)
    {
        for (int i = 0; i < count; ++i)
            if (x >= xs[i] - body / 2 - 1 && x <= xs[i] + body / 2 + 1)
                return i;
        return -1;
    }
    // The id of the series whose selection marks the painter draws (241 the candles, -1 none).
    virtual int GetSelectedSeries() const { return -1; }
    virtual void SetSelectedSeries(int) {}
    // The second scale (of the replay).
    virtual void SetSecondScale(double a, double b, double c, double d)
    {
        m_second[0] = a, m_second[1] = b, m_second[2] = c, m_second[3] = d;
    }
    // The title item under a point: its index (-1 none) and its code.
    virtual int HitTestTitleItem(POINT, int* code)
    {
        *code = 0;
        return -1;
    }
    // A click on the title values; 1 when taken.
    virtual int OnTitleValueClick(POINT) { return 0; }
    // The scale type (4 ratio, 5 logarithmic, 7 golden section, 8 equal parts; others plain).
    virtual int GetScaleType() const { return m_scaleType; }
    // -1 without a percent base figure.
    virtual int GetPercentBase() const { return m_percentBase; }
    // The figures of the painter's figure groups that hold figure (the pane's groups).
    virtual std::vector<std::vector<CDrawTechKLine*>> FigureGroupsOf(const CDrawTechKLine*) const { return {}; }
    // The data window is completed in a client context.
    virtual void CompleteDataWindow(CDC*, void*) {}
    int m_scaleType = 0;
    int m_percentBase = -1;
    double m_second[4] = {0, 0, 1, 0};

    // State the base keeps (tests and the default painting read it).
    RECT m_margins{0, 0, 0, 0};
    RECT m_plot{0, 0, 0, 0};
    uint32_t m_flags = 0x50010;
    int m_titleRowHeight = 18;
    double m_min = 0, m_max = 0, m_step = 0, m_reference = 0;
    int m_divisor = 1000, m_decimals = 2, m_extra = 0;
    double m_world[4] = {};
    int m_columns = 0, m_rows = 0, m_firstBar = 0;
    int m_cursorMarks[2] = {-1, -1};
    int16_t m_axisTextItem = -1;
};

// The indicator series bound to a K-line figure.
class FigureSeriesPort {
public:
    virtual ~FigureSeriesPort() = default;

    virtual CString GetName() const = 0;
    virtual int GetFormulaType() const = 0;
    virtual CExpression* GetFormula() const = 0;
    // Binding by name and type, or to a formula object; 0 on failure.
    virtual int BindFormula(LPCSTR name, int type) = 0;
    virtual int BindExpression(CExpression* formula) = 0;

    // Evaluation over [first, end) of the figure's bars: the value range.
    virtual void Evaluate(int first, int end) = 0;
    virtual double GetMin() const = 0;
    virtual double GetMax() const = 0;
    // Recalculation from a bar on: -1 when the figure must repaint.
    virtual int Recalculate(int first, int count) = 0;
    virtual void Resize(int count) = 0;
    virtual int GetSize() const = 0;

    virtual bool IsBarSeries() const = 0;
    // The rows the series asks for; 0 for the figure's own.
    virtual int GetRowCount() const { return 0; }
    virtual int GetExtraRightBars() const { return 0; }
    // The largest numeric parameter below limit of the bound formula; 0 when none.
    virtual int GetLargestParameterBelow(int limit) const = 0;

    virtual bool IsFilled() const = 0;
    virtual void SetFilled(bool filled) = 0;
    virtual bool IsSelectedMark() const = 0;
    virtual void SetSelectedMark(bool on) = 0;

    // The title with the values at the cursor; the right edge.
    virtual int DrawTitle(CDC* dc, int cursor, int divisor, int decimals, int offset) = 0;
    // At most 1280 bytes of text.
    virtual void SetTitle(LPCSTR text) = 0;
    virtual void ResetLineColours() = 0;
    // Makes stock the current security of the series' data source; the previous one.
    virtual StockEntry* SetCurrentStock(StockEntry* stock) = 0;

    // --- drawing and the pointer
    // The line kind command (28724 to 28728) of a bar series; 0 for others.
    virtual int GetLineKindCommand() const { return 0; }
    // The series' click handler: -1 not taken.
    virtual int OnClick(POINT, int, int, int) { return -1; }
    // A click on the series' candles or lines selects what it hits: the bar or element, -1 none.
    virtual int SelectAt(POINT, int, int) { return -1; }
    // A menu command; 0 not taken.
    virtual int OnSeriesCommand(UINT, LPARAM) { return 0; }
    virtual void CopyIntervalData(int, int) {}
    // The formula's flag word test (0x10000000: shown with its lines in the data window).
    virtual bool HasFormulaFlag(uint32_t) const { return false; }
    virtual bool HasSomethingToDraw() const { return true; }
    virtual void Draw(CDC*, int, int) {}
    virtual void PrepareDraw(int, int) {}
    // The line colour of an overlay; false without one.
    virtual bool GetLineColour(COLORREF*) const { return false; }
    // An overlay's series takes the colour of its slot's style.
    virtual void SetLineColour(COLORREF) {}
    virtual void SetPeriodName(LPCSTR) {}
    // The output line under a point (-1 none), the action and file of a click there.
    virtual int GetLineAt(POINT, int, int, int, int) const { return -1; }
    virtual int GetClickAction(POINT) const { return -1; }
    virtual CString GetClickFile(POINT) const { return CString(); }
    virtual int GetLineCount() const { return 0; }
    virtual CString GetLineName(int) const { return CString(); }
    virtual bool IsLineShown(int) const { return true; }
    // The value of a line at a bar; false when it has none.
    virtual bool GetLineValue(int, int, double*) const { return false; }
    virtual bool LineSignalsAt(int line, int bar) const
    {
        double v = 0;
        return GetLineValue(line, bar, &v) && v != 0;
    }
    virtual CString GetFormulaText() const { return CString(); }
    // The export's column titles and the values at a bar, each followed by a tab.
    virtual CString GetExportTitles() const { return CString(); }
    virtual CString GetExportValues(int) const { return CString(); }
    // Whether the series answers a K-line command id (-1: any), as bar series do.
    virtual bool AnswersKLineCommand(int) const { return IsBarSeries(); }
    // The formula reference of another series (name, texts, type and parameters) taken over.
    virtual void CopyFormulaRefFrom(const FigureSeriesPort&) {}
    virtual CString GetFormulaName() const { return GetName(); }
    // The circulating shares of the data source; 0 unknown.
    virtual double GetCirculatingShares() const { return 0; }
    // The name of the last screening run.
    virtual CString GetLastScreeningName() const { return CString(); }

    // Hidden by the user: the figure keeps its title but draws none of its lines or bars.
    bool IsHidden() const { return hidden; }
    void SetHidden(bool on) { hidden = on; }

private:
    bool hidden = false;
};

class FigureHostPane;

// The host pane's data set of one security as the figure reads it.
class FigureDataSet {
public:
    virtual ~FigureDataSet() = default;
    virtual int GetBarCount() const = 0;
    virtual BarRecord* GetBars() const = 0;
    virtual FigureHostPane* GetHostPane() const = 0;
    // The mark items of a bar's attachment id (offset 36); empty when none.
    virtual std::vector<BarMarkItem> GetMarkItems(uint32_t) const { return {}; }
    // The security, its market word and its price format.
    virtual StockKey GetStockKey() const
    {
        StockKey k{};
        return k;
    }
};

// What the figure asks of the pane that hosts its data set.
class FigureHostPane {
public:
    virtual ~FigureHostPane() = default;
    // The pane's period type (1 to 5 minute periods, 6 to 9 day and longer).
    virtual int GetPeriodType() const = 0;
    virtual CString GetPeriodName() const = 0;
    // 1 in the analysis mode (wide zoom table).
    virtual uint8_t GetModeByte() const = 0;
    virtual RECT GetPeriodLabelRect() const = 0;
    virtual uint8_t GetInvertedRate() const = 0;
    virtual int GetMemoCount() const = 0;
    virtual CString GetMemoEntry(int index) const = 0;
    virtual double GetLowestPercent() const = 0;
    virtual double GetHighestPercent() const = 0;
    // The first date of the period after date.
    virtual uint32_t GetNextPeriodBoundary(uint32_t date) const = 0;
    // Minute charts: bars per time division (0: no columns) and the grid type.
    virtual int GetBarsPerDivision() const = 0;
    virtual int GetGridType() const = 0;
    virtual void DeleteFigure(CDrawTechKLine* figure) = 0;
    // Memo entries carry their date; 0 when the pane keeps none.
    virtual uint32_t GetMemoDate(int) const { return 0; }
    // The cost-distribution page's rectangle (empty when not shown) and its figure (id 40008).
    virtual RECT GetCostPageRect() const { return RECT{}; }
    virtual CDrawTechKLine* GetCostFigure() const { return nullptr; }
    // The pane's main K-line figure (child id 0x20000), or null.
    virtual CDrawTechKLine* GetMainFigure() const { return nullptr; }
    // The figures of the scale group that holds figure, its leader first; empty: none.
    virtual std::vector<CDrawTechKLine*> GetFigureGroup(const CDrawTechKLine*) const { return {}; }
};

// The makers of painters and series, set by the painting library.
class FigureServices {
public:
    virtual ~FigureServices() = default;
    virtual FigurePainterPort* CreatePainter(CZqMinuteFigure* owner) = 0;
    // A series by line-kind name or, with kindOnly false, a plain series; null when none.
    virtual FigureSeriesPort* CreateSeries(LPCSTR name, bool kindOnly, CDrawTechKLine* owner) = 0;
};

// Null: figures get the geometry-only painter and no series.
void SetFigureServices(FigureServices* services);
FigureServices* GetFigureServices();
