// What a bar-plotting figure uses of its value-scale painter, of the indicator series bound to
// it and of its host pane's data set. The painter and the series sit above the figures and are
// set through FigureServices; the panes implement the data set and host pane.
#pragma once
#include <windows.h>
#include <cstdint>
#include <vector>
#include "platform/classlib/String.h"

class CDC;
class CExpression;
class CZqMinuteFigure;
class CDrawTechKLine;
class StockEntry;
struct BarRecord;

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

    // Minute figures: the grid and the frame with the axis texts around the scale set, and the
    // colour item of the axis texts.
    virtual void DrawGridFrame(CDC*) {}
    virtual void SetAxisTextItem(int16_t item) { m_axisTextItem = item; }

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
};

class FigureHostPane;

// The host pane's data set of one security as the figure reads it.
class FigureDataSet {
public:
    virtual ~FigureDataSet() = default;
    virtual int GetBarCount() const = 0;
    virtual BarRecord* GetBars() const = 0;
    virtual FigureHostPane* GetHostPane() const = 0;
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
