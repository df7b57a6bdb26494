// What the K-line pane draws across its figures: the cross-hair, the date labels of the time
// axis, the period label, and the magnifier box around the cursor bar.
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>
#include "chartlib/objects/ChartDates.h"
#include "chartlib/objects/DrawTechKLine.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/panes/CutTechAnalysis.h"
#include "chartlib/panes/KLineAnswerHooks.h"
#include "chartlib/panes/KLineDataSet.h"
#include "chartlib/quotepanels/ChartThumbnail.h"
#include "chartlib/settings/DisplayItems.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/Bitmap.h"
#include "platform/classlib/Font.h"
#include "platform/classlib/Pen.h"

namespace {
constexpr int16_t kBackgroundColourId = 4;
constexpr int16_t kLabelTextColourId = 5;    // "固定文本"
constexpr int16_t kFrameColourId = 21;       // "图形边框线"
constexpr int16_t kGridColourId = 22;        // "图形坐标刻度线"
constexpr int16_t kAxisTextColourId = 23;    // "日线横坐标文本"
constexpr int16_t kCrossHairColourId = 55;   // "移动光标线"
constexpr int16_t kAxisFontId = 2010;        // "横向坐标"
constexpr uint32_t kPainterValueAxisLeft = 0x10;
constexpr uint32_t kDragIntervalStyle = 0x10000;
constexpr int kTickLength = 5;
constexpr int kLabelGap = 4;
constexpr COLORREF kPeriodBoxColour = RGB(255, 255, 0);
constexpr COLORREF kPeriodTextColour = RGB(30, 30, 30);
// Before the first bar: a date and a minute key that no bar has.
constexpr int kFirstPreviousDate = 19800101;
constexpr int kFirstPreviousMinute = 65;

FigurePainterPort* PainterOf(const CDrawTechKLine* figure)
{
    return figure != nullptr ? figure->GetPainter() : nullptr;
}

// A figure without a painter has zero margins, so the layout code then uses its full bounds.
RECT MarginsOf(const CDrawTechKLine* figure)
{
    const FigurePainterPort* painter = PainterOf(figure);
    return painter != nullptr ? painter->m_margins : RECT{};
}

bool ValueAxisLeft(const CDrawTechKLine* figure)
{
    const FigurePainterPort* painter = PainterOf(figure);
    return painter != nullptr && (painter->GetFlags() & kPainterValueAxisLeft) != 0;
}

// NULL means that the font is not configured; callers then keep the font already selected in the
// device context.
HFONT AxisFont()
{
    const FontItem* item = GetPublicData()->FindFontItem(kAxisFontId);
    return item != nullptr && item->font != nullptr ? static_cast<HFONT>(item->font->GetSafeHandle()) : NULL;
}

const ColorItem* ColourItem(int16_t id) { return GetPublicData()->GetColorMember(id); }

// Selections restored when the scope ends.
class DcState {
public:
    explicit DcState(HDC dc) : m_dc(dc), m_saved(::SaveDC(dc)) {}
    ~DcState() { ::RestoreDC(m_dc, m_saved); }
    // A copy would restore the same saved state a second time, so copying is ruled out.
    DcState(const DcState&) = delete;
    DcState& operator=(const DcState&) = delete;

private:
    HDC m_dc;
    int m_saved;
};

// The pen of a display colour: its style and width where it has them.
void MakePen(CPen& pen, int16_t id, COLORREF fallback)
{
    const ColorItem* item = ColourItem(id);
    // A negative style falls back to a solid line and a width below 1 to a single pixel. The
    // fallback colour is used only when the display colour does not exist.
    const int style = item != nullptr && item->penStyle >= 0 ? item->penStyle : PS_SOLID;
    const int width = item != nullptr && item->penWidth > 0 ? item->penWidth : 1;
    pen.CreatePen(style, width, item != nullptr ? item->color : fallback);
}

// The time-axis strip of the bottom figure.
RECT TimeAxisStrip(const CDrawTechKLine* bottom)
{
    RECT strip = bottom->bounds;
    // With a bottom edge at 500 and a bottom margin of 20, the strip starts at 481, just below the
    // plot area.
    strip.top = strip.bottom - MarginsOf(bottom).bottom + 1;
    return strip;
}
}  // namespace

void CCutTechAnalysis::Draw(CDC* pDC, const CRect&)
{
    if (pDC == nullptr)
        return;
    // The cross-hair is left out while the host has the interval-drag style; the time axis is
    // drawn either way.
    if (host == nullptr || host->TestActiveStyle(kDragIntervalStyle) == 0)
        DrawCrossHair(pDC);
    DrawTimeAxis(pDC, nullptr, nullptr, 1);
}

// Returns the lines with their initial values when there is no cross-hair, cursor bar or main
// figure, or when the bar has no position. DrawCrossHair takes a negative x as nothing to paint.
CrossHairLines CCutTechAnalysis::CurrentCrossHair()
{
    CrossHairLines lines;
    CDrawTechKLine* main = GetMainFigure();
    if (crossHair == 0 || cursorBar < 0 || main == nullptr)
        return lines;
    const double barX = main->GetBarXByIndex(cursorBar);
    if (barX < 0)
        return lines;
    // The vertical line crosses the whole pane, so its ends come from the top and bottom figures,
    // with the main figure standing in for a missing one.
    const CDrawTechKLine* top = topFigure != nullptr ? topFigure : main;
    const CDrawTechKLine* bottom = bottomFigure != nullptr ? bottomFigure : main;
    lines.x = static_cast<int>(barX);
    lines.top = bounds.top + MarginsOf(top).top + 1;
    lines.bottom = bounds.bottom - MarginsOf(bottom).bottom;
    // The horizontal line exists only outside modes 1 and 2, and a crossHairY of -1 leaves it out.
    // The vertical line is set in either case.
    if (modeByte != 1 && modeByte != 2 && crossHairY != -1) {
        lines.y = crossHairY;
        lines.left = bounds.left + MarginsOf(top).left + 1;
        lines.right = bounds.right - MarginsOf(bottom).right;
    }
    return lines;
}

// Follows the same width rule as MakePen, so the result matches the line that DrawCrossHair
// paints.
int CCutTechAnalysis::CrossHairPenWidth()
{
    const ColorItem* item = ColourItem(kCrossHairColourId);
    return item != nullptr && item->penWidth > 0 ? item->penWidth : 1;
}

void CCutTechAnalysis::DrawCrossHair(CDC* pDC)
{
    if (pDC == nullptr || pDC->GetSafeHdc() == NULL)
        return;
    const CrossHairLines lines = CurrentCrossHair();
    if (lines.x < 0)
        return;
    CPen pen;
    MakePen(pen, kCrossHairColourId, RGB(128, 128, 128));
    lines.Paint(pDC->GetSafeHdc(), pen);
}

// Finds the first bar at or after index that begins a new month (period type 6), a new year (7 to
// 9) or a new minute key (the other types up to 10). Returns its position, or -1 with empty text.
// For daily bars of 30 January, 31 January and 1 February, index 0 gives bar 0, and index 1 gives
// bar 2 with the text of February.
int CCutTechAnalysis::NextAxisLabel(int index, CString& text) const
{
    text.Empty();
    const int count = mainDataSet != nullptr ? mainDataSet->GetBarCount() : 0;
    const BarRecord* bars = mainDataSet != nullptr ? mainDataSet->GetBars() : nullptr;
    if (bars == nullptr || count <= 0 || index < 0 || index >= count)
        return -1;
    const bool daily = periodType == 6;
    const bool yearly = periodType >= 7 && periodType <= 9;
    ChartDate previous;
    uint32_t previousMinute = kFirstPreviousMinute;
    // Without an earlier bar the comparison starts from values that real bars do not have, so the
    // first dated bar gets a label.
    if (index == 0) {
        previous.year = kFirstPreviousDate / 10000;
        previous.month = kFirstPreviousDate / 100 % 100;
    } else {
        // Otherwise the bar before index is the reference, so a search that starts in the middle
        // of a month does not label that month again.
        const uint32_t before = static_cast<uint32_t>(bars[index - 1].date);
        previous = DecodeChartDate(periodType, before);
        previousMinute = before % 10000;
    }
    for (int i = index; i < count; ++i) {
        const uint32_t key = static_cast<uint32_t>(bars[i].date);
        const ChartDate date = DecodeChartDate(periodType, key);
        // A bar without a date is skipped and does not become the reference, so a gap between two
        // bars of the same month causes no label.
        if (date.empty)
            continue;
        if (daily) {
            if (date.year != previous.year || date.month != previous.month) {
                text.Format("%04d/%02d", date.year, date.month);
                return i;
            }
        } else if (yearly) {
            if (date.year != previous.year) {
                text.Format("%04d", date.year);
                return i;
            }
        } else if (periodType >= 1 && periodType <= 10 && key % 10000 != previousMinute) {
            text.Format("%02d:%02d", date.hour, date.minute);
            return i;
        }
        previous = date;
        previousMinute = key % 10000;
    }
    return -1;
}

// Returns 0 when a needed figure or the device context is missing, else 1. The order matters: the
// tick labels go first, the date box is painted over them, and the period box comes last.
// labelBoxes carries the left and right of the date box and the top and bottom of the value box
// from one call to the next.
int CCutTechAnalysis::DrawTimeAxis(CDC* pDC, RECT* dateBox, RECT* valueBox, int withBoxes, const CString& dateText,
                                   const CString& valueText)
{
    CDrawTechKLine* main = GetMainFigure();
    if (pDC == nullptr || bottomFigure == nullptr || main == nullptr)
        return 0;
    // Declared before DcState, so it is destroyed after the old pen is back in the device context;
    // a pen that is still selected cannot be deleted.
    CPen grid;
    MakePen(grid, kGridColourId, RGB(128, 0, 0));
    HDC dc = pDC->GetSafeHdc();
    DcState state(dc);
    ::SetBkMode(dc, TRANSPARENT);
    if (HFONT font = AxisFont())
        ::SelectObject(dc, font);
    const int first = main->firstVisible;
    // The sum is made in 64 bits so that a large visible count cannot overflow. The result stops
    // at the number of bars, and is 0 without a main data set.
    const int end = std::min<int>(mainDataSet != nullptr ? mainDataSet->GetBarCount() : 0,
                                  static_cast<int>(std::min<int64_t>(INT32_MAX, int64_t{first} + main->visibleCount)));
    const RECT strip = TimeAxisStrip(bottomFigure);
    const RECT margins = MarginsOf(bottomFigure);
    const bool leftAxis = ValueAxisLeft(bottomFigure);
    SIZE size{};

    // The boxes of the cursor's date and value take the places of the last ones.
    RECT dateRect{}, valueRect{};
    if (withBoxes != 0) {
        ::GetTextExtentPoint32A(dc, dateText, dateText.GetLength(), &size);
        // A remembered place goes before the caller's rectangle and is used up here; it is stored
        // again below only if there is text. From the caller's rectangle only the left edge
        // counts: left 200 with text 60 pixels wide gives 200 to 270.
        if (labelBoxes[0] != 0 || labelBoxes[1] != 0) {
            dateRect = RECT{labelBoxes[0], strip.top, dateText.IsEmpty() ? labelBoxes[0] + 100
                                                                        : labelBoxes[0] + size.cx + 10,
                            strip.bottom};
            labelBoxes[0] = labelBoxes[1] = 0;
        } else if (dateBox != nullptr) {
            dateRect = RECT{dateBox->left, strip.top, dateBox->left + size.cx + 10, strip.bottom};
        }
        ::GetTextExtentPoint32A(dc, valueText, valueText.GetLength(), &size);
        // The value box fills the width of the value-axis margin, on whichever side the axis is.
        const int axisLeft = leftAxis ? bottomFigure->bounds.left : bottomFigure->bounds.right - margins.right;
        const int axisRight = leftAxis ? bottomFigure->bounds.left + margins.left : bottomFigure->bounds.right;
        const int height = valueText.IsEmpty() ? 30 : size.cy + 2;
        if (labelBoxes[2] != 0 || labelBoxes[3] != 0) {
            valueRect = RECT{axisLeft, labelBoxes[2], axisRight, labelBoxes[2] + height};
            labelBoxes[2] = labelBoxes[3] = 0;
        } else if (valueBox != nullptr) {
            valueRect = RECT{axisLeft, valueBox->top, axisRight, valueBox->top + height};
        }
    }

    // The labels, one every step bars at the least.
    axisLabelBars.clear();
    ::SetTextColor(dc, FindColorOr(kAxisTextColourId, RGB(168, 0, 0)));
    ::SelectObject(dc, grid);
    ::GetTextExtentPoint32A(dc, "12345", 5, &size);
    // The number of bars covered by five digits, at least 1 so that the loop moves on. With text
    // 35 pixels wide and bars of 8 pixels the step is 4.
    const int step = main->unitWidth > 0 ? std::max(1, static_cast<int>(size.cx / main->unitWidth)) : 1;
    const int stripEnd = strip.right - margins.right;
    int previousTextLeft = 0;
    for (int index = first; index < end;) {
        CString text;
        const int at = NextAxisLabel(index, text);
        // NextAxisLabel searches to the end of the data, so its answer can lie beyond the visible
        // bars.
        if (at < 0 || at >= end)
            break;
        const int x = static_cast<int>(main->GetBarXByIndex(at));
        if (x < 0)
            break;
        ::GetTextExtentPoint32A(dc, text, text.GetLength(), &size);
        if (x + size.cx >= stripEnd)
            break;
        // The first label is drawn without a distance check. A later one must clear its own width
        // plus the gap: after text at 102, a label 40 pixels wide needs x of at least 146. One
        // that is too close is skipped, the search goes on, and axisLabelBars holds just the bars
        // that were labelled.
        if (axisLabelBars.empty() || x >= previousTextLeft + size.cx + kLabelGap) {
            ::MoveToEx(dc, x, strip.top, nullptr);
            ::LineTo(dc, x, strip.top + kTickLength);
            ::TextOutA(dc, x + 2, strip.top, text, text.GetLength());
            previousTextLeft = x + 2;
            axisLabelBars.push_back(at);
        }
        // A change inside the skipped bars gets no label, because the next search compares with
        // the bar right before its start. With a label at bar 10 and a step of 4 the search
        // resumes at 14, and a change at 12 is passed over.
        index = at + step;
    }

    if (withBoxes != 0) {
        const COLORREF light = FindColorOr(kGridColourId, RGB(128, 0, 0));
        const COLORREF dark = FindColorOr(kFrameColourId, RGB(128, 0, 0));
        if (!dateText.IsEmpty() && !::IsRectEmpty(&dateRect)) {
            ::SetTextColor(dc, FindColorOr(kAxisTextColourId, RGB(168, 0, 0)));
            pDC->FillSolidRect(&dateRect, FindColorOr(kBackgroundColourId, 0));
            pDC->Draw3dRect(&dateRect, light, dark);
            ::DrawTextA(dc, dateText, dateText.GetLength(), &dateRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            labelBoxes[0] = dateRect.left;
            labelBoxes[1] = dateRect.right;
        }
        if (!valueText.IsEmpty() && !::IsRectEmpty(&valueRect)) {
            labelBoxes[2] = valueRect.top;
            labelBoxes[3] = valueRect.bottom;
        }
    }

    // The period over the value-axis margin at the strip's end.
    if (modeByte != 1) {
        // The box has the height of the time-axis strip and the width of the value-axis margin, so
        // it fills the corner where the two meet.
        RECT box = strip;
        if (leftAxis) {
            box.left = bottomFigure->bounds.left;
            box.right = box.left + margins.left;
        } else {
            box.right = bottomFigure->bounds.right - 1;
            box.left = box.right - margins.right;
        }
        pDC->FillSolidRect(&box, kPeriodBoxColour);
        ::SetTextColor(dc, kPeriodTextColour);
        ::DrawTextA(dc, periodName, periodName.GetLength(), &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        RECT frame = box;
        // The frame reaches one pixel above the filled box, so its top edge lies outside the fill.
        frame.top -= 1;
        pDC->Draw3dRect(&frame, FindColorOr(kGridColourId, RGB(128, 0, 0)), FindColorOr(kFrameColourId, RGB(128, 0, 0)));
    }
    return 1;
}

void CCutTechAnalysis::DrawPeriodLabel(CDC* pDC)
{
    if (pDC == nullptr || bottomFigure == nullptr || modeByte == 1)
        return;
    HDC dc = pDC->GetSafeHdc();
    DcState state(dc);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, FindColorOr(kLabelTextColourId, RGB(229, 229, 229)));
    if (HFONT font = AxisFont())
        ::SelectObject(dc, font);
    RECT r = bottomFigure->bounds;
    ::OffsetRect(&r, 0, -2);
    // The text goes to the corner below the value axis: bottom left for a left axis, bottom right
    // otherwise. GetPeriodLabelRect uses the same offsets and has to change together with this.
    UINT format = DT_SINGLELINE | DT_BOTTOM | DT_LEFT;
    if (!ValueAxisLeft(bottomFigure)) {
        r.right -= 1;
        format = DT_SINGLELINE | DT_BOTTOM | DT_RIGHT;
    }
    ::DrawTextA(dc, periodName, periodName.GetLength(), &r, format);
}

// Gives the corner where DrawPeriodLabel puts its text, or an empty rectangle without a bottom
// figure. For a right-hand axis, bounds ending at 800 and 500 give 698 to 799 across and 478 to
// 498 down.
RECT CCutTechAnalysis::GetPeriodLabelRect() const
{
    if (bottomFigure == nullptr)
        return RECT{};
    RECT r = bottomFigure->bounds;
    ::OffsetRect(&r, 0, -2);
    r.top = r.bottom - 20;
    if (ValueAxisLeft(bottomFigure)) {
        r.right = 100;
    } else {
        r.right -= 1;
        r.left = r.right - 101;
    }
    return r;
}

// Paints the bars around the cursor into the thumbnail's own bitmap and then has the box show it.
// Nothing happens unless the box is visible and has a bitmap.
void CCutTechAnalysis::DrawMagnifier()
{
    auto* box = dynamic_cast<CChartThumbnail*>(magnifierBox);
    if (box == nullptr || box->IsVisible() == 0 || box->GetBitmap() == nullptr)
        return;
    BITMAP info{};
    if (::GetObjectA(box->GetBitmap()->GetSafeHandle(), sizeof(info), &info) == 0)
        return;
    HDC screen = ::GetDC(NULL);
    HDC memory = ::CreateCompatibleDC(screen);
    ::ReleaseDC(NULL, screen);
    // A new memory device context holds a one-pixel bitmap, so the thumbnail's bitmap must be
    // selected before drawing. The old one is kept to be put back at the end.
    HGDIOBJ old = ::SelectObject(memory, box->GetBitmap()->GetSafeHandle());
    CDC dc;
    dc.Attach(memory);
    CDrawTechKLine* volume = GetFigure(kFigureVolume);
    RECT upper{0, 0, info.bmWidth, info.bmHeight};
    RECT lower = upper;
    if (volume != nullptr) {
        // The volume figure gets about the lower third: a height of 300 splits into 0 to 201 and
        // 201 to 300. Without it the upper part takes the whole bitmap.
        upper.bottom = info.bmHeight * 2 / 3 + 1;
        lower.top = upper.bottom;
    }
    CDrawTechKLine* lead = nullptr;
    std::vector<CDrawTechKLine*> overlays;
    for (INT_PTR i = 0; i < dataSets.GetSize(); ++i) {
        CDrawTechKLine* figure = dataSets.GetAt(i)->figure;
        if (figure == nullptr)
            continue;
        // The style bit separates the overlays from the main series; if several figures lack it,
        // the last one leads.
        if ((figure->GetStyle() & kOverlayFigureStyle) != 0)
            overlays.push_back(figure);
        else
            lead = figure;
    }
    if (lead != nullptr) {
        dc.FillSolidRect(&upper, FindColorOr(kBackgroundColourId, 0));
        // The overlays are drawn before the lead figure, so the main series lies on top where they
        // meet. The background is filled once, ahead of them.
        for (CDrawTechKLine* overlay : overlays)
            overlay->DrawSnapshot(&dc, cursorBar, upper);
        lead->DrawSnapshot(&dc, cursorBar, upper);
    }
    if (volume != nullptr) {
        dc.FillSolidRect(&lower, FindColorOr(kBackgroundColourId, 0));
        volume->DrawSnapshot(&dc, cursorBar, lower);
        CPen separator;
        MakePen(separator, kFrameColourId, RGB(128, 0, 0));
        // The old pen must return before the block ends, because the separator pen is destroyed
        // there.
        HGDIOBJ oldPen = ::SelectObject(memory, separator);
        ::MoveToEx(memory, 0, lower.top - 1, nullptr);
        ::LineTo(memory, info.bmWidth - 2, lower.top - 1);
        ::SelectObject(memory, oldPen);
    }
    // Detached first so that the CDC object does not delete the handle as well. The bitmap is then
    // deselected before Refresh, since a bitmap can be selected into just one device context at a
    // time.
    dc.Detach();
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    box->Refresh(host, nullptr);
}
