/*
 * Keeps the value scale, geometry and GDI state of one chart figure and draws its basic shapes and
 * text. Setup calls store ranges, flags and margins, and Layout then cuts the figure rectangle
 * into sub-area and plot and derives the factors ValueToPoint maps with. A paint pass runs from
 * BeginPaint, which wraps the device context, through DrawFrame and the primitives to EndPaint,
 * which releases it. Text depends on two pieces of state that outlive a call: the alignment pair,
 * which the drawing methods here save and put back, and one LOGFONT shared by the painters, which
 * SetFontHeight rewrites each time.
 */
#include "chartlib/indicators/ChartPainter.h"
#include <algorithm>
#include <cstring>
#include <cmath>
#include "chartlib/indicators/ChartIcons.h"
#include "chartlib/indicators/ChartPainterOwner.h"
#include "chartlib/indicators/ChartValues.h"
#include "chartlib/settings/DisplayItems.h"
#include "chartlib/settings/GdiPlusFlat.h"
#include "chartlib/settings/PrintColorDC.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/Brush.h"
#include "platform/classlib/Font.h"
#include "platform/classlib/Pen.h"
#include "shared/market/BarRecord.h"

namespace {

// Colour ids of the display settings the painter's entries start from.
constexpr int16_t kColourIds[7] = {4, 87, 19, 21, 22, 24, 23};
// Lower bound in pixels for the font kinds whose height follows the plot size. The fixed kinds
// skip it, so kind 10 can stay at 12.
constexpr int kMinimumFontHeight = 15;

// Does not return null: a missing member yields a shared default item. The painter's colour
// entries rely on this, since they are dereferenced without a test.
const ColorItem* ColourMember(int16_t id)
{
    static ColorItem fallback;
    const ColorItem* item = GetPublicData()->GetColorMember(id);
    return item != nullptr ? item : &fallback;
}

// One flag for the whole process, so the first painter's Reset fills the shared LOGFONT and later
// Resets leave it as it stands.
bool& SharedFontReady()
{
    static bool ready = false;
    return ready;
}

}  // namespace

// The caller owns the returned pen; the methods here attach it to a CPen, which deletes it. A null
// item gives a solid black pen one pixel wide.
HPEN CreateColorItemPen(const ColorItem* item)
{
    if (item == nullptr)
        return ::CreatePen(PS_SOLID, 1, 0);
    // A style outside PS_SOLID to PS_INSIDEFRAME falls back to solid, and the width is held to 0
    // to 20. GDI draws width 0 as one pixel.
    int style = item->penStyle >= 0 && item->penStyle <= PS_INSIDEFRAME ? item->penStyle : PS_SOLID;
    int width = std::clamp(item->penWidth, 0, 20);
    return ::CreatePen(style, width, item->color);
}

// One LOGFONT serves all painters. SetFontHeight returns a reference to it, so a second call
// changes what an earlier reference shows: make the font, or copy the structure, before asking for
// another kind.
LOGFONTA& CChartPainter::SharedLogFont()
{
    static LOGFONTA font{};
    return font;
}

CChartPainter::CChartPainter()
{
    Reset();
}

// Frees the fonts GetFont has cached, so handles it returned are not valid after the painter is
// gone.
CChartPainter::~CChartPainter()
{
    for (HFONT& f : m_fonts)
        if (f != nullptr)
            ::DeleteObject(f);
}

// The flags are set before SetMargins is called because SetMargins reads them to decide which
// sides get a margin.
void CChartPainter::Reset()
{
    m_keepDC = false;
    m_printPass = false;
    m_printScale = 8;
    // Left scale (0x10), left margin (0x10000) and right margin (0x40000).
    m_flags = 0x50010;
    m_selectedId = -1;
    m_min = m_max = 0;
    m_third = 1;
    m_base = 0;
    m_divisor = 1;
    m_decimals = 0;
    m_seventh = 0;
    m_levels.clear();
    m_hMin = m_hMax = 0;
    m_hThird = 1;
    m_hOffset = 0;
    m_hDivisor = 1;
    m_hDecimals = 0;
    m_hSeventh = 0;
    for (int i = 0; i < 7; ++i)
        m_colours[i] = ColourMember(kColourIds[i]);
    // The sub-area as fractions of the outer rectangle; 0 to 1 both ways takes all of it.
    m_fracLeft = m_fracTop = 0;
    m_fracRight = m_fracBottom = 1;
    m_alignH = 1;
    m_alignV = 4;
    m_scaleType = 0;
    // Pixels are units times ticks per unit, 10 * 5 = 50 here; SetXUnits and SetYUnits keep the
    // same relation.
    m_xUnits = m_yUnits = 10;
    m_xPixels = m_yPixels = 50;
    m_ticksPerX = m_ticksPerY = 5;
    m_tickGaps[0] = 3;
    m_tickGaps[1] = 3;
    m_tickGaps[2] = 3;
    m_tickGaps[3] = 4;
    m_blocks[0] = {66, 45, 70};
    m_blocks[1] = {20, 20, 30};
    m_blocks[2] = {50, 35, 60};
    m_blocks[3] = {23, 20, 30};
    // With the default flags this gives a left margin of 66 and a right one of 50, used until the
    // blocks are measured on a device context.
    SetMargins(m_blocks[0].extent, 0, m_blocks[2].extent, 0);
    if (!SharedFontReady()) {
        LOGFONTA& lf = SharedLogFont();
        lf = LOGFONTA{};
        lf.lfHeight = 0;
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = DEFAULT_CHARSET;
        lstrcpynA(lf.lfFaceName, "宋体", LF_FACESIZE);
        SharedFontReady() = true;
    }
}

// Keeps the two pointers and does not copy the lists, so both must outlive their use by the
// painter.
void CChartPainter::SetFigureLists(const std::vector<ChartPainterOwner*>* siblings,
                                   const std::vector<CFigureGroup*>* series)
{
    m_siblings = siblings;
    m_series = series;
}

// The range is taken as given. For the other arguments -1 means "keep the present value", so -1
// itself cannot be set through them; the base also ignores the invalid-value marker.
void CChartPainter::SetScale(double min, double max, double third, double base, int divisor, int decimals,
                             int seventh)
{
    m_min = min;
    m_max = max;
    if (third != -1)
        m_third = third;
    if (base != -1 && base != static_cast<double>(kChartInvalidHigh))
        m_base = base;
    if (divisor != -1)
        m_divisor = divisor;
    if (decimals != -1)
        m_decimals = decimals;
    if (seventh != -1)
        m_seventh = seventh;
}

// Unlike SetScale, -1 also keeps the present value for the two ends of the range.
void CChartPainter::SetSecondaryScale(double hmin, double hmax, double third, double offset, int divisor,
                                      int decimals, int seventh)
{
    if (hmin != -1)
        m_hMin = hmin;
    if (hmax != -1)
        m_hMax = hmax;
    if (third != -1)
        m_hThird = third;
    if (offset != -1)
        m_hOffset = offset;
    if (divisor != -1)
        m_hDivisor = divisor;
    if (decimals != -1)
        m_hDecimals = decimals;
    if (seventh != -1)
        m_hSeventh = seventh;
}

void CChartPainter::SetXUnits(int n)
{
    m_xUnits = n;
    m_xPixels = n * m_ticksPerX;
}

void CChartPainter::SetYUnits(int n)
{
    m_yUnits = n;
    m_yPixels = n * m_ticksPerY;
}

// With clear set the list is emptied and value is ignored; it is not added as the first level.
void CChartPainter::AddLevel(double value, bool clear)
{
    if (clear)
        m_levels.clear();
    else
        m_levels.push_back(value);
}

// Kind 0 stores the rectangle and takes it away from the sibling painters, kind 2 changes nothing,
// kind 3 replaces it unconditionally, and any other kind replaces it only when the present one is
// not empty.
void CChartPainter::SetRect(int left, int top, int right, int bottom, ChartPainterOwner* owner, int kind)
{
    RECT r{left, top, right, bottom};
    if (kind == 0) {
        m_sideRect = r;
        if (!::IsRectEmpty(&r))
            m_flags |= kPainterSideRect;
        if (owner != nullptr && m_siblings != nullptr)
            for (ChartPainterOwner* other : *m_siblings) {
                CChartPainter* painter = other != nullptr ? other->GetPainter() : nullptr;
                // The painter is compared as well as the owner, so that a sibling sharing this
                // painter does not wipe the rectangle just stored.
                if (painter != nullptr && painter != this && other != owner)
                    painter->ClearRect();
            }
    } else if (kind == 2) {
    } else if (kind == 3 || !::IsRectEmpty(&m_sideRect)) {
        m_sideRect = r;
    }
}

void CChartPainter::ClearRect()
{
    m_flags &= ~static_cast<uint32_t>(kPainterSideRect);
    m_sideRect = RECT{};
}

// Horizontal: 0 left, 1 centre, 2 right. Vertical: 0 top, 4 middle, 8 bottom. The setting stays
// until changed, so callers that alter it for one text put the old pair back.
void CChartPainter::SetTextAlign(int horizontal, int vertical)
{
    m_alignH = horizontal;
    m_alignV = vertical;
}

ColorItem CChartPainter::GetGridPen() const { return *m_colours[1]; }
ColorItem CChartPainter::GetBorderPen() const { return *m_colours[3]; }
ColorItem CChartPainter::GetAxisPen() const { return *m_colours[4]; }
ColorItem CChartPainter::GetScaleTextColour() const { return *m_colours[5]; }

// Uses the margins and the world range as they stand, so both must be set before; a later margin
// change reaches the plot only with the next Layout. For a rectangle 800 wide from 0 with margins
// 66 and 50, the plot runs from 66 to 750 and is 684 wide.
void CChartPainter::Layout(const RECT& rect)
{
    m_outer = rect;
    double w = static_cast<double>(rect.right) - rect.left;
    double h = static_cast<double>(rect.bottom) - rect.top;
    SetSubArea(ChartPixel(rect.left + w * m_fracLeft), ChartPixel(rect.top + h * m_fracTop),
               ChartPixel(rect.right - w * (1 - m_fracRight)), ChartPixel(rect.bottom - h * (1 - m_fracBottom)));
    m_plotLeft = m_subArea.left + m_marginLeft;
    m_plotTop = m_subArea.top + m_marginTop;
    m_plotRight = m_subArea.right - m_marginRight;
    m_plotBottom = m_subArea.bottom - m_marginBottom;
    m_plotWidth = m_plotRight - m_plotLeft;
    m_plotHeight = m_plotBottom - m_plotTop;
    m_plotCopy = RECT{m_plotLeft, m_plotTop, m_plotRight, m_plotBottom};
    // World units per pixel. An empty plot gives 0, which ValueToPoint tests for before it
    // divides.
    m_xPerPixel = m_plotWidth != 0 ? (m_worldXMax - m_worldXMin) / m_plotWidth : 0;
    m_yPerPixel = m_plotHeight != 0 ? (m_worldYMax - m_worldYMin) / m_plotHeight : 0;
    // The shorter side of the plot; SetFontHeight derives its proportional heights from it.
    m_plotSize = std::min(m_plotHeight, m_plotWidth);
    // Only the rows of the side rectangle follow the layout; its left and right stay as SetRect
    // stored them.
    m_sideRect.top = m_subArea.top + 1;
    m_sideRect.bottom = m_subArea.top + m_blocks[1].extent - 1;
}

void CChartPainter::SetSubArea(int l, int t, int r, int b)
{
    m_subArea = RECT{l, t, r, b};
}

// A side whose margin flag is not set gets 0 whatever is passed, so changing the flags later needs
// another call.
void CChartPainter::SetMargins(int l, int t, int r, int b)
{
    m_marginLeft = (m_flags & kPainterLeftMargin) ? l : 0;
    m_marginTop = (m_flags & kPainterTopMargin) ? t : 0;
    m_marginRight = (m_flags & kPainterRightMargin) ? r : 0;
    m_marginBottom = (m_flags & kPainterBottomMargin) ? b : 0;
}

// Sizes the four axis blocks from sample texts in the fonts that will draw them. Font kinds 11 and
// 4 are bounded by the top and bottom margins, and these still hold their earlier values while
// measuring, because SetMargins comes last.
void CChartPainter::MeasureAxisBlocks(CDC* dc)
{
    if (dc == nullptr)
        return;
    auto measure = [&](int kind, const char* text) {
        CFont font;
        font.CreateFontIndirect(&SetFontHeight(kind));
        // The old font goes back before the local CFont is destroyed; GDI objects must not be
        // deleted while selected.
        HGDIOBJ old = ::SelectObject(dc->GetSafeHdc(), font.m_hObject);
        SIZE size{};
        ::GetTextExtentPoint32A(dc->GetSafeHdc(), text, lstrlenA(text), &size);
        ::SelectObject(dc->GetSafeHdc(), old);
        return size;
    };
    SIZE number = measure(5, "999999.99");
    SIZE date = measure(10, "+19990909 ");
    // The left block must hold both the scale numbers and the date text, so the wider one counts,
    // plus 4 pixels.
    m_blocks[0].extent = std::max(number.cx, date.cx) + 4;
    // A text height and a third: 15 gives 20.
    m_blocks[0].second = number.cy + number.cy / 3;
    m_blocks[2].extent = measure(5, "999.99%").cx;
    m_blocks[1].extent = measure(11, "测").cy + 4;
    m_blocks[3].extent = measure(4, "测").cy + 4;
    SetMargins(m_blocks[0].extent, m_blocks[1].extent, m_blocks[2].extent, m_blocks[3].extent);
}

// Returns the four margin widths in a RECT, not a rectangle on the surface. Bit 0 of mode selects
// the second set of sizes. When out is given only out[1] is written, so it must have room for two
// values.
RECT CChartPainter::CalcMargins(int* out, int mode, CDC* dc)
{
    if (dc != nullptr)
        MeasureAxisBlocks(dc);
    bool normal = (mode & 1) == 0;
    m_marginLeft = (m_flags & kPainterLeftMargin) ? m_blocks[0].extent : 0;
    if (out != nullptr)
        out[1] = normal ? m_blocks[0].second + 3 : 30;
    // With the top margin flag the present top margin is left alone; without it the top label flag
    // decides between a label's height and 0.
    if (!(m_flags & kPainterTopMargin))
        m_marginTop = (m_flags & kPainterTopLabel) ? (normal ? m_blocks[1].extent : m_blocks[0].second / 2 + 5) : 0;
    // In normal mode the right margin is a fixed 50 pixels and the measured block is not used.
    m_marginRight = (m_flags & kPainterRightMargin) ? (normal ? 50 : m_blocks[2].extent) : 0;
    m_marginBottom = (m_flags & kPainterBottomMargin) ? m_blocks[3].extent + (normal ? 1 : 3) : 0;
    return RECT{m_marginLeft, m_marginTop, m_marginRight, m_marginBottom};
}

// A null device context skips the measuring, and the margins are then worked out from the blocks
// as they are.
void CChartPainter::RecalcMargins(CDC* dc)
{
    MeasureAxisBlocks(dc);
    CalcMargins(nullptr, 0, nullptr);
}

RECT CChartPainter::GetPlotRect() const
{
    return RECT{m_plotLeft, m_plotTop, m_plotRight, m_plotBottom};
}

// The strip above the plot, inside the top margin and one pixel clear of its upper and lower
// edges.
RECT CChartPainter::GetInnerRect() const
{
    return RECT{m_plotLeft + 1, m_subArea.top + 1, m_plotLeft + m_plotWidth + 1, m_subArea.top + m_marginTop - 1};
}

RECT CChartPainter::GetTitleStripRect() const
{
    RECT r = GetInnerRect();
    r.left = m_plotRight - 60;
    r.right = r.left + m_plotWidth;
    return r;
}

// The part of the figure on one outer side of the plot. flag is a single margin bit: left, top,
// right or bottom; a combination of bits gives an empty rectangle.
RECT CChartPainter::GetEdgeRect(const RECT& figure, uint32_t flag) const
{
    RECT r = figure;
    switch (flag) {
    case 0x10000: r.right = m_plotLeft; break;
    case 0x20000: r.bottom = m_plotTop; break;
    case 0x40000: r.left = m_plotRight; break;
    case 0x80000: r.top = m_plotBottom; break;
    default: return RECT{};
    }
    return r;
}

RECT CChartPainter::GetSideStripRect() const
{
    constexpr int kSideStripWidth = 16;
    if (!(m_flags & kPainterSideRect))
        return RECT{};
    return RECT{m_sideRect.left, m_sideRect.top, m_sideRect.left + kSideStripWidth, m_sideRect.bottom};
}

// Only the low byte of which selects, so 0x102 means block 2; an index above 3 gives null.
const AxisBlock* CChartPainter::GetAxisBlock(int which) const
{
    int i = which & 0xFF;
    return i < 4 ? &m_blocks[i] : nullptr;
}

// Gives a distance in pixels up from the plot's bottom, not a surface row, and does not clamp it
// to the plot. Linear example: range 10 to 20 and height 200 put 15 at 100. On the base 10 scale,
// range 1 to 100 puts 10 at 100 as well.
int CChartPainter::ValueToY(double v) const
{
    const double h = m_plotHeight;
    const double range = m_max - m_min;
    const bool minInvalid = m_min == static_cast<double>(kChartInvalidHigh);
    if (m_scaleType == 4 || m_scaleType == 5) {
        auto lg = [this](double x) { return m_scaleType == 4 ? std::log10(x) : std::log(x); };
        // The logarithm of a non-positive value has no row: such a value sits on the bottom.
        if (!(v > 0))
            return 0;
        if (range != 0) {
            // A logarithmic range needs both ends above zero; otherwise everything sits on the
            // bottom.
            if (!(m_min > 0) || !(m_max > 0))
                return 0;
            double span = lg(m_max) - lg(m_min);
            return span != 0 ? ChartPixel((lg(v) - lg(m_min)) * h / span) : 0;
        }
        // With no range, one unit of the logarithm spans the full height, counted from 0 when the
        // minimum is the invalid marker and from the minimum's logarithm otherwise.
        if (minInvalid)
            return ChartPixel(lg(v) * h + 0.5);
        if (!(m_min > 0))
            return 0;
        return ChartPixel((lg(v) - lg(m_min)) * h + 0.5);
    }
    if (range != 0)
        return ChartPixel((v - m_min) * h / range);
    // The linear case follows the same rule: without a range, one unit of value spans the full
    // height.
    if (minInvalid)
        return ChartPixel(v * h + 0.5);
    return ChartPixel((v - m_min) * h + 0.5);
}

int CChartPainter::IsUpBar(int index) const
{
    int count = 0;
    const BarRecord* bars = m_owner != nullptr ? m_owner->GetFigureBars(&count) : nullptr;
    if (bars == nullptr || index < 0 || index >= count)
        return 0;
    const BarRecord& b = bars[index];
    if (b.open != b.close)
        return b.open < b.close ? 1 : 0;
    return index == 0 || b.close >= bars[index - 1].close ? 1 : 0;
}

// Maps world values through the factors from Layout. With a world range of 0 to 100 and a plot
// from row 20 to 220, 50 lands on row 120. A zero factor leaves that coordinate at 0 before the
// clamping.
POINT CChartPainter::ValueToPoint(double x, double y)
{
    POINT pt{0, 0};
    if (m_xPerPixel != 0)
        pt.x = ChartPixel(ChartPixel((x - m_worldXMin) / m_xPerPixel) + static_cast<double>(m_plotLeft));
    if (m_yPerPixel != 0)
        pt.y = ChartPixel(m_plotBottom - static_cast<double>(ChartPixel((y - m_worldYMin) / m_yPerPixel)));
    // Rows are kept strictly inside the plot, off its border: in that example 100 would fall on
    // row 20 and becomes 21. Columns are not clamped.
    if (pt.y <= m_plotTop)
        pt.y = m_plotTop + 1;
    else if (pt.y >= m_plotBottom)
        pt.y = m_plotBottom - 1;
    m_lastPoint = pt;
    return pt;
}

// Returns 0 for a miss, 1 for a hit and 2 when one of the 0x70 flags is set, without looking at
// the point. The tests go by precedence: title mark, then rectangle, then line segment.
int CChartPainter::HitTestRect(uint32_t flags, POINT pt, RECT rect, int index)
{
    if (flags & 0x70)
        return 2;
    // Corners may come in any order; the area tests need them sorted, while the segment test uses
    // them as given.
    RECT r{std::min(rect.left, rect.right), std::min(rect.top, rect.bottom), std::max(rect.left, rect.right),
           std::max(rect.top, rect.bottom)};
    if (flags & 0x40000) {
        if (m_owner == nullptr)
            return 0;
        constexpr int kStrip = 16;
        RECT below{r.left, r.bottom, r.right, r.bottom + kStrip};
        RECT above{r.left, r.top - kStrip, r.right, r.top};
        RECT test{};
        uint32_t bit = 0;
        switch (m_owner->GetTitleMarkKind()) {
        case 2: test = below; bit = 0x20000000; break;
        case 8: test = below; bit = 0x40000000; break;
        case 4: {
            int mark = m_owner->GetTitleMarkIndex();
            // With mark index 8, bar 7 is tested in the strip above its rectangle, bar 6 in the
            // strip below, and any other bar on the rectangle itself.
            test = mark == index + 1 ? above : mark == index + 2 ? below : r;
            bit = 0x80000000;
            break;
        }
        default: return 0;
        }
        // All four edges count as inside here, unlike the plain rectangle test below, which leaves
        // out the right and bottom ones.
        if (pt.x < test.left || pt.x > test.right || pt.y < test.top || pt.y > test.bottom)
            return 0;
        // A hit also records its bit in the owner; flag 0x4000 asks for the test without that side
        // effect.
        if (!(flags & 0x4000))
            m_owner->OrTitleMarkState(bit);
        return 1;
    }
    if (flags & (0x84 | 0x200))
        return pt.x >= r.left && pt.x < r.right && pt.y >= r.top && pt.y < r.bottom ? 1 : 0;
    // A segment between the two corners as given.
    const double x1 = rect.left, y1 = rect.top, x2 = rect.right, y2 = rect.bottom;
    // A point within one pixel of either end hits, even just outside the segment's column range.
    if ((std::abs(pt.x - x1) <= 1 && std::abs(pt.y - y1) <= 1) || (std::abs(pt.x - x2) <= 1 && std::abs(pt.y - y2) <= 1))
        return 1;
    if (pt.x < std::min(x1, x2) || pt.x > std::max(x1, x2))
        return 0;
    // A vertical segment is settled here, as the slope below would divide by zero.
    if (x1 == x2)
        return pt.y >= std::min(y1, y2) && pt.y <= std::max(y1, y2) ? 1 : 0;
    double lineY = y1 + (y2 - y1) * (pt.x - x1) / (x2 - x1);
    // The distance is measured vertically, not at right angles. For a segment from (0,0) to
    // (100,50), column 40 has its line at row 20, so rows 13 to 27 hit.
    return std::abs(pt.y - lineY) < 8 ? 1 : 0;
}

// SelectPen, SelectBrush and DrawLine use the device context without a test, so their callers
// check m_dc first.
CPen* CChartPainter::SelectPen(CPen* pen)
{
    return m_dc->SelectPen(pen);
}

CBrush* CChartPainter::SelectBrush(CBrush* brush)
{
    return m_dc->SelectBrush(brush);
}

// A null device context starts no pass. The background comes before the border, which it would
// otherwise paint over.
void CChartPainter::BeginPaint(CDC* dc)
{
    if (dc == nullptr)
        return;
    // An existing wrapper is reused only when m_keepDC is set and this is not a print pass.
    if (!m_keepDC || m_printPass || m_dc == nullptr) {
        m_dc = std::make_unique<CPrintColorDC>(dc);
        m_savedBkMode = m_dc->SetBkMode(TRANSPARENT);
    }
    // GDI+ is optional: without it m_graphics stays null and the GDI drawing goes on.
    if (m_graphics == nullptr && GetGdiPlusFlat() != nullptr)
        GetGdiPlusFlat()->createFromHdc(m_dc->GetSafeHdc(), &m_graphics);
    FillBackground();
    DrawBorder(m_colours[3], 0);
}

void CChartPainter::FillBackground()
{
    if (m_dc == nullptr || !(m_flags & kPainterFillBackground))
        return;
    CBrush brush(m_colours[0]->color);
    CBrush* old = SelectBrush(&brush);
    // Rectangle fills with the brush and outlines with whatever pen is selected at this moment.
    m_dc->Rectangle(&m_outer);
    m_dc->SelectObject(old);
}

// Frames the sub-area, not the whole figure. In a print pass the inset grows by the print scale,
// so 2 becomes 16 at the default scale of 8.
void CChartPainter::DrawBorder(const ColorItem* item, int inset)
{
    if (m_dc == nullptr || !(m_flags & kPainterBorder))
        return;
    int n = m_printPass ? inset * m_printScale : inset;
    CPen pen;
    pen.Attach(CreateColorItemPen(item));
    CPen* old = SelectPen(&pen);
    DrawRectLines(m_subArea.left + n, m_subArea.top + n, m_subArea.right - n, m_subArea.bottom - n);
    m_dc->SelectObject(old);
}

void CChartPainter::DrawFrame()
{
    if (m_dc == nullptr)
        return;
    // The labels describe one frame, so they are dropped before the scales add new ones.
    m_scaleLabels.clear();
    DrawPlotBorder();
    CPen pen;
    pen.Attach(CreateColorItemPen(m_colours[4]));
    CPen* old = SelectPen(&pen);
    COLORREF oldText = m_dc->SetTextColor(m_colours[5]->color);
    DrawAxes();
    m_dc->SetTextColor(oldText);
    m_dc->SelectObject(old);
}

// Expects the axis pen and the scale text colour to be selected, as DrawFrame does. The alignment
// is changed for each axis and put back at the end.
void CChartPainter::DrawAxes()
{
    int h = m_alignH, v = m_alignV;
    if (m_flags & kPainterBottomAxis) {
        SetTextAlign(1, 0);
        DrawXAxis();
    }
    if (m_flags & kPainterLeftScale) {
        SetTextAlign(2, 4);
        if (m_flags & kPainterMinuteScales)
            DrawLeftScale();
        else
            DrawMainLeftScale();
    }
    // The main right scale also depends on the owner's mode bit; the minute scale does not.
    if (!m_hideRightScale && (m_flags & kPainterRightScale)) {
        if (m_flags & kPainterMinuteScales)
            DrawRightScale();
        else if (m_owner == nullptr || !m_owner->IsModeBit1Set())
            DrawMainRightScale();
    }
    SetTextAlign(h, v);
}

// The GDI+ graphics object goes before the device context it was made from. The print flag is
// cleared as well, so it must be set again before each print pass.
void CChartPainter::EndPaint(CDC*)
{
    if (m_graphics != nullptr && GetGdiPlusFlat() != nullptr) {
        GetGdiPlusFlat()->deleteGraphics(m_graphics);
        m_graphics = nullptr;
    }
    if (m_dc != nullptr)
        m_dc->SetBkMode(m_savedBkMode);
    m_dc.reset();
    m_printPass = false;
}

void CChartPainter::DrawLine(int x1, int y1, int x2, int y2)
{
    m_dc->MoveTo(x1, y1);
    m_dc->LineTo(x2, y2);
}

// Only the colour comes from the grid entry; width and style are the caller's.
void CChartPainter::DrawGridLine(int x1, int y1, int x2, int y2, int width, int style)
{
    if (m_dc == nullptr)
        return;
    CPen pen(style, width, m_colours[1]->color);
    CPen* old = SelectPen(&pen);
    DrawLine(x1, y1, x2, y2);
    m_dc->SelectObject(old);
}

// Places the text so that its aligned point falls on (x, y), and returns the start used, also when
// there is no device context. Centred both ways at (100, 50), a text of 40 by 16 starts at (80,
// 42). The angle, in degrees, moves only the start; it does not turn the font.
POINT CChartPainter::DrawTextAt(int x, int y, int angle, const CString& text, int mode)
{
    SIZE size{};
    if (m_dc != nullptr)
        ::GetTextExtentPoint32A(m_dc->GetSafeHdc(), text, text.GetLength(), &size);
    const double w = size.cx, h = size.cy;
    const double a = angle * 3.14159265358979323846 / 180.0;
    double hx = m_alignH == 0 ? 0 : m_alignH == 1 ? 0.5 : m_alignH == 2 ? 1 : -1;
    double vy = m_alignV == 0 ? 0 : m_alignV == 4 ? 0.5 : m_alignV == 8 ? 1 : -1;
    // If either alignment value is unknown, both are replaced: left, with the text's bottom on y.
    if (hx < 0 || vy < 0) {
        hx = 0;
        vy = 1;
    }
    POINT start{ChartPixel(x - std::cos(a) * hx * w - std::sin(a) * vy * h),
                ChartPixel(y + std::sin(a) * hx * w - std::cos(a) * vy * h)};
    // For these alignment pairs the start is taken directly from the anchor, without the angle's
    // share; at angle 0 the result agrees with the formula.
    if (hx == 0 && vy == 0.5)
        start.y = ChartPixel(y - h / 2);
    else if (hx == 0.5 && vy == 0)
        start.y = y;
    else if (hx == 0 && vy == 0)
        start = POINT{x, y};
    if (m_dc == nullptr)
        return start;
    // Bit 2 of mode frames the text with the border pen, closing 3 pixels above the text's
    // measured bottom.
    if (mode & 2) {
        CPen pen;
        pen.Attach(CreateColorItemPen(m_colours[3]));
        CPen* old = SelectPen(&pen);
        DrawRectLines(start.x, start.y, start.x + size.cx, start.y + size.cy - 3);
        m_dc->SelectObject(old);
    }
    m_dc->TextOut(start.x, start.y, text);
    return start;
}

// A positive step with an item sets single pixels: step 3 from 10 to 20 gives 10, 13, 16 and 19.
// Step 0 draws a full line, in the selected pen when item is null. A negative step, or a positive
// one without an item, draws nothing.
void CChartPainter::DrawDottedLine(int x1, int y1, int x2, int y2, int step, const ColorItem* item)
{
    if (m_dc == nullptr)
        return;
    if (step > 0 && item != nullptr) {
        // Dots run along a row or a column only: with different rows x2 is ignored. The start must
        // not lie beyond the end, or the loop sets nothing.
        if (y1 == y2) {
            for (int x = x1; x <= x2; x += step)
                m_dc->SetPixel(x, y1, item->color);
        } else {
            for (int y = y1; y <= y2; y += step)
                m_dc->SetPixel(x1, y, item->color);
        }
        return;
    }
    if (step != 0)
        return;
    if (item == nullptr) {
        DrawLine(x1, y1, x2, y2);
        return;
    }
    CPen pen;
    pen.Attach(CreateColorItemPen(item));
    CPen* old = SelectPen(&pen);
    DrawLine(x1, y1, x2, y2);
    m_dc->SelectObject(old);
}

void CChartPainter::DrawCircle(int x, int y, int r)
{
    // GDI leaves out the right and bottom edges of the bounding box, so the extra pixel keeps the
    // circle even around its centre.
    if (m_dc != nullptr)
        m_dc->Ellipse(x - r, y - r, x + r + 1, y + r + 1);
}

void CChartPainter::DrawCross(POINT pt, int n)
{
    if (m_dc == nullptr)
        return;
    // LineTo does not draw its end point, so each stroke goes one pixel further to make the arms
    // equally long.
    DrawLine(pt.x - n, pt.y - n, pt.x + n + 1, pt.y + n + 1);
    DrawLine(pt.x + n, pt.y - n, pt.x - n - 1, pt.y + n + 1);
}

void CChartPainter::DrawRectLines(int l, int t, int r, int b)
{
    if (m_dc == nullptr)
        return;
    // Polyline does not close the figure by itself, hence the first corner again at the end. The
    // inside is not filled.
    const POINT corners[5] = {{l, t}, {r, t}, {r, b}, {l, b}, {l, t}};
    m_dc->Polyline(corners, 5);
}

void CChartPainter::DrawMarginText(const CString& text, bool bottomRow)
{
    // Zero units would divide by zero in the row height.
    if (m_dc == nullptr || m_yUnits == 0)
        return;
    int rowHeight = m_plotHeight / m_yUnits;
    // A box one grid row high in the left margin: a plot of 200 pixels with 10 units gives 20.
    RECT box{m_subArea.left + 8, m_plotTop, m_plotLeft - 4, m_plotTop + rowHeight};
    UINT format = DT_WORDBREAK | DT_TOP;
    if (bottomRow) {
        box.bottom = m_plotBottom - 1;
        box.top = box.bottom - rowHeight;
        // DrawText honours DT_BOTTOM only together with DT_SINGLELINE, so the bottom text does not
        // wrap.
        format = DT_WORDBREAK | DT_BOTTOM | DT_SINGLELINE;
    }
    CFont font;
    font.CreateFontIndirect(&SetFontHeight(5));
    CFont* old = m_dc->SelectObject(&font);
    m_dc->DrawText(text, &box, format);
    m_dc->SelectObject(old);
}

// Centres the note in the height of the bottom margin, 8 pixels in from the plot's right edge for
// alignment 2 and from its left edge for any other value.
void CChartPainter::DrawAxisNote(const CString& text, int alignment)
{
    if (m_dc == nullptr)
        return;
    CFont font;
    font.CreateFontIndirect(&SetFontHeight(4));
    CFont* old = m_dc->SelectObject(&font);
    int h = m_alignH, v = m_alignV;
    int y = m_plotBottom + m_marginBottom / 2 + 1;
    if (alignment == 2) {
        SetTextAlign(2, 4);
        DrawTextAt(m_plotRight - 8, y, 0, text, 0);
    } else {
        SetTextAlign(0, 4);
        DrawTextAt(m_plotLeft + 8, y, 0, text, 0);
    }
    SetTextAlign(h, v);
    m_dc->SelectObject(old);
}

void CChartPainter::DrawLegendLine(const ColorItem* colour, int row, const CString& text)
{
    if (m_dc == nullptr)
        return;
    const LOGFONTA& lf = SetFontHeight(3);
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* old = m_dc->SelectObject(&font);
    // The spacing follows the right margin: 50 pixels give 6, so the line runs from 12 to 36 right
    // of the plot and the text starts at 42.
    int e = (m_subArea.right - m_plotRight) / 10 + 1;
    // Rows are one and a half font heights apart: at height 15, row 2 lies 45 pixels below the
    // plot's top.
    int y = ChartPixel(m_plotTop + row * 1.5 * std::abs(lf.lfHeight));
    // The line uses the pen the caller has selected; the colour argument affects only the text.
    DrawLine(m_plotRight + 2 * e, y, m_plotRight + 6 * e, y);
    COLORREF oldText = m_dc->SetTextColor(colour != nullptr ? colour->color : 0);
    int h = m_alignH, v = m_alignV;
    SetTextAlign(0, 4);
    DrawTextAt(m_plotRight + 7 * e, y, 0, text, 0);
    SetTextAlign(h, v);
    m_dc->SetTextColor(oldText);
    m_dc->SelectObject(old);
}

// Rewrites the shared LOGFONT for a kind and returns it. Kind 3 on a plot size of 500 gives 20; on
// 300 it gives 12, which the minimum lifts to 15. Kind 10 and unlisted kinds do not set a weight,
// so the one from the preceding call stays.
const LOGFONTA& CChartPainter::SetFontHeight(int kind)
{
    LOGFONTA& lf = SharedLogFont();
    const double s = m_plotSize;
    int height = std::abs(lf.lfHeight);
    bool floor = true;
    // The kinds bounded by a margin measure that margin in their own font: their height is the
    // font's cell, which the margin holds, so the bound cannot lift itself paint after paint
    // with a face whose cell is taller than its characters.
    bool cell = false;
    switch (kind) {
    case 0: height = ChartPixel(s / 15); lf.lfWeight = FW_BOLD; break;
    case 1:
    case 2: height = ChartPixel(s * 0.05); lf.lfWeight = FW_BOLD; break;
    case 3: height = ChartPixel(s * 0.04); lf.lfWeight = FW_MEDIUM; break;
    case 4:
        // With a bottom margin of 23 and a gap of 4 the bound is 18; a plot size of 400 asks for
        // 16 and gets it.
        height = std::min(ChartPixel(s * 0.04), m_marginBottom - m_tickGaps[3] - 1);
        lf.lfWeight = FW_MEDIUM;
        cell = true;
        break;
    case 5:
    case 6:
    case 8:
    case 9: height = 15; lf.lfWeight = FW_MEDIUM; floor = false; break;  // the scales' one font
    case 10: height = 12; floor = false; break;
    case 11:
    case 12:
        height = std::min(ChartPixel(s * 0.1), m_marginTop - m_tickGaps[1] - 2);
        lf.lfWeight = kind == 12 ? FW_BOLD : FW_DONTCARE;
        cell = true;
        break;
    default: floor = false; break;
    }
    // Applied after the margin bounds, so in a very small margin the minimum wins.
    if (floor)
        height = std::max(height, kMinimumFontHeight);
    // Windows reads a positive lfHeight as the height of the cell and a negative one as that of
    // the characters.
    lf.lfHeight = cell ? height : -height;
    return lf;
}

// The painter owns the returned font, so callers must not delete it. Kinds without a slot of their
// own share slot 4, and asking for another of them can delete the handle returned before.
HFONT CChartPainter::GetFont(int kind)
{
    int slot = kind == 4 ? 0 : (kind == 5 || kind == 6 || kind == 8 || kind == 9) ? 1 : kind == 10 ? 2 : kind == 11 ? 3 : 4;
    // The font is made again only when its description changed since the last paint.
    const LOGFONTA& wanted = SetFontHeight(kind);
    // Compares the whole structure byte by byte, including what follows the end of the face name.
    if (m_fonts[slot] != nullptr && std::memcmp(&m_fontMadeFrom[slot], &wanted, sizeof wanted) == 0)
        return m_fonts[slot];
    if (m_fonts[slot] != nullptr)
        ::DeleteObject(m_fonts[slot]);
    m_fonts[slot] = ::CreateFontIndirectA(&wanted);
    m_fontMadeFrom[slot] = wanted;
    return m_fonts[slot];
}

// Holds one rectangle per text: setting a known text again moves it instead of adding a second
// entry.
void CChartPainter::SetHotTextRect(const CString& text, const RECT& rect)
{
    for (auto& entry : m_hotTexts)
        if (entry.first == text) {
            entry.second = rect;
            return;
        }
    m_hotTexts.emplace_back(text, rect);
}

// The earliest added text wins where rectangles overlap. A miss returns 0 and leaves the last text
// hit in m_hotText, so read that only after a 1.
int CChartPainter::HitTestHotText(int x, int y)
{
    POINT pt{x, y};
    for (const auto& entry : m_hotTexts)
        if (::PtInRect(&entry.second, pt)) {
            m_hotText = entry.first;
            return 1;
        }
    return 0;
}

// Answers -1 without an owner, which is not a valid bar index.
int CChartPainter::GetExtremeBar(bool lowest) const
{
    return m_owner != nullptr ? m_owner->GetExtremeBar(lowest) : -1;
}

int CChartPainter::TestFigureFlag(int flag) const
{
    return m_owner != nullptr ? m_owner->TestFigureFlag(flag) : 0;
}

bool CChartPainter::GetAxisTimeText(double position, CString& out, bool last) const
{
    if (m_owner == nullptr)
        return false;
    // The request for the last text takes precedence over the figure style.
    int format = last ? 4 : (m_owner->GetFigureStyle() & (0x400000 | 0x200000)) ? 2 : 3;
    return m_owner->GetTimeText(position + m_hOffset, format, out);
}

// Icons set through SetIcons come before the process-wide ones; without an image list nothing is
// drawn.
void CChartPainter::DrawIcon(int index, int x, int y, int style)
{
    ChartIcons* icons = m_icons != nullptr ? m_icons : GetDefaultChartIcons();
    if (m_dc != nullptr && icons->HasImageList())
        icons->DrawIcon(m_dc.get(), index, x, y, style);
}

// The colour travels as a float, which holds whole numbers up to 24 bits exactly, so no RGB value
// is altered.
void CChartPainter::DrawColumn(int left, int top, int right, int bottom, const ColorItem* item, uint32_t flags)
{
    if (m_dc == nullptr || item == nullptr)
        return;
    // The display settings' 3-D column: mode 2 with flag 8, else mode 1.
    GetPublicData()->Draw3DColumn(m_dc.get(), left, top, right, bottom, (flags & 8) ? 2 : 1,
                                  static_cast<float>(item->color), 0);
}

// Accepts a target by its scheme in any letter case, and refuses it if it contains white space,
// quotes or angle brackets.
bool IsWebHotTextTarget(const CString& target)
{
    CString lower = target;
    lower.MakeLower();
    for (const char* scheme : {"http://", "https://"}) {
        int n = lstrlenA(scheme);
        // The length must exceed the scheme's, so a scheme with nothing after it is refused.
        if (lower.GetLength() > n && lower.Left(n) == scheme)
            return lower.FindOneOf(" \t\r\n\"<>") < 0;
    }
    return false;
}
