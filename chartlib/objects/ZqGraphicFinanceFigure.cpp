/*
 * Draws one column of a finance report as a row of three-dimensional bars, each with its date
 * below and its value above. SetItems copies the chosen column out of the report rows, and
 * SetTitle then picks a unit from those items, so the unit descriptor and the items must be in
 * place before the title is set. Draw paints the background and the title strip first, because the
 * strip sets titleHeight, from which GetColumnRect places the columns for drawing and hit testing
 * alike. Colours set through SetBarColours live in the items and are lost when SetItems rebuilds
 * them.
 */
#include "chartlib/objects/ZqGraphicFinanceFigure.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include "chartlib/objects/CentredLabel.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/Wnd.h"

IMPLEMENT_SERIAL(CZqGraphicFinanceFigure, CZqDrawObj, 0)

namespace {

constexpr int kPrintFontId = 2016;  // "打印标题文本"
constexpr COLORREF kNegativeFrom = 0xD4D4D4;
constexpr COLORREF kWhite = 0xFFFFFF;

// The colour channels of a value that may carry flag bits in its high byte.
COLORREF Rgb(COLORREF colour) { return colour & 0xFFFFFF; }

// Turns each channel round, so (10,20,30) becomes (245,235,225). DrawItem uses it for the dates of
// odd columns.
COLORREF Inverted(COLORREF colour)
{
    return RGB(255 - GetRValue(colour), 255 - GetGValue(colour), 255 - GetBValue(colour));
}

// Multiplying before dividing keeps the precision: a channel of 254 gives 1016 / 5 = 203, where
// dividing first would give 200.
COLORREF EightyPercent(COLORREF colour)
{
    return RGB(GetRValue(colour) * 4 / 5, GetGValue(colour) * 4 / 5, GetBValue(colour) * 4 / 5);
}

// A value that is not a number counts as none.
double Finite(double value) { return std::isfinite(value) ? value : 0.0; }

void MakeFixedSys(CFont& font)
{
    HDC screen = ::GetDC(nullptr);
    // A negative height asks for the character height without internal leading. At 96 dots per
    // inch 12 points give -16; 96 also stands in when there is no screen context.
    const int height = -::MulDiv(12, screen != nullptr ? ::GetDeviceCaps(screen, LOGPIXELSY) : 96, 72);
    if (screen != nullptr)
        ::ReleaseDC(nullptr, screen);
    font.CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, "FixedSys");
}

SIZE TextSize(HDC dc, const CString& text)
{
    SIZE size{0, 0};
    // An empty text has no extent of its own, so it gets the height of the selected font and no
    // width. FontHeight relies on this to measure a font.
    if (text.IsEmpty()) {
        TEXTMETRICA metrics{};
        ::GetTextMetricsA(dc, &metrics);
        size.cy = metrics.tmHeight;
        return size;
    }
    ::GetTextExtentPoint32A(dc, text, text.GetLength(), &size);
    return size;
}

// The faces take the context's own pen and brush, which Draw selects once for all the items:
// a face only sets their colour.
void FillFace(HDC dc, const POINT (&points)[4], COLORREF colour)
{
    ::SetDCBrushColor(dc, colour);
    ::SetDCPenColor(dc, colour);
    ::Polygon(dc, points, 4);
}

// Selecting a font is dear: the labels of a figure mostly share one.
void UseFont(HDC dc, HGDIOBJ font)
{
    // A null font leaves the present one selected. Measuring works on whatever font is selected,
    // so this must come before TextSize or FontHeight.
    if (font != nullptr && ::GetCurrentObject(dc, OBJ_FONT) != font)
        ::SelectObject(dc, font);
}

// The background colour is left alone: Draw paints the labels in transparent mode.
void DrawLabel(HDC dc, const CString& text, const RECT& rect, COLORREF colour)
{
    ::SetTextColor(dc, Rgb(colour));
    DrawCentredLabel(dc, text.GetString(), text.GetLength(), rect);
}

}  // namespace

// The window pointer is kept and used for later repaints, so the window must outlive them; null is
// accepted and means no repaint unless Repaint is given a window.
CZqGraphicFinanceFigure::CZqGraphicFinanceFigure(CWnd* pView) : view(pView)
{
    MakeFixedSys(textFont);
    MakeFixedSys(titleFont);
    unitText = "万";
    SetName("[财务图示]");
}

CZqGraphicFinanceFigure::~CZqGraphicFinanceFigure() { items.clear(); }

void CZqGraphicFinanceFigure::Serialize(CArchive& ar)
{
    // The items are rebuilt by the view after loading: only the object itself is kept.
    CZqDrawObj::Serialize(ar);
}

// Drops the items and leaves the base's stock record, which CZqDrawObj's destructor frees.
void CZqGraphicFinanceFigure::ReleaseData() { items.clear(); }

int CZqGraphicFinanceFigure::SetBounds(const RECT* rect, CZqView* pHost)
{
    // The base refuses a null rectangle, so *rect is read below only once it is known to exist.
    if (CZqDrawObj::SetBounds(rect, pHost) == 0)
        return 0;
    // Drawing and hit testing work from chartRect, not bounds, so the two must move together.
    chartRect = *rect;
    return 1;
}

void CZqGraphicFinanceFigure::SetItems(const std::vector<const FinanceReportRow*>& rows)
{
    items.clear();
    for (const FinanceReportRow* row : rows) {
        // A null row ends the list, while a row too short for the column is merely skipped. With
        // column 3 and rows of 5 values, 2 values, null and 5 values, one item results.
        if (row == nullptr)
            break;
        // The column is the view's choice: a row that lacks it has no value to show.
        if (column < 0 || static_cast<size_t>(column) >= row->values.size())
            continue;
        auto item = std::make_unique<FinanceBarItem>();
        // Date and value are copied, so the rows need not live on after the call.
        item->date = row->date;
        item->value = row->values[static_cast<size_t>(column)];
        items.push_back(std::move(item));
    }
    Repaint(nullptr);
}

// Index -1 paints the whole set of items and succeeds even when there are none; another index out
// of range returns 0 without a repaint. A second or third colour of -1 takes the first.
int CZqGraphicFinanceFigure::SetBarColours(int index, COLORREF colour1, COLORREF colour2, COLORREF colour3,
                                          BOOL redraw)
{
    const COLORREF second = colour2 == static_cast<COLORREF>(-1) ? colour1 : colour2;
    const COLORREF third = colour3 == static_cast<COLORREF>(-1) ? colour1 : colour3;
    auto paint = [&](FinanceBarItem& item) {
        item.barColour = colour1;
        item.barColour2 = second;
        item.barColour3 = third;
    };
    if (index == -1) {
        for (auto& item : items)
            paint(*item);
    } else if (index < 0 || index >= GetItemCount()) {
        return 0;
    } else {
        paint(*items[static_cast<size_t>(index)]);
    }
    if (redraw && view != nullptr && view->GetSafeHwnd() != nullptr)
        ::InvalidateRect(view->GetSafeHwnd(), &chartRect, TRUE);
    return 1;
}

void CZqGraphicFinanceFigure::SetUnitDescriptor(const FinanceUnitDescriptor& descriptor)
{
    unitDescriptor = descriptor;
    // The unit is read as a C string on the lines that follow, so its last byte is forced to be
    // the terminator, cutting a text that fills the array.
    unitDescriptor.unit[sizeof(unitDescriptor.unit) - 1] = '\0';
    valueDivisor = unitDescriptor.divisor;
    unitText = unitDescriptor.unit;
}

// Appends the unit in brackets: with title X, divisor 1000 and a smallest value of 250000 the
// result is X(亿元). The unit comes from the items held at this moment, so the title must be set
// again after SetItems if the magnitudes change. An empty or null text leaves the title empty, and
// Draw then shows no strip.
void CZqGraphicFinanceFigure::SetTitle(LPCSTR text)
{
    title = text != nullptr ? text : "";
    if (title.IsEmpty())
        return;
    ChooseUnit();
    if (!unitText.IsEmpty())
        title += "(" + unitText + ")";
}

// Null is ignored, so a security once set cannot be taken away here. Draw merely tests the
// pointer, as one of the two ways to allow the title strip.
void CZqGraphicFinanceFigure::SetSecurity(StockEntry* pSecurity)
{
    if (pSecurity != nullptr && pSecurity != security)
        security = pSecurity;
}

void CZqGraphicFinanceFigure::SetShowFlag(int value, BOOL redraw)
{
    showFlag = value;
    if (redraw && view != nullptr && view->GetSafeHwnd() != nullptr)
        ::InvalidateRect(view->GetSafeHwnd(), &chartRect, TRUE);
}

void CZqGraphicFinanceFigure::Repaint(CWnd* pView)
{
    CWnd* target = pView != nullptr ? pView : view;
    // InvalidateRect with a null window handle would repaint every window on the desktop, so a
    // window not yet created must be left out.
    if (target != nullptr && target->GetSafeHwnd() != nullptr)
        ::InvalidateRect(target->GetSafeHwnd(), &bounds, TRUE);
}

// Returns null for a number out of range, which covers the -1 and -2 of HitColumn. The item stays
// owned by the list, so the pointer dies with the next SetItems or ReleaseData.
const FinanceBarItem* CZqGraphicFinanceFigure::GetItem(int index) const
{
    return index >= 0 && index < GetItemCount() ? items[static_cast<size_t>(index)].get() : nullptr;
}

// Returns the divisor for the shown values and, as a side effect, rewrites unitText to match, so
// the two must be used together. The choice follows the smallest value that is not zero, so that
// it still shows usable digits, and one divisor serves the whole figure.
int CZqGraphicFinanceFigure::ChooseUnit()
{
    double smallest = 0.0;
    for (const auto& item : items) {
        const double magnitude = std::fabs(Finite(item->value));
        // Zeros and values that are not numbers are passed over; counting them would pin the
        // smallest at 0. Items 0, 250000 and 3000000 give 250000.
        if (magnitude != 0.0 && (smallest == 0.0 || magnitude < smallest))
            smallest = magnitude;
    }
    const int divisor = unitDescriptor.divisor;
    int chosen = 1;
    // A percentage keeps its unit text and the descriptor's own divisor, whatever the magnitudes.
    if (unitText.CompareNoCase("%") == 0) {
        chosen = divisor;
    } else if (divisor == 1000) {
        // Thousands of yuan.
        if (smallest > 100000) {
            // The test is strict: 250000 is divided to 2.50, while exactly 100000 stays in the
            // branch below with divisor 1000.
            chosen = 100000;
            unitText = "亿元";
        } else {
            chosen = 1000;
            unitText = smallest > 1000 ? CString("百万元") : CString(unitDescriptor.unit);
        }
    } else if (divisor == 10000) {
        // Ten thousands of shares.
        if (smallest > 10000) {
            chosen = 10000;
            unitText = "亿股";
        } else if (smallest > 100) {
            chosen = 100;
            unitText = "百万股";
        } else {
            chosen = 10000;
            unitText = unitDescriptor.unit;
        }
    }
    // A descriptor divisor of zero or less can reach this point through the percentage branch, and
    // the result is later divided by.
    return std::max(chosen, 1);
}

CString CZqGraphicFinanceFigure::FormatValue(double value, int divisor) const
{
    value = Finite(value);
    // Zero and values that are not numbers share this placeholder; DrawItem gives neither a bar.
    if (value == 0.0)
        return "__";
    // The sign is taken off here and put back at the end from the value itself, so the choice of
    // decimals depends on magnitude alone.
    const double quotient = std::fabs(value) / std::max(divisor, 1);
    CString text;
    // Without decimals the fraction is cut, not rounded: 2.9 shows as 2. Otherwise a quotient
    // below 1 gets five decimals (0.05000) and a larger one two (2.50), so small values do not
    // shrink to 0.00.
    if (valueDecimals == 0)
        text.Format("%.0f", std::trunc(quotient));
    else if (quotient < 1.0)
        text.Format("%.5f", quotient);
    else
        text.Format("%4.2f", quotient);
    return value < 0.0 ? "-" + text : text;
}

CString CZqGraphicFinanceFigure::DateLabel(int32_t date)
{
    CString text;
    // The date is a number of the form year, month, day. 20231231 leaves 1231, above 700, and
    // shows as 2023; 20230630 leaves 630 and shows in full.
    text.Format("%d", date % 10000 > 700 ? date / 10000 : date);
    return text;
}

CRect CZqGraphicFinanceFigure::NormalisedChart() const
{
    // Works on a copy with ordered edges, since chartRect may have been dragged inside out and
    // PtInRect finds nothing in such a rectangle.
    CRect area(chartRect);
    area.NormalizeRect();
    return area;
}

CRect CZqGraphicFinanceFigure::GetColumnRect(int index) const
{
    const CRect area = NormalisedChart();
    const int n = GetItemCount();
    // Without items there is no width to divide by, so the whole area is returned.
    if (n == 0)
        return area;
    // Whole-number division leaves a remainder at the right: three columns in 100 pixels are 33
    // wide each, and the last pixel belongs to none.
    const int width = area.Width() / n;
    // The top depends on titleHeight, which Draw sets, so columns found between two paints match
    // the picture drawn last.
    return CRect(area.left + index * width, area.top + titleHeight, area.left + (index + 1) * width, area.bottom);
}

// Returns -2 outside the chart and -1 inside it but on no column, as on the title strip or the
// remainder at the right. PtInRect leaves out right and bottom edges, so a point on a shared edge
// belongs to the next column.
int CZqGraphicFinanceFigure::HitColumn(POINT point) const
{
    if (!NormalisedChart().PtInRect(point))
        return -2;
    for (int i = 0; i < GetItemCount(); ++i)
        if (GetColumnRect(i).PtInRect(point))
            return i;
    return -1;
}

int CZqGraphicFinanceFigure::GetTipText(CString& text, POINT point)
{
    const int hit = HitColumn(point);
    if (hit == -2) {
        text.Empty();
        return 0;
    }
    const FinanceBarItem* item = GetItem(hit);
    // Inside the chart but off the columns the tip is the bare title, unit included; outside it
    // the text is emptied and 0 returned.
    if (item == nullptr) {
        text = title;
        return 1;
    }
    // Cuts off the unit that SetTitle appended: the value below is printed undivided, so it goes
    // with the descriptor's unit and not the chosen one.
    const int cut = title.Find('(');
    text = cut >= 0 ? title.Left(cut) : title;
    text.AppendFormat("  日期：%8d", item->date);
    // One byte longer than the descriptor's array and zeroed, so the copy is terminated even when
    // the array is full.
    char unit[sizeof(unitDescriptor.unit) + 1] = {};
    std::memcpy(unit, unitDescriptor.unit, sizeof(unitDescriptor.unit));
    text.AppendFormat("  数据：%f (%4s)", item->value, unit);
    return 1;
}

// On a printer the print font replaces even an item's own font. If the public data, the font entry
// or its font is absent, the chosen one is used, so text is measured and drawn in the same font
// either way.
CFont* CZqGraphicFinanceFigure::LabelFont(CDC* pDC, CFont* chosen)
{
    if (pDC->IsPrinting()) {
        CPublicData* data = GetPublicData();
        FontItem* printFont = data != nullptr ? data->GetFontMember(kPrintFontId) : nullptr;
        if (printFont != nullptr && printFont->font != nullptr)
            return printFont->font;
    }
    return chosen;
}

void CZqGraphicFinanceFigure::Draw(CDC* pDC, const CRect&)
{
    if (pDC == nullptr || pDC->GetSafeHdc() == nullptr)
        return;
    const CRect area = NormalisedChart();
    if (area.Width() == 0 || area.Height() == 0)
        return;
    HDC dc = pDC->GetSafeHdc();
    // DrawLabel does not set a background mode, so without this each label would stand on a block
    // of the background colour.
    const int savedMode = ::SetBkMode(dc, TRANSPARENT);
    const COLORREF savedText = ::GetTextColor(dc);
    const COLORREF savedBack = ::GetBkColor(dc);

    HBRUSH back = ::CreateSolidBrush(Rgb(backColour));
    ::FillRect(dc, &area, back);
    ::DeleteObject(back);
    HBRUSH frame = ::CreateSolidBrush(Rgb(frameColour));
    ::FrameRect(dc, &area, frame);
    ::DeleteObject(frame);

    // The context's font comes back once at the end: the strip and the labels leave theirs.
    const HGDIOBJ savedFont = ::GetCurrentObject(dc, OBJ_FONT);
    // Heights are cached by font handle for one paint. The next paint may go to a printer with
    // other measures, or find a handle reused for a different font.
    fontHeights.clear();
    // Must be reset before the strip is considered: when no strip is drawn the columns start at
    // the very top.
    titleHeight = 0;
    if (titleHost != nullptr && (titleHost->GetCurrentStock0() != nullptr || security != nullptr) && !title.IsEmpty())
        DrawTitleStrip(pDC, area);

    DrawColumnLines(dc);
    // The labels' usual font stays selected across the items: each then finds it in place.
    UseFont(dc, LabelFont(pDC, &textFont)->GetSafeHandle());
    // The stock brush and pen take their colour from the context, so faces can change colour
    // without creating objects, and neither may be deleted. DrawItem relies on this selection.
    const HGDIOBJ savedBrush = ::SelectObject(dc, ::GetStockObject(DC_BRUSH));
    const HGDIOBJ savedPen = ::SelectObject(dc, ::GetStockObject(DC_PEN));
    const COLORREF savedBrushColour = ::GetDCBrushColor(dc);
    const COLORREF savedPenColour = ::GetDCPenColor(dc);
    for (int i = 0; i < GetItemCount(); ++i)
        DrawItem(pDC, i, 0);
    ::SetDCPenColor(dc, savedPenColour);
    ::SetDCBrushColor(dc, savedBrushColour);
    ::SelectObject(dc, savedPen);
    ::SelectObject(dc, savedBrush);
    UseFont(dc, savedFont);

    ::SetTextColor(dc, savedText);
    ::SetBkColor(dc, savedBack);
    ::SetBkMode(dc, savedMode);
}

void CZqGraphicFinanceFigure::DrawColumnLines(HDC dc)
{
    // One dotted pen for the lines between the columns. They go first: nothing of a column
    // reaches its right edge, and the next column's labels still cover its line as before.
    if (GetItemCount() < 2)
        return;
    // A cosmetic dotted pen needs width 1; a wider one would come out solid.
    HPEN dotted = ::CreatePen(PS_DOT, 1, Rgb(frameColour));
    HGDIOBJ savedPen = ::SelectObject(dc, dotted);
    // The last column is left out, since its right side is not a border between two columns.
    for (int i = 0; i < GetItemCount() - 1; ++i) {
        const CRect column = GetColumnRect(i);
        ::MoveToEx(dc, column.right, column.top, nullptr);
        ::LineTo(dc, column.right, column.bottom);
    }
    ::SelectObject(dc, savedPen);
    ::DeleteObject(dotted);
}

void CZqGraphicFinanceFigure::DrawTitleStrip(CDC* pDC, const CRect& area)
{
    HDC dc = pDC->GetSafeHdc();
    CFont* font = LabelFont(pDC, &titleFont);
    UseFont(dc, font->GetSafeHandle());  // Draw puts the context's own back
    const SIZE text = TextSize(dc, title);
    // Room for the text plus 11: a text 16 high makes a strip of 27. DrawItem later starts its
    // columns below this height.
    titleHeight = text.cy + 3 + 8;
    const CRect strip(area.left + 1, area.top, area.right, area.top + titleHeight);
    if (Rgb(titleBackColour) != Rgb(backColour)) {
        HBRUSH brush = ::CreateSolidBrush(Rgb(titleBackColour));
        ::FillRect(dc, &strip, brush);
        ::DeleteObject(brush);
    }
    HPEN pen = ::CreatePen(PS_SOLID, 1, Rgb(backColour));
    HGDIOBJ savedPen = ::SelectObject(dc, pen);
    ::MoveToEx(dc, strip.right - 1, strip.top, nullptr);
    ::LineTo(dc, strip.right - 1, strip.bottom);
    ::SelectObject(dc, savedPen);
    ::DeleteObject(pen);
    // A title too wide or too tall is left out whole, not cut, though the strip keeps its height.
    if (strip.bottom <= area.bottom && text.cx <= strip.Width())
        DrawLabel(dc, title, strip, titleTextColour);
}

// Sets out a column from the outside in: the date at the foot, the value's height and the bar's
// depth kept free at the top, and the bar between. The value is drawn last because its place
// depends on where the bar ends. Draw must have selected the context's own brush and pen before.
void CZqGraphicFinanceFigure::DrawItem(CDC* pDC, int index, UINT)
{
    const FinanceBarItem* item = GetItem(index);
    if (pDC == nullptr || item == nullptr)
        return;
    HDC dc = pDC->GetSafeHdc();
    const CRect column = GetColumnRect(index);

    const CString dateText = DateLabel(item->date);
    const double value = Finite(item->value);
    const CString valueText = FormatValue(value, ChooseUnit());

    CFont* dateFont = LabelFont(pDC, item->dateFont != nullptr ? item->dateFont : &textFont);
    CFont* valueFont = LabelFont(pDC, item->valueFont != nullptr ? item->valueFont : &textFont);
    const HGDIOBJ savedFont = ::GetCurrentObject(dc, OBJ_FONT);
    // Each font is selected before its height is asked for, because FontHeight measures the
    // selected font and files the result under the handle it is given.
    UseFont(dc, dateFont->GetSafeHandle());
    const int dateHeight = FontHeight(dc, dateFont->GetSafeHandle());
    UseFont(dc, valueFont->GetSafeHandle());
    const int valueHeight = FontHeight(dc, valueFont->GetSafeHandle());

    // Every bar area leaves room for the first bar's faces, so that the columns line up.
    const FinanceBarItem& first = *items.front();
    int firstDepth = first.width >= 1 ? first.width : column.Width() / 8;
    if (first.depth >= 1)
        firstDepth = first.depth;
    const CRect dateRect(column.left, column.bottom - dateHeight, column.right, column.bottom);
    // With the column top at 20, a value height of 16 and a depth of 10, the area starts at 46.
    // The tallest bar's back edge then reaches 36, which leaves exactly 20 to 36 for its value.
    const CRect area(column.left, column.top + valueHeight + firstDepth, column.right, dateRect.top);

    UseFont(dc, dateFont->GetSafeHandle());
    const COLORREF dateColour = index % 2 == 1 ? Inverted(Rgb(item->dateColour)) : Rgb(item->dateColour);
    DrawLabel(dc, dateText, dateRect, dateColour);

    // Stays at the foot of the area when no bar is drawn, so the placeholder for zero sits just
    // above the date.
    int labelBottom = area.bottom;
    if (area.Height() > 0 && value != 0.0)
        DrawBar(pDC, *item, column, area, &labelBottom);

    // The value is dropped when it would rise above the column, as can happen when an item is
    // deeper than the first one.
    if (labelBottom - column.top >= valueHeight) {
        UseFont(dc, valueFont->GetSafeHandle());
        const CRect valueRect(column.left, labelBottom - valueHeight, column.right, labelBottom);
        DrawLabel(dc, valueText, valueRect, value < 0.0 ? kWhite : item->valueColour);
    }
    UseFont(dc, savedFont);
}

// The caller must have selected the font already: on a miss the selected font is measured. A paint
// meets few fonts, so a plain search is enough.
int CZqGraphicFinanceFigure::FontHeight(HDC dc, HGDIOBJ font)
{
    for (const auto& [known, height] : fontHeights)
        if (known == font)
            return height;
    const int height = TextSize(dc, CString()).cy;
    fontHeights.emplace_back(font, height);
    return height;
}

// Draws the front, top and side of one bar and reports the upper edge of its back through barTop.
// Heights are relative to the largest magnitude in the figure, and a negative value also rises
// from the bottom, told apart by its colours. When no item has a magnitude barTop is left as the
// caller set it.
void CZqGraphicFinanceFigure::DrawBar(CDC* pDC, const FinanceBarItem& item, const CRect& column, const CRect& area,
                                      int* barTop)
{
    double maximum = 0.0;
    for (const auto& other : items)
        maximum = std::max(maximum, std::fabs(Finite(other->value)));
    const double magnitude = std::fabs(Finite(item.value));
    if (maximum <= 0.0)
        return;
    // A value of 50 against a maximum of 200 in an area 100 high gives 25. At least one pixel is
    // kept, so a tiny value beside a huge one still shows.
    const int height = std::max(1, static_cast<int>(magnitude * area.Height() / maximum));
    const int width = item.width >= 1 ? item.width : column.Width() / 8;
    const int depth = item.depth >= 1 ? item.depth : width;
    const int faceWidth = column.Width() / 3;
    // Centres the front together with the side face. In a column 90 wide the side takes 11 and the
    // front 30, so the bar starts 24 in and ends at 65, leaving 25.
    const int left = column.left + (column.Width() - faceWidth - width) / 2;
    const int right = left + faceWidth;
    const int bottom = area.bottom;
    const int top = bottom - height;

    const bool negative = item.value < 0.0;
    const COLORREF colour = negative ? kWhite : Rgb(item.barColour);
    CPublicData* data = GetPublicData();
    // The front face needs the public data; without it the top and side are still drawn.
    if (data != nullptr)
        data->DrawGradientFill(pDC, left, top, right, bottom, 0, negative ? static_cast<float>(kWhite) : 0.0f,
                               negative ? kNegativeFrom : colour);
    HDC dc = pDC->GetSafeHdc();
    // Both faces lean back by the same offset, width to the right and depth upwards, so they share
    // the edge from the front's top right corner.
    const POINT topFace[4] = {{left, top}, {left + width, top - depth}, {right + width, top - depth}, {right, top}};
    const POINT sideFace[4] = {{right, top}, {right + width, top - depth}, {right + width, bottom - depth},
                               {right, bottom}};
    FillFace(dc, topFace, EightyPercent(colour));
    FillFace(dc, sideFace, colour);
    *barTop = top - depth;
}
