// CDrawLineBase: a line the user draws on a figure. Its geometry lives in data coordinates
// (bar position and value), so it stays on its bars when the figure scrolls or zooms; the
// pixel rectangle is recomputed from the anchors at every draw. The tools derive from it.
#pragma once
#include <windows.h>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include "chartlib/objects/PixelSegment.h"
#include "chartlib/objects/ZqDrawObj.h"
#include "chartlib/objects/ZqMinuteFigure.h"

class CPen;

// Style bits of a drawn line.
constexpr uint32_t kLineShown = 0x1;
constexpr uint32_t kLineActive = 0x2;
constexpr uint32_t kLineHandles = 0x4;
constexpr uint32_t kLineHidden = 0x8;
constexpr uint32_t kLineLeftOpen = 0x1000;
constexpr uint32_t kLineRightOpen = 0x2000;
constexpr uint32_t kLineOpenEnds = kLineLeftOpen | kLineRightOpen;

constexpr int kLineRecordSize = 153;
constexpr int kLineRatioCount = 12;
// Page flag of the host that hides the ratio labels.
constexpr DWORD kLineLabelsHidden = 0x200000;

// One item of the property list handed to the host's EditLineProperties; a null pointer
// ends the list.
struct LinePropertyItem {
    int32_t kind = 0;
    void* data = nullptr;
    int32_t size = 0;
};
enum LinePropertyKind : int32_t {
    kLinePropFigure = 1,
    kLinePropPen = 2,
    kLinePropTypeName = 3,
    kLinePropRatios = 4,
    kLinePropStyle = 16,
    kLinePropObject = 32,
    kLinePropText = 48,
};

// The two anchors, after 16 bytes that carry nothing.
struct LineAnchorBlock {
    uint8_t spare[16] = {};
    ChartAnchor a;  // X1, Y1
    ChartAnchor b;  // X2, Y2
};

class CDrawLineBase : public CZqDrawObj {
public:
    CDrawLineBase(const RECT& rect, CZqMinuteFigure* figure);
    ~CDrawLineBase() override;

    // --- overrides of the chart object
    void Serialize(CArchive& ar) override;
    int SetBounds(const RECT* rect, CZqView* pHost) override;
    void Draw(CDC* pDC, const CRect& clip) override;
    void DrawHandles(CDC* pDC, int mode) override;
    int HitTestHandles(int x, int y, CZqView* pHost, int a, int b) override;
    int Intersects(const RECT* clip) const override;
    void MoveHandleTo(int i, int x, int y, CZqView* pHost) final { MoveHandle(i, x, y, pHost); }
    void AfterHitTest(int handle, CZqView* pHost) override;
    int OnKeyDown(UINT key, UINT, UINT, CZqView* pHost) override;

    // --- added operations
    virtual void GetSegment(PixelSegment* out, int i) = 0;
    virtual void DrawShape(CDC* pDC) = 0;
    virtual void DrawTracking(CDC* pDC, int penStyle, int handles);
    // The rubber band in the pen's colour: XOR-drawn shape, the handles when asked.
    void DrawTrackingIn(CDC* pDC, COLORREF color, int penStyle, bool handles);
    // The handle drag; its result is the drag's (1 applied, 0 not).
    virtual int MoveHandle(int i, int x, int y, CZqView* pHost);
    // The ini section of the tool's defaults, and the property items' type name.
    virtual LPCSTR TypeName() const = 0;
    // Bytes the tool writes after the base record.
    virtual int ExtensionSize() const { return 0; }
    // The tool's ratios (twelve), or null.
    virtual double* Ratios() { return nullptr; }

    // Handles drawn only for these modes, inside the plot, when visible in the clip.
    void DrawHandles(CDC* pDC, int mode, const CRect& clip);
    void AnchorSegment(PixelSegment* out, const ChartAnchor& a, const ChartAnchor& b, uint32_t flags);
    // Clears the segment (the empty segment).
    static void ClearSegment(PixelSegment* out) { *out = PixelSegment(); }

    // The pen as it is drawn: width and style bounded.
    LOGPEN DrawnPen() const;
    int LoadPenDefaults(LPCSTR typeName);
    int SavePenDefaults(LPCSTR typeName) const;
    static int LoadPercentDefaults(LPCSTR typeName, double* values, int count);
    static int SavePercentDefaults(LPCSTR typeName, const double* values, int count);

    CZqMinuteFigure* Figure() const { return static_cast<CZqMinuteFigure*>(ownerRef); }
    void SetFigure(CZqMinuteFigure* figure) { ownerRef = figure; }
    // Both anchors finite and of a size the conversions take; other lines are not shown.
    bool HasUsableAnchors() const;
    // The pixel rectangle from the anchors; the anchors stay as they are.
    void RefreshPixels();
    // The anchors (and scale bounds) from a pixel rectangle.
    void AnchorFrom(const RECT& rect, bool recordScale = true);
    RECT PixelRect() const { return bounds; }
    POINT PixelPoint1() const { return POINT{bounds.left, bounds.top}; }
    POINT PixelPoint2() const { return POINT{bounds.right, bounds.bottom}; }
    bool IsSelectedLine() const;
    RECT PlotRect() const;
    CZqView* HostOf(CZqView* pHost) const;
    void Repaint(CZqView* pHost) const;
    // Hands the items (ended by a null entry) to the host; with the style word when asked.
    void HandProperties(CZqView* pHost, bool withStyle, void* text = nullptr);

    // Live drawn lines of the process: the constructor counts up, the destructor down.
    static int LiveCount();

    // Fields, in order.
    LOGPEN pen{PS_SOLID, {1, 0}, RGB(255, 0, 0)};
    POINT dragPoint{-1, -1};
    LineAnchorBlock anchors;
    int32_t keyStep = 4;
    uint8_t reserved[32] = {};
    int32_t rawFree = 0;
    int32_t typeId = 0;
    int32_t scaleUpper = 0;
    int32_t scaleLower = 0;

protected:
    // Writes or reads the tool's extension after the base record.
    virtual void SerializeExtension(CArchive&) {}
    // The common drag: handle 1 or 2 moves its point, a negative handle the whole line; then
    // SetBounds.
    int MoveCommon(int i, int x, int y, CZqView* pHost);
    HCURSOR StandardCursor(int i, LPCSTR other) const;
    // Draw's frame: pixels from the anchors, visibility, font, pen, shape, handles.
    void DrawFramed(CDC* pDC, const CRect& clip, bool selectFont);
    // Stores rect and its anchors; with snap the rectangle is then taken back from the
    // anchors. The scale bounds are left as they were. 0 without host or figure or when the
    // rectangle is the current one.
    int SetBoundsQuietly(const RECT* rect, CZqView* pHost, bool snap);
    static ChartAnchor At(double bar, double value) { return ChartAnchor{bar, value}; }
    static void StrokeSegment(CDC* pDC, const PixelSegment& segment);
    // Draws the non-empty segments first to last; after each, label (when given) with its
    // number and segment.
    void StrokeSegments(CDC* pDC, int first, int last,
                        const std::function<void(int, const PixelSegment&)>& label = nullptr);
    // A label in the pen colour, unless the host's page flags hide labels.
    void DrawLabel(CDC* pDC, LPCSTR text, RECT box) const;
    // Zeroes the twelve ratios, then stores the defaults in front.
    static void SetDefaultRatios(double* ratios, std::initializer_list<double> defaults);
};

// Reads or writes twelve doubles.
void SerializeRatios(CArchive& ar, double* values, int count);
// The number of ratios above 0.
int PositiveRatioCount(const double* values, int count);
// The host's side of a confirmed property sheet: the pen and ratios written back, the
// defaults saved under the type name, the figure repainted. Always 0.
int ApplyLineProperties(LinePropertyItem* items, const LOGPEN& pen, const double* ratios, CZqView* pHost);
