// CDrawTechKLine: one band of a K-line chart, the price bars of a security or the lines of one
// indicator formula. It lays its pane's bars out into slots, keeps the visible range, the zoom
// and the cursor and takes its value scale from the series bound to it. In minute mode it is
// the base of the minute-chart figures: even time slots, no series of its own, no zoom table.
#pragma once
#include <windows.h>
#include <cstdint>
#include <vector>
#include "chartlib/objects/ChartDates.h"
#include "chartlib/objects/ZqMinuteFigure.h"

class CExpression;
class StockEntry;
struct IntervalRecord;

// The unit widths of the zoom levels 0 to 16, normal and in the analysis mode.
extern const float kZoomUnitsNormal[17];
extern const float kZoomUnitsWide[17];
constexpr int kZoomLevels = 17;
constexpr float kFitAllUnit = 0.01f;

// The answer type of pushed bars.
constexpr uint16_t kPushedBarsAnswer = 0x0A01;

// What a pane hands with new bars.
struct BarDelivery {
    uint16_t answerType = 0;
    int32_t count = 0;
    int32_t firstChanged = 0;
    BarRecord* bars = nullptr;
};

// Highest high, lowest low and volume of a bar range.
struct BarRangeStats {
    int32_t highIndex = -1, lowIndex = -1;
    double volume = 0;
    double other1 = -1, other2 = 0;
};

// The body width for a unit width: the wide table's rule or the normal one's, which depends
// on the current body.
float BodyForUnit(float unit, bool wide, float currentBody);

class CDrawTechKLine : public CZqMinuteFigure {
    DECLARE_DYNCREATE(CDrawTechKLine)
public:
    CDrawTechKLine();  // the cost-distribution figure
    // margins: the plot's first margins inside rect, until the painter lays it out.
    CDrawTechKLine(const RECT& rect, CZqView* pHost, LPCSTR indicatorName, int zoomLevel,
                   const CDrawTechKLine* copyFrom, CExpression* formulaObject, const RECT& margins = RECT{0, 0, 0, 0});
    CDrawTechKLine(const RECT& rect, CZqView* pHost, int mode, int zoomLevel);
    ~CDrawTechKLine() override;

    void Init(LPCSTR indicatorName, int zoomLevel, const CDrawTechKLine* copyFrom, CExpression* formulaObject);

    // --- host pane operations
    void SetBarData(const BarDelivery& delivery, CZqView* pHost, int keepTail);
    void SetMinuteData(StockEntry* stock, const BarDelivery& delivery, CZqView* pHost, int mode);
    int SetZoom(int level, CZqView* pHost, const CDrawTechKLine* copyFrom, int slotCount);
    int CheckZoomFits(int level);
    void ScrollTo(CZqView* pHost, int first);
    void SetCursor(int index, CZqView* pHost, CDC* pDC);
    int PageBars(int steps, int reset);
    void ReplaceSeries(FigureSeriesPort* newSeries, CZqView* pHost);
    void RebindFormula(LPCSTR formulaName, CExpression* formulaObject);
    void RecalculateAll(CZqView* pHost);
    int RequestedExtraBars() const;
    // The figures of this figure's scale group, its leader first (from the painter, else from
    // the pane of its data set); empty when it is in none.
    std::vector<CDrawTechKLine*> ScaleGroup() const;
    void DrawTitleValues(CDC* pDC, int offset);
    double GetFirstVisibleOpen() const;
    int GetHighLow(int first, int end, int* low) const;
    void GetRangeStats(int first, int end, double* low, double* high, BarRangeStats* stats) const;
    int FindBarByDate(uint32_t date, int* nearest) const;
    double GetBarXByIndex(int index) const;
    bool GetBarDate(int index, ChartDate* date) const;
    bool IsInAnalysisMode() const;
    int DrawSeriesScaled(CDC* pDC, int rows, const CZqMinuteFigure* unitSource, int external, int count, double max,
                         double min, double base);
    void DrawBars(CDC* pDC);
    void SetSelected(bool on);
    bool IsSelected() const;

    // Formula updates for the registered messages; flag set: the painter takes the message too.
    void OnFormulaNotify(int flag, UINT message, CExpression* formulaObject);

    // --- overrides, in slot order
    int IsChartObject() const override { return 1; }
    int SetBounds(const RECT* rect, CZqView* pHost) override;
    void OnNotify(CZqView* pHost, int message, LPARAM formulaObject) override;
    void AfterHitTest(int code, CZqView* pHost) override;
    void SetBarCount(int count) override;
    double GetBarX(int index) const override;
    POINT AnchorToPoint(double bar, double value) override;
    int PointToBar(int x, int y, int exact) override;
    void Layout() override;
    RECT IndexRangeRect(int a, int b) override;
    int OnZoomRequest(const FigureSelection* request) override;
    int SetTitleText(LPCSTR text);
    int CountBarsBetween(const uint32_t range[2]) const;
    void* GetSeries() const override { return series; }

    // --- new slots, in order (drawing, marks, scrolling and interval statistics answer
    // neutrally here)
    virtual void DrawMarkIcons(CDC* pDC);
    virtual void DrawCostDistribution(CDC* pDC);
    virtual void PlaceSideFigure(const RECT&) {}
    virtual double GetVisibleMin() const;
    virtual double GetVisibleMax() const;
    double InOwnUnits(const CDrawTechKLine& source, double value) const;
    virtual double GetScaleTop() const { return scaleTop; }
    virtual double GetScaleBottom() const { return scaleBottom; }
    virtual void DrawPeriodLines(CDC* pDC);
    // request: the gesture code, or null.
    virtual void OnScrollNotify(CZqView* pHost, int amount, const uint8_t* request);
    virtual int IntervalStatsText(const std::vector<HWND>& controls);
    virtual int IntervalStats(const std::vector<HWND>& controls);
    virtual int FillIntervalRecord(IntervalRecord* record);
    virtual int GetPercentOfFirst(double* high, double* low) const;

    // --- clicks, menus, selection and the data window
    using CZqBase::OnLButtonDown;
    using CZqBase::OnLButtonDblClk;
    using CZqBase::OnMouseMove;
    using CZqBase::OnRButtonDown;
    using CZqBase::OnRButtonUp;
    // 0 not handled, 1 handled, 2 handled by deleting the figure (it is gone on return).
    int HandleAreaClick(int kind, POINT pt, uint8_t* hitCode);
    int OnLButtonDown(int kind, POINT pt, uint8_t* hitCode);
    // A click in the plot selects the candles or the line under it (the painter then marks
    // it) and takes the selection from the figure that held it; the hit, -1 for none.
    int SelectSeriesAt(POINT pt);
    int OnLButtonDblClk(int kind, POINT pt, uint8_t* hitCode);
    int OnMouseMove(int kind, POINT pt, uint8_t* hitCode);
    int OnRButtonDown(int kind, POINT pt, CZqView* pHost, uint8_t* hitCode);
    int OnRButtonUp(int kind, POINT pt, CZqView* pHost, uint8_t* hitCode);
    int OnCommand(UINT id, LPARAM arg) override;
    int OnSelection(int x1, int y1, int x2, int y2, int request) override;
    int GetDataWindowText(void* record, int index, int point) override;
    int GetMarkTip(DataWindowTexts* texts, int index, POINT pt);
    // The click point packed as the data window's point word.
    static int PackPoint(POINT pt) { return static_cast<int>(MAKELONG(pt.x, pt.y)); }
    // The menu of an id with the figure's removals and checks, or null; the caller destroys it.
    HMENU LoadFigureMenu(int menuId);
    POINT scalePoint{};  // the point of the last scale-menu click

    // --- drawing, marks, scrolling and zoom
    void Draw(CDC* pDC, const CRect& clip) override;
    void DrawPriceBars(CDC* pDC, int first, int end, uint32_t flags);
    void DrawSeriesLines(CDC* pDC);
    int HitTestBars(int kind, int x, int y, int first, int extra, uint32_t flags);
    bool IsRisingBar(int index) const;
    void GetValueFactor(double* factor) const { *factor = 1.0; }
    void SetSeriesPeriodName(LPCSTR name);
    // A signal marker's image by its kind byte and flag word.
    static int GetSignalMarkImage(uint8_t kind, const uint16_t* flags);
    int SetScaleFromDrag(int code) override;
    int SetScaleFromRange(double min, double max, int code);
    int OnDrag(int mode, int x1, int y1, int x2, int y2, FigureSelection* request) override;
    int DragZoom(const FigureSelection* request);
    void DrawSnapshot(CDC* pDC, int index, const RECT& rect);
    // Opens the painter's pass with the scale of the visible range (bounds swapped for an
    // inverted axis); needs a painter.
    void OpenScalePass(CDC* pDC);
    // The x of the snapshot's marker line after the last DrawSnapshot.
    int lastSnapshotMarkerX = -1;

    // --- history replay
    void BeginReplay() override;
    void EndReplay() override;
    void ReplayStep(int count) override;
    bool GetReplayBarDate(int index, ChartDate* date) const;
    int FindNearestByDate(int date) const override;
    void DrawReplay(CDC* pDC, UINT clip) override;

    FigureSeriesPort* GetSeriesPort() const { return series; }
    int VisibleEnd() const;
    bool IsMinuteMode() const { return (figureStyle & kFigureMinute) != 0; }

    // Fields, in order.
    BarRecord* bars = nullptr;          // not owned
    FigureSeriesPort* series = nullptr;  // owned
    int32_t firstVisible = 0;
    float unitWidth = 0;
    float bodyWidth = 0;
    int32_t pendingFirst = -1;
    int32_t titleOffset = 0;
    int32_t pageOffset = 0;
    FigureDataSet* dataSet = nullptr;  // not owned
    int32_t clickAction = -1;
    CString clickFile;
    uint8_t outsideDraw = 0;

private:
    explicit CDrawTechKLine(int);  // empty, for restoring by class name
    void TakeScaleFromSeries();
    // step and maximum from the range maximum - minimum; an empty scale gets step 0.
    void ApplyStepRule();
    bool PaneHas(CZqView* pHost, uint32_t bits) const;
    void LayoutMinute();
    void LayoutSlots();
    // The plot from the painter's margins, measured in the window's client context (none: the
    // stored measures).
    void MeasurePlot(HWND window);
    int m_titleEnd = 0;
};

// A figure going away gives up the selection it holds.
void ForgetSelectedFigure(const CDrawTechKLine* figure);
