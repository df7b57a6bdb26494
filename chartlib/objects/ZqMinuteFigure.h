// CZqMinuteFigure: the base of every figure that plots a series against bars. It owns the
// geometry (plot rectangle, rows, columns, bar slots), the value scale with the conversions
// between pixels and (bar, value), its painter, the formula it shows, the mouse loop for zoom
// rectangles and interval selection, and the lines the user draws on it.
#pragma once
#include <windows.h>
#include <cstdint>
#include <memory>
#include <vector>
#include "chartlib/objects/FigurePorts.h"
#include "chartlib/objects/ZqDrawObj.h"
#include "chartlib/settings/FormulaRef.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/PtrList.h"

struct BarRecord;
struct CalcValue;

// FigureStyle bits.
constexpr uint16_t kFigureMinute = 0x0001;
constexpr uint16_t kFigureKLine = 0x0002;
constexpr uint16_t kFigureCost = 0x0004;
constexpr uint16_t kFigureInverted = 0x0008;
constexpr uint16_t kFigureKeepAxis = 0x2000;

// Pane styles of the interval selection.
constexpr uint32_t kPaneIntervalMode = 0x8000;
constexpr uint32_t kPaneIntervalMoved = 0x10000;
constexpr uint32_t kPaneIntervalDragging = 0x20000;

// Selection kinds handed to OnDrag and OnSelection.
enum FigureSelectionKind : uint8_t {
    kSelectNone = 0,
    kSelectIntervalStart = 5,
    kSelectIntervalEnd = 6,
    kSelectIntervalFollow = 9,
    kSelectIntervalMove = 10,
    kSelectInterval = 12,
    kSelectZoomRect = 13,
    kSelectDragFirst = 17,
    kSelectDragSecond = 18,
};

// The selection record.
struct FigureSelection {
    uint8_t kind = 0;
    float value = 0;
    float index = 0;
    uint8_t* item = nullptr;  // 13 bytes, owned
};

// A point in data coordinates.
struct ChartAnchor {
    double bar = 0;
    double value = 0;
};

// One bar slot: its x and bar index (relative to the first visible bar).
struct BarSlot {
    float x = 0;
    int32_t index = 0;
};

// The two texts of the data window for a point.
struct DataWindowTexts {
    CString first;
    CString second;
    CString date;  // the K-line figure's date text
};

// A double as a device coordinate: clamped to the range GDI takes; false for NaN.
bool ToDeviceCoordinate(double value, int* out);
constexpr int kGdiCoordinateLimit = 134217727;

// A client device context of a window for the time it lives; Get() is null without one.
class WindowClientDC {
public:
    explicit WindowClientDC(HWND window);
    ~WindowClientDC();
    WindowClientDC(const WindowClientDC&) = delete;
    WindowClientDC& operator=(const WindowClientDC&) = delete;
    CDC* Get() { return m_window != NULL ? &m_dc : nullptr; }

private:
    HWND m_window;
    CDC m_dc;
};

class CZqMinuteFigure : public CZqDrawObj {
    DECLARE_DYNCREATE(CZqMinuteFigure)
public:
    CZqMinuteFigure();
    CZqMinuteFigure(const RECT& rect, const RECT& margins);
    ~CZqMinuteFigure() override;

    // --- overrides
    int SetBounds(const RECT* rect, CZqView* pHost) override;
    int GetDragLimits(RECT* out, int x, int y) override;
    void Draw(CDC* pDC, const CRect& clip) override;
    // record: a DataWindowTexts.
    int GetDataWindowText(void* record, int a, int b) override;

    // --- the drawn lines (CFigureLines)
    void Serialize(CArchive& ar) override;
    int HitTestHandles(int x, int y, CZqView* pHost, int click, int extra) override;
    int OnKeyDown(UINT key, UINT b, UINT c, CZqView* pHost) override;
    HCURSOR GetHandleCursor(int code) const override;
    void MoveHandleTo(int code, int x, int y, CZqView* pHost) override;
    void AfterHitTest(int code, CZqView* pHost) override;
    int OnPaneCommand(int, int code, int force) override;

    // --- added entries
    virtual int PlaceInPane(const RECT& rect, CZqView* pHost, int mode);
    virtual void SetBarCount(int n);
    virtual void SetRowHeight(int h);
    virtual void SetRows(int n, int fixed);
    virtual double GetBarX(int i) const;
    virtual int GetColumnX(int i) const;
    virtual void DrawLines(CDC* pDC, const CRect& clip);
    virtual ChartAnchor PointToAnchor(int x, int y);
    virtual POINT AnchorToPoint(double bar, double value);
    virtual int PointToBar(int x, int y, int exact);
    virtual void Layout() {}
    virtual RECT IndexRangeRect(int a, int b);
    virtual void SetTitleFromName(LPCSTR text);
    virtual int TrackDrag(int mode, int x, int y, FigureSelection* record);
    virtual int OnSelection(int, int, int, int, int) { return 0; }
    virtual int OnZoomRequest(const FigureSelection*) { return 0; }
    virtual void SetFormulaName(LPCSTR text) { formula.name = text; }
    virtual int ShowsFormulaTitle() const;
    virtual void GetPlotRect(RECT* out) const;
    virtual int SetScaleFromDrag(int) { return 0; }
    virtual int OnDrag(int, int, int, int, int, FigureSelection*) { return 0; }
    virtual int FindSlotAtX(const BarSlot* slots, float unit, int* x);
    virtual int Hook2(void*, void*) { return 0; }
    virtual void* GetSeries() const { return nullptr; }

    // --- helpers for the subclasses
    // step = range / rows with rows; the range is returned unchanged. A range that is not
    // finite or not above 0 gives step 0.
    double StepRule(double range, double* step) const;
    // Field kinds: 1 open, 2 high, 3 low, 4 close, 5 volume, 6 amount.
    static double BarField(const BarRecord& bar, int kind);
    void FieldHighLow(int kind, const BarRecord* bars, int from, int to, int* highIndex, int* lowIndex, double* high,
                      double* low) const;
    void FieldSum(int kind, const BarRecord* bars, int from, int to, double* sum) const;
    static int ExtendRange(const int32_t* values, int from, int to, int max, double* min);
    static int MaxDeviation(const int32_t* values, int from, int to, int base, int start);
    static int MaxDeviationOfBars(const BarRecord* bars, int from, int to, int kind, int base, int start);
    static double ExtendRangeDouble(const CalcValue* values, int from, int to, double max, double* min);
    int HasTitleText(LPCSTR text) const;
    void SetPriceFormat(int scale, int digits, int limit);
    void RectToAnchors(const RECT& rect, ChartAnchor out[2]);
    RECT AnchorsToRect(const ChartAnchor pair[2]);

    FigurePainterPort* GetPainter() const { return painter; }
    // The plot rectangle clamped: a negative right edge empties the horizontal axis, a
    // negative bottom the vertical one.
    static RECT ClampPlot(const RECT& rect);
    int PlotWidth() const { return plotRect.right - plotRect.left; }
    int PlotHeight() const { return plotRect.bottom - plotRect.top; }
    // A scale whose maximum is below its minimum (nothing widened it) is empty.
    bool HasScale() const { return scaleMax >= scaleMin; }

    // Fields, in order.
    CPtrList lines;  // CZqDrawObj* drawn lines, owned
    CZqDrawObj* selectedLine = nullptr;
    int32_t hitHandle = 0;
    double scaleMax = 2147483647.0;
    float spare1 = 0;
    double scaleMin = 2147483647.0;
    float spare2 = 0;
    int32_t rowHeight = 0;
    int32_t rowCount = 0;
    int32_t columnCount = 0;
    int32_t fixedRows = 0;
    int32_t barCount = 0;
    int32_t visibleCount = 0;
    int32_t prevVisibleCount = 0;
    RECT plotRect{};
    std::vector<int32_t> rowPositions;
    std::vector<float> columnPositions;
    std::vector<BarSlot> barSlots;
    int32_t gridType = 0;
    int32_t priceDivisor = 1000;
    int32_t priceDecimals = 2;
    uint16_t figureStyle = 0;
    double valueStep = 0;
    int32_t cursorIndex = -1;
    int32_t lastCursorDrawn = -1;
    CString title;
    uint8_t overlaid = 0;
    int32_t minuteZoomIndex = -1;
    uint8_t flagByte = 0;
    FigurePainterPort* painter = nullptr;  // owned
    int32_t titleWidth = 0;
    FigureSelection selection;
    FormulaRef formula;
    int32_t dragSpan = 0;
    float scaleTop = 0, scaleBottom = 0, dragValue = 0;
    // The row height the rows follow while an even row count stretches rowHeight; 0: rowHeight.
    int32_t evenRowBase = 0;

protected:
    // The x of the even-spacing rule; false without slots or with fewer than two bars.
    bool EvenUnit(double* unit) const;
    int m_slotSearchFrom = 0;
};
