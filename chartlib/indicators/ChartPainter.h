// The value scale and drawing surface of one chart figure: value range and scale type, the cut
// of the figure into sub-area, margins and plot, value-to-pixel mapping, the frame of a paint
// pass and the drawing primitives the figures and series draw with.
#pragma once
#include <windows.h>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>
#include "platform/classlib/String.h"

class CBrush;
class CDC;
class CFont;
class CPen;
class CPrintColorDC;
class ChartIcons;
class ChartPainterOwner;
class CExpression;
class CFigureGroup;
class CZqBase;
class CZqDataSource;
struct BarRecord;
struct CalcAttachment;
struct ColoredText;
struct ColourStepTable;
struct CostDistributionState;
struct CostLegendLine;
struct ColorItem;
struct FormulaRef;
struct IndicatorLine;

// What the title strip of an indicator figure shows.
struct IndicatorTitle {
    const FormulaRef* formula = nullptr;
    CExpression* expression = nullptr;  // for the parameters named in line names; may be null
    std::vector<IndicatorLine*> lines;
    int barIndex = -1;
    int decimals = 2;
    uint32_t flags = 0;  // 1 arrows before values, 0x800 a 3-D frame
    int formulaType = 0;
    int extra = 0;       // the title offset
    bool ownFirstSeries = true;  // the add and remove buttons are drawn only without
};

// One drawn item of a title strip, for its hit test and tip.
struct TitleItem {
    RECT rect{};
    CString text;
};

// Result bits of the title buttons' hit test.
enum TitleButtonHit : int {
    kTitleButtonClose = 32,
    kTitleButtonParams = 256,
    kTitleButtonNotes = 512,
    kTitleButtonSwitch = 128,
    kTitleButtonMenu = 64,
};

// A text block beside the plot: its measured extent and two further sizes.
struct AxisBlock {
    int32_t extent = 0;
    int32_t second = 0;
    int32_t third = 0;
};

// The state of one bar pass of the price bars.
struct BarContext {
    int32_t barStyle = 28724;  // the bar style's menu command
    double volumeTotal = 0;    // of the bars in view
    int32_t closeX = -1, closeY = -1;
    int32_t towerDirection = -1;  // -1 not yet set, 1 up, 0 down
    int32_t towerTop = 0, towerBottom = 0;
    bool valid = true;
};

// The marks a bar record carries.
struct BarMarks {
    uint8_t first = 0;
    uint8_t second = 0;
    double volume = 0;
};

// Bar style ids.
enum ChartBarStyle : int32_t {
    kBarCandle = 28724,      // "Ｋ线图"
    kBarCloseLine = 28725,   // "收盘价线"
    kBarOhlc = 28726,        // "美国线"
    kBarTower = 28727,       // "宝塔线"
    kBarCompressed = 28728,  // "压缩线"
    kBarCircleCross = 28731, // "圈叉线"
};

// Flag word bits.
enum ChartPainterFlag : uint32_t {
    kPainterLeftScale = 0x10,
    kPainterRightScale = 0x40,
    kPainterBottomAxis = 0x80,
    kPainterTopLabel = 0x100,
    kPainterMinuteScales = 0x400,
    kPainterFillBackground = 0x800,
    kPainterBorder = 0x1000,
    kPainterLeftMargin = 0x10000,
    kPainterTopMargin = 0x20000,
    kPainterRightMargin = 0x40000,
    kPainterBottomMargin = 0x80000,
    kPainterSideRect = 0x100000,
    kPainterBottomLabel = 0x200,
    kPainterDenseGrid = 0x4000,
    kPainterTimeAxis = 0x8000,
    kPainterZeroLine = 0x2000,
    kPainterNoFirstX = 0x800000,
    kPainterNoLastX = 0x1000000,
    kPainterValueScale = 0x2000000,
};

// One label a scale drew in the last paint pass, for the cursor and for checks.
struct ScaleLabel {
    int side = 0;  // 0 left, 1 right, 2 bottom, 3 the unit text
    POINT at{};    // the anchor given to the text
    CString text;
    COLORREF colour = 0;
};

class CChartPainter {
public:
    CChartPainter();
    virtual ~CChartPainter();
    CChartPainter(const CChartPainter&) = delete;
    CChartPainter& operator=(const CChartPainter&) = delete;

    // The fifteen virtual operations, in order.
    virtual BOOL SetWorldRect(double xMin, double yMin, double xMax, double yMax) = 0;
    virtual void DrawXAxis();
    virtual void DrawMainLeftScale();
    virtual void DrawMainRightScale();
    virtual void DrawLeftScale();
    virtual void DrawRightScale();
    virtual void DrawGrid();
    virtual void OnBeforeGrid() {}
    virtual void OnAfterGrid() {}
    virtual void DrawGridLine(int x1, int y1, int x2, int y2, int width, int style);
    virtual int HitTestRect(uint32_t flags, POINT pt, RECT rect, int index);
    virtual void DrawLegendLine(const ColorItem* colour, int row, const CString& text);
    // Icons at value pairs: x from the secondary range, y from the primary one.
    virtual void DrawPointIcons(const struct PointIconItem* items, int count, const ColorItem* colour);
    virtual void OnSeriesHook(int) {}
    virtual POINT ValueToPoint(double x, double y);

    // Setup.
    void Reset();
    void SetOwner(ChartPainterOwner* owner) { m_owner = owner; }
    ChartPainterOwner* GetOwner() const { return m_owner; }
    // series: the scale groups drawn in this figure, each listing the ids of its figures.
    void SetFigureLists(const std::vector<ChartPainterOwner*>* siblings, const std::vector<CFigureGroup*>* series);
    void SetIcons(ChartIcons* icons) { m_icons = icons; }
    void SetProgramFolder(const CString& folder) { m_programFolder = folder; }
    void SetScale(double min, double max, double third, double base, int divisor, int decimals, int seventh);
    void SetSecondaryScale(double hmin, double hmax, double third, double offset, int divisor, int decimals,
                           int seventh);
    void SetScaleType(int type) { m_scaleType = type; }
    bool IsScaleType(int type) const { return m_scaleType == type; }
    void SetXUnits(int n);
    void SetYUnits(int n);
    void AddLevel(double value, bool clear);
    void SetRect(int left, int top, int right, int bottom, ChartPainterOwner* owner, int kind);
    void ClearRect();
    void SetTextAlign(int horizontal, int vertical);
    // Copies of the colour entries 2, 4, 5 and 6.
    ColorItem GetGridPen() const;
    ColorItem GetBorderPen() const;
    ColorItem GetAxisPen() const;
    ColorItem GetScaleTextColour() const;

    // Geometry.
    void Layout(const RECT& rect);
    void SetSubArea(int l, int t, int r, int b);
    void SetMargins(int l, int t, int r, int b);
    void MeasureAxisBlocks(CDC* dc);
    RECT CalcMargins(int* out, int mode, CDC* dc);
    void RecalcMargins(CDC* dc);
    RECT GetPlotRect() const;
    RECT GetInnerRect() const;
    RECT GetTitleStripRect() const;
    RECT GetEdgeRect(const RECT& figure, uint32_t flag) const;
    RECT GetSideStripRect() const;
    const AxisBlock* GetAxisBlock(int which) const;
    int ValueToY(double value) const;
    // 1 when the owner figure's bar rises (open <= close; at open = close when the close is not
    // below the previous one; the first bar rises); 0 outside the bars or without any.
    int IsUpBar(int index) const;

    // Paint pass.
    void BeginPaint(CDC* dc);
    void FillBackground();
    void DrawBorder(const ColorItem* item, int inset);
    void DrawFrame();
    void DrawAxes();
    void EndPaint(CDC* dc);
    CPrintColorDC* GetDC() const { return m_dc.get(); }

    // Primitives.
    POINT DrawTextAt(int x, int y, int angle, const CString& text, int mode);
    void DrawDottedLine(int x1, int y1, int x2, int y2, int step, const ColorItem* item);
    void DrawCircle(int x, int y, int r);
    void DrawCross(POINT pt, int n);
    void DrawRectLines(int l, int t, int r, int b);
    void DrawMarginText(const CString& text, bool bottomRow);
    void DrawAxisNote(const CString& text, int alignment);
    void DrawMarker(int x, int y, int kind, int size, const CString& text);
    void DrawColumn(int left, int top, int right, int bottom, const ColorItem* item, uint32_t flags);

    // Fonts: the shared LOGFONT at a kind's height; GetFont makes a font of it.
    const LOGFONTA& SetFontHeight(int kind);
    HFONT GetFont(int kind);
    static LOGFONTA& SharedLogFont();

    // Hot texts.
    void SetHotTextRect(const CString& text, const RECT& rect);
    int HitTestHotText(int x, int y);
    const CString& GetHotText() const { return m_hotText; }
    size_t GetHotTextCount() const { return m_hotTexts.size(); }

    // Scales, grid and title strip.
    void DrawPlotBorder();
    int DrawTitleItems(ColoredText* item, ...);
    int DrawTitleList(ColoredText* const* items);
    int GetValueTextAt(CString& out, POINT pt);
    static CString FormatScaleValue(int decimals, double value);
    static void FormatScaleValue(int decimals, CString& out, double value) { out = FormatScaleValue(decimals, value); }
    // The width of the scale maximum's label in font kind 6 and its length in characters.
    int MeasureTopLabel(CDC* dc, int* length);
    // The multiplier that fits the maximum's label into room pixels (1 when it fits).
    double GetUnitMultiplier(CDC* dc, int room);
    static CString GetUnitText(double multiplier);
    const std::vector<ScaleLabel>& GetScaleLabels() const { return m_scaleLabels; }

    // Cost distribution over the painter's value scale.
    int ComputeCostDistribution(CostDistributionState& state, const BarRecord* bars, int count, int barIndex,
                                CZqDataSource* source);
    int DrawCostDistribution(const CostDistributionState& state, const ColourStepTable& steps, const RECT& textRect,
                             CZqDataSource* source);

    // Series helpers.
    // The first scale group of the series list that lists figure (the owner's figure when
    // null); null when none.
    CFigureGroup* FindSeriesOf(const CZqBase* figure) const;
    // Whether the first scale group of the list is led by the owner's figure.
    bool OwnsFirstSeries() const;
    // In the first group listing item, the next (forward) or previous visible member; null
    // when there is none.
    CZqBase* FindAdjacentItem(const CZqBase* item, bool forward) const;
    int GetExtremeBar(bool lowest) const;
    int TestFigureFlag(int flag) const;
    bool GetAxisTimeText(double position, CString& out, bool last) const;

    // Formula output and bars.
    int DrawOutputItem(uint32_t lineFlags, const ColorItem* colour, POINT first, POINT second, double value,
                       const CalcAttachment* record, int barIndex, float barSpacing, const POINT* further);
    void DrawBar(BarContext& context, const BarMarks& bar, int barIndex, int x, int highY, int lowY, const RECT& body,
                 bool rising, CPen* risePen, CBrush* riseBrush, CPen* fallPen, CBrush* fallBrush);
    void DrawBarMarks(const BarMarks& bar, int x, int y);
    void DrawBarInStyle(BarContext& context, const BarMarks& bar, bool rising, int x, int highY, int lowY,
                        const RECT& body, CPen* risePen, CBrush* riseBrush, CPen* fallPen, CBrush* fallBrush);
    void DrawCandle(bool rising, int x, int highY, int lowY, const RECT& body, CPen* risePen, CBrush* riseBrush,
                    CPen* fallPen, CBrush* fallBrush);
    void DrawCloseLine(BarContext& context, bool rising, int x, const RECT& body, CPen* risePen, CPen* fallPen);
    void DrawOhlcBar(bool rising, int x, int highY, int lowY, const RECT& body, CPen* risePen, CPen* fallPen);
    void DrawTowerBar(BarContext& context, bool rising, const RECT& body, CPen* risePen, CPen* fallPen);
    void DrawCompressedBar(const BarContext& context, const BarMarks& bar, bool rising, int x, int highY, int lowY,
                           const RECT& body, CPen* risePen, CPen* fallPen);
    void DrawCircleCrossBar(bool rising, int x, int highY, int lowY, const RECT& body, CPen* risePen, CPen* fallPen);
    // The panel kinds of the drawing records (9, 10, 13, 14, 18, 20): 1 when handled (also
    // with nothing drawn), 0 when the figure painter is to go on.
    int DrawOutputPanel(const IndicatorLine* line, const ColorItem* colour, POINT first, POINT second, double value,
                        const CalcAttachment* record, int barIndex);
    // The title strip of an indicator figure: the x after the last item, 0 on an exception.
    int DrawIndicatorTitle(const IndicatorTitle& title);
    int HitTestTitleItem(POINT point) const;
    CString GetTitleItemText(int index) const;
    const std::vector<TitleItem>& GetTitleItems() const { return m_titleItems; }
    RECT GetButtonArea(int kind) const;
    void DrawTitleButtons(uint32_t flags);
    int HitTestTitleButtons(int x, int y, uint32_t flags) const;
    // A skin picture (skin >= 1: from that skin's images folder) at (x, y); mode low word 1
    // stretches it by the high word and centres it on x. 1 when drawn. Not the stretching
    // helper of the skin library, which fits a picture into a rectangle.
    static int DrawSkinBitmap(CDC* dc, int x, int y, const char* name, int skin, int mode);
    // The same for the picture "%i.bmp" of the number.
    static int DrawNumberedBitmap(CDC* dc, int x, int y, int number, int skin, int mode);
    // The width of the strip beside the plot that the title strips leave free (shared).
    static int& SideStripWidth();
    // The origin of the add and remove buttons last drawn (shared, for the owner's hit test).
    static POINT& TitleButtonOrigin();
    // Between these the bar drawings keep their pens selected from bar to bar (a long series
    // would otherwise select two pens per bar); the end puts the previous pen back.
    void BeginBarBatch();
    void EndBarBatch();
    // One extreme mark (highest when high is set) for the bar at (x, y) with its value.
    void DrawHighLowMarks(int x, int y, double value, bool high);

    // Fields, in the order of the record they come from.
    RECT m_plotCopy{};
    bool m_keepDC = false;
    bool m_printPass = false;
    int32_t m_savedBkMode = 0;
    int32_t m_printScale = 8;
    uint32_t m_flags = 0x50010;
    int16_t m_selectedId = -1;
    uint8_t m_legendFlag = 0;  // the figure shows legend entries for its lines
    int32_t m_twoSided = 0;    // the value range spans zero: zero-centred sticks start mid-plot
    double m_min = 0, m_max = 0, m_third = 1, m_base = 0;
    int32_t m_divisor = 1, m_decimals = 0, m_seventh = 0;
    std::vector<double> m_levels;
    double m_hMin = 0, m_hMax = 0, m_hThird = 1, m_hOffset = 0;
    int32_t m_hDivisor = 1, m_hDecimals = 0, m_hSeventh = 0;
    // 1 background, 2 grid, 3 horizontal grid and levels, 4 border, 5 axis, 6 scale text, 7 spare.
    const ColorItem* m_colours[7] = {};
    double m_xPerPixel = 0, m_yPerPixel = 0;
    double m_worldXMin = 0, m_worldYMin = 0, m_worldXMax = 0, m_worldYMax = 0;
    double m_fracLeft = 0, m_fracTop = 0, m_fracRight = 1, m_fracBottom = 1;
    int32_t m_plotSize = 0;
    int32_t m_alignH = 0, m_alignV = 0;
    bool m_hideRightScale = false;
    int32_t m_scaleType = 0;
    int32_t m_marginLeft = 0, m_marginTop = 0, m_marginRight = 0, m_marginBottom = 0;
    AxisBlock m_blocks[4];
    // Where the next indicator title starts; 0 or left of the plot: the plot's inner left edge.
    int m_titleStart = 0;
    const std::vector<ChartPainterOwner*>* m_siblings = nullptr;
    const std::vector<CFigureGroup*>* m_series = nullptr;
    ChartPainterOwner* m_owner = nullptr;
    RECT m_subArea{};
    RECT m_outer{};
    POINT m_lastPoint{};
    RECT m_sideRect{};
    // Plot: left, right, top, bottom, width, height.
    int32_t m_plotLeft = 0, m_plotRight = 0, m_plotTop = 0, m_plotBottom = 0, m_plotWidth = 0, m_plotHeight = 0;
    int32_t m_xPixels = 50, m_yPixels = 50, m_xUnits = 10, m_yUnits = 10;
    uint8_t m_tickGaps[4] = {3, 3, 3, 4};
    int32_t m_ticksPerX = 5, m_ticksPerY = 5;
    CString m_hotText;
    // Bar prices divided by this are values of the scale (the cost distribution's bars).
    double m_barPriceUnit = 1;

protected:
    // Makes font a font of the kind and selects it; the previous font to put back.
    HGDIOBJ SelectKindFont(int kind, CFont& font);
    // Scale helpers.
    bool ScaleShowsValues() const;
    void AddScaleLabel(int side, int x, int y, const CString& text, COLORREF colour);
    void DrawUnitText(int x, int y, double multiplier);
    COLORREF PlaceColour(int majorIndex) const;
    COLORREF SignColour(double difference) const;
    void DrawLinearScale(int style, double multiplier);
    void WithScaleText(int fontKind, int alignH, const std::function<void()>& draw);
    void DrawRightLevelsOrRows();
    CString PercentText(double v) const;
    // A K-line style label: the value, or the distance (left) or percentage (right) from the base.
    CString KLineLabel(double v, bool right, double multiplier, COLORREF& colour) const;
    void DrawLogLabels(int x);
    void DrawFractionLevels(int x);
    void DrawHorizontalGrid(uint32_t displayFlags);
    int LogRow(double value);
    void DrawTitleArrow(int x, int y, bool up, COLORREF colour);
    void DrawCostLegend(const std::vector<CostLegendLine>& lines, const ColourStepTable& steps, const RECT& textRect,
                        COLORREF inverse);
    std::vector<ScaleLabel> m_scaleLabels;

    CPen* SelectPen(CPen* pen);
    CBrush* SelectBrush(CBrush* brush);
    void DrawLine(int x1, int y1, int x2, int y2);
    void DrawIcon(int index, int x, int y, int style);
    void DrawFormulaText(const CString& text, int x, int y, const ColorItem* colour, bool topLeft);
    void DrawRay(POINT from, POINT to, double slope);
    void DrawLineThrough(POINT a, POINT b, int fromX, int toX);
    void DrawOutputIcon(const CalcAttachment* record, POINT second, int barIndex);
    void DrawOutputStick(uint32_t lineFlags, const ColorItem* colour, POINT first, POINT second,
                         const CalcAttachment* record, float barSpacing);
    void DrawOutputKind17(const ColorItem* colour, POINT first, POINT second, const CalcAttachment* record,
                          float barSpacing, const POINT* further);
    void DrawHotText(const CalcAttachment* record, double value);
    void DrawOrderPanel(const CalcAttachment* record);
    CPen** BarBatch() { return m_barBatch ? &m_batchPen : nullptr; }
    bool m_barBatch = false;
    CPen* m_batchPen = nullptr;
    HGDIOBJ m_batchSaved = nullptr;

    std::unique_ptr<CPrintColorDC> m_dc;
    void* m_graphics = nullptr;
    ChartIcons* m_icons = nullptr;
    CString m_programFolder;
    std::vector<std::pair<CString, RECT>> m_hotTexts;
    std::vector<TitleItem> m_titleItems;
    HFONT m_fonts[6] = {};
    LOGFONTA m_fontMadeFrom[6] = {};
};

// One icon at a value pair.
struct PointIconItem {
    double horizontal = 0;
    const double* vertical = nullptr;
    int icon = 0;
};

// base to a whole power by repeated squaring; a negative power gives 1 / base^-power.
double RaiseToPower(double base, int power);

// The colour of a display-settings colour member; white when there is none.
COLORREF GetMemberColour(int16_t id);

// Makes a pen of a colour item (its style, width and colour).
HPEN CreateColorItemPen(const ColorItem* item);

// Hot-text targets come from formula text: whoever opens one accepts only web addresses.
bool IsWebHotTextTarget(const CString& target);
