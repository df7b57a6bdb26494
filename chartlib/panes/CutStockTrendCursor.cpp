/*
 * Turns a pointer position into a minute under the cursor, and that minute into cross-hair lines,
 * figure titles and the texts of the floating box. HitTestHandles and MoveHandleTo get a one-based
 * bar from a figure and pass the zero-based index to SetCursor, which moves the lines, tells the
 * figures and ends in UpdateCursorTip. They share cursorIndex, where a negative value means no
 * minute, crossHair, and lastMouse[1].y for the horizontal line. cursorIndex has to be set before
 * the lines or the tip are worked out, because both read it from the pane. GetPointTime separately
 * converts a slot to a time.
 */
#include <cstring>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include "chartlib/objects/DrawTBuySellForce.h"
#include "chartlib/objects/DrawTOpenInterest.h"
#include "chartlib/objects/DrawTOverlayTrend.h"
#include "chartlib/objects/DrawTStockTrend.h"
#include "chartlib/objects/DrawTVolume.h"
#include "chartlib/objects/DrawTVolumeRatio.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/panes/CutStockTrend.h"
#include "chartlib/quotepanels/DrawRCrossTip.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/Time.h"
#include "shared/market/MarketTables.h"
#include "shared/market/StockEntry.h"

namespace {

// The figure's margins: how far its plot lies inside its rectangle.
RECT PlotMargins(CZqBase* object)
{
    // The cast also yields null for a null object, so a figure that does not exist simply has no
    // margins.
    auto* figure = dynamic_cast<CZqMinuteFigure*>(object);
    if (figure == nullptr)
        return RECT{};
    RECT plot{};
    figure->GetPlotRect(&plot);
    if (::IsRectEmpty(&plot))
        return RECT{};
    return RECT{plot.left - figure->bounds.left, plot.top - figure->bounds.top, figure->bounds.right - plot.right,
                figure->bounds.bottom - plot.bottom};
}

CString Formatted(int32_t value, int32_t reference, int32_t scale, int16_t digits)
{
    char text[64] = {};
    CZqDrawObj::FormatNumber(value, reference, scale, digits, text, sizeof text, 0);
    return CString(text);
}
}  // namespace

void CCutStockTrend::SetCursor(int index, int y, CZqView* pHost)
{
    if ((style & (kTrendSmallChart | kTrendPastDay)) != 0)
        return;
    CZqView* h = pHost != nullptr ? pHost : host;
    WindowClientDC client(h != nullptr ? h->GetWindowHandle() : NULL);
    CDC* dc = client.Get();
    if (dc != nullptr && h != nullptr)
        h->PrepareDC(dc, nullptr);
    // The lines are painted with the picture: the window repaints where they were and are.
    const CrossHairLines was = CurrentCrossHair();
    // Leaving the chart hides the box and repaints only the area it covered. The figures are not
    // told, since the method returns after the lines have been moved.
    if (index < 0) {
        if (h != nullptr) {
            h->ShowFloatingBox(0);
            if (floatBox != nullptr) {
                repaintRect = floatBox->bounds;
                h->InvalidateObject(this);
            }
        }
    } else if (crossHair == 0) {
        crossHair = 1;
        if (h != nullptr)
            h->ShowFloatingBox(1);
    }
    // The old lines were read above and the new ones are computed from these two fields, so they
    // must be set exactly between the two.
    cursorIndex = index;
    lastMouse[1].y = y;
    CrossHairLines::Move(h, was, CurrentCrossHair(), CrossHairPenWidth());
    if (index < 0)
        return;
    // Only the lower figure now on show gets the index and its title; FollowLowerCursors or the
    // answers bring the others up to date.
    switch (lowerKind) {
    case kLowerBuySell:
        if (buySellFigure != nullptr)
            buySellFigure->SetCursorAndTitle(index, h, dc);
        break;
    case kLowerVolumeRatio:
        if (volumeRatioFigure != nullptr)
            volumeRatioFigure->SetCursorAndTitle(index, h, dc);
        break;
    case kLowerOpenInterest:
        if (openInterestFigure != nullptr)
            openInterestFigure->SetCursorAndTitle(index, h, dc);
        break;
    case kLowerEtf:
        if (etfFigure != nullptr)
            etfFigure->SetCursor(index, h, dc);
        break;
    default: break;
    }
    if (trendFigure != nullptr)
        trendFigure->SetCursor(cursorIndex, h, dc);
    if (volumeFigure != nullptr)
        volumeFigure->SetCursor(cursorIndex, h, dc);
    for (const auto& [code, figure] : overlays)
        figure->cursorIndex = cursorIndex;
    UpdateCursorTip(h, dc);
}

// Works out the lines from cursorIndex and the last pointer height, and stays empty while there is
// no cursor. It also writes the clamped height back, so it changes the pane: with lines from 21 to
// 400, a y of 450 is stored as 400.
CrossHairLines CCutStockTrend::CurrentCrossHair()
{
    CrossHairLines lines;
    if (crossHair == 0 || cursorIndex < 0 || volumeFigure == nullptr)
        return lines;
    const RECT top = PlotMargins(trendFigure);
    // The lowest figure decides where the lines end: the time axis if there is one, otherwise the
    // volume figure.
    const RECT bottom = PlotMargins(timeAxisFigure != nullptr ? timeAxisFigure : volumeFigure);
    lines.x = static_cast<int>(volumeFigure->GetBarX(cursorIndex));
    lines.top = bounds.top + top.top + 1;
    lines.bottom = bounds.bottom - bottom.bottom;
    if (lastMouse[1].y != -1) {
        // The inner max keeps the upper limit from falling below the lower one in a very flat
        // pane, which std::clamp does not allow.
        lastMouse[1].y = std::clamp<LONG>(lastMouse[1].y, lines.top, std::max(lines.top, lines.bottom));
        lines.y = lastMouse[1].y;
        lines.left = bounds.left + top.left + 1;
        lines.right = bounds.right - bottom.right;
    }
    return lines;
}

int CCutStockTrend::CrossHairPenWidth() { return CrossHairLines::CursorPenWidth(); }

void CCutStockTrend::DrawCrossHair(CDC* pDC)
{
    if (pDC != nullptr)
        CurrentCrossHair().PaintWithCursorPen(pDC->GetSafeHdc());
}

void CCutStockTrend::ShowCrossHair(int value)
{
    if (value != 0) {
        // A value of 1 is stored as 2, which keeps it apart from the 1 that SetCursor sets by
        // itself.
        crossHair = value + 1;
        if (cursorIndex < 0 && host != nullptr)
            host->ShowFloatingBox(0);
        return;
    }
    crossHair = 0;
    cursorIndex = -1;
    PlaceFloating(0, RECT{});
}

// Finds the figure under the pointer, moves the cursor to the bar it reports and updates the value
// and time labels. The result is one-based, so 31 moves the cursor to index 30.
int CCutStockTrend::HitTestHandles(int x, int y, CZqView* pHost, int a, int b)
{
    CZqView* h = pHost != nullptr ? pHost : host;
    const POINT point{x, y};
    for (INT_PTR i = 0; i < figures.GetSize(); ++i) {
        auto* figure = static_cast<CZqBase*>(figures.GetAt(i));
        if (figure->IsVisible() != 0 && ::PtInRect(&figure->bounds, point)) {
            hoverFigure = figure;
            break;
        }
    }
    // When no visible figure contains the point, the last hovered one stays in use; FigureAt is
    // asked only if there was none.
    if (hoverFigure == nullptr)
        hoverFigure = FigureAt(point);
    auto* figure = dynamic_cast<CZqDrawObj*>(hoverFigure);
    if (figure == nullptr)
        return -1;
    int e = figure->HitTestHandles(x, y, h, a, b);
    // Bars beyond the minutes received so far do not move the cursor.
    if (e > 0 && e <= pointCount) {
        // On the same bar only the height changes, so lastMouse[0] keeps the point where the bar
        // was entered.
        if (e == cursorIndex + 1) {
            SetCursor(cursorIndex, y, h);
        } else {
            lastMouse[0] = point;
            SetCursor(e - 1, y, h);
        }
    }
    if ((h != nullptr && h->IsSpecialPage() != 0) || (style & (kTrendNoContextMenu | kTrendSmallChart)) != 0)
        return e;
    DataWindowTexts texts;
    const int shown = figure->GetDataWindowText(&texts, e, static_cast<int>(MAKELONG(x, y)));
    if (valueLabel != nullptr)
        valueLabel->SetText(shown != 0 ? (LPCSTR)(texts.first.IsEmpty() ? texts.second : texts.first) : "");
    // With no handle hit, the bar is taken from the position alone. It serves the time label and
    // the result; the cursor does not move.
    if (e == 0)
        if (auto* minute = dynamic_cast<CZqMinuteFigure*>(figure))
            e = minute->PointToBar(x, y, 1) + 1;
    if (timeLabel != nullptr)
        timeLabel->SetText(TimeText(e, 1));
    return e;
}

void CCutStockTrend::MoveHandleTo(int code, int x, int y, CZqView* pHost)
{
    auto* figure = dynamic_cast<CZqDrawObj*>(hoverFigure);
    if (figure == nullptr)
        return;
    if (code < 0) {
        figure->MoveHandleTo(code, x, y, pHost);
        return;
    }
    int d = figure->HitTestHandles(x, y, pHost, 1, 0);
    if (d <= 0 || d > pointsPerDay)
        return;
    // Unlike the hit test, a drag past the data sticks to the last minute: with 120 points, bar
    // 200 puts the cursor at index 119. With no points it does nothing.
    d = std::min(d, pointCount);
    if (d <= 0)
        return;
    if (d == cursorIndex + 1) {
        SetCursor(cursorIndex, y, pHost);
    } else {
        lastMouse[0] = POINT{x, y};
        SetCursor(d - 1, y, pHost);
    }
}

int CCutStockTrend::FillCursorRecord(int slot, CursorRecord* record) const
{
    // A refused slot leaves the caller's record untouched, because the record is cleared only
    // after these checks.
    if (record == nullptr || points.empty() || stock == nullptr || slot < 0 || slot >= pointCount ||
        slot >= pointCapacity)
        return 0;
    *record = CursorRecord{};
    record->time = std::atoi(TimeText(slot, 0));
    record->price = PointPrice(Points(), slot);
    record->average = averages[static_cast<size_t>(slot)];
    record->openInterest = openInterest[static_cast<size_t>(slot)];
    record->volume = volumes[static_cast<size_t>(slot)] / VolumeDivisor();
    record->flags = static_cast<int16_t>(PointFlags(Points(), slot));
    // Points are 10 bytes apart and this value sits in the last four, at byte 36 for slot 3. Such
    // offsets need not be aligned, hence the copy instead of a cast.
    std::memcpy(&record->value, reinterpret_cast<const unsigned char*>(Points()) + static_cast<size_t>(slot) * 10 + 6, 4);
    return 1;
}

int CCutStockTrend::UpdateCursorTip(CZqView*, CDC*)
{
    CursorRecord record;
    if (FillCursorRecord(cursorIndex, &record) == 0)
        return 0;
    ShowCursorValues(&record);
    return 1;
}

// Compares month and day only; the remainder by 10000 drops the year from the trading date.
bool CCutStockTrend::IsToday(int32_t mmddhhmm) const
{
    const MarketInfo* market = stock != nullptr ? GetMarketInfo(stock->key.type) : nullptr;
    return market != nullptr && market->block.tradingDate % 10000 == mmddhhmm / 10000;
}

void CCutStockTrend::ShowCursorValues(const CursorRecord* record)
{
    if (record == nullptr || stock == nullptr || GetMainDataObject(host) == nullptr)
        return;
    const MarketType word = stock->key.type;
    const int32_t previous = stock->previousClose;
    const int unit = IntUnit();
    const auto digits = static_cast<int16_t>(priceDecimals);
    char clock[16];
    // The time is packed as mmddhhmm: 3150935 / 100 % 100 is 9 and 3150935 % 100 is 35, shown as
    // +09:35.
    std::snprintf(clock, sizeof clock, "+%02d:%02d", record->time / 100 % 100, record->time % 100);
    const CString price = Formatted(record->price, previous, unit, digits);
    // Without a price the change is formatted as 0, as the difference would otherwise be the whole
    // previous close with a minus sign.
    const CString change = record->price > 0 ? Formatted(record->price - previous, 0, unit, digits) : Formatted(0, 0, 0, 0);
    char volumeText[64] = {};
    CZqDrawObj::FormatUnsignedNumber(record->volume, 0, 1, 0, volumeText, sizeof volumeText, 0);
    const CString monthDay = Formatted(record->time / 10000, 0, 1, -4);
    std::vector<CString> texts;
    int kind = 2;
    // The text list and the kind are chosen together and must stay in step. An index gets no
    // average, and only futures add the open interest.
    if (IsIndexMarketType(word)) {
        texts = {IsToday(record->time) ? CString(clock) : Formatted(record->time, 0, 1, -8), price, change, volumeText};
        kind = 1;
    } else if (IsSameMarket(word, kGroupForex)) {
        texts = {monthDay, clock, price, change, volumeText};
        kind = 64;
    } else if (MarketGroupOf(word) == kGroupFutures) {
        texts = {monthDay, clock, price, change, Formatted(record->average, previous, unit, digits), volumeText,
                 Formatted(record->openInterest, 0, 1, digits)};
        kind = 258;
    } else {
        texts = {monthDay, clock, price, change, Formatted(record->average, previous, unit, digits), volumeText};
    }
    // SetFloatBoxKind is handed the address of the member, since the local list ends with this
    // method.
    floatTexts = texts;
    SetFloatBoxKind(&floatTexts, 0, kind, host, 0);
    // The box takes the texts of the slot under the cursor.
    if (auto* tip = dynamic_cast<CDrawRCrossTip*>(floatBox))
        tip->ShowValues(floatTexts, host, nullptr);
}

// Returns 0 when the slot has no time. Tick charts read it from the point, multi-day charts
// combine a stored date with a minute, and other charts use the slot as the minute.
time_t CCutStockTrend::GetPointTime(int slot) const
{
    if (slot < 0 || stock == nullptr)
        return 0;
    const MarketType word = stock->key.type;
    CTime time;
    if ((style & kTrendTickChart) != 0) {
        if (slot >= pointCount || slot >= pointCapacity)
            return 0;
        int32_t minute = 0;
        std::memcpy(&minute, reinterpret_cast<const unsigned char*>(Points()) + static_cast<size_t>(slot) * 10 + 6, 4);
        return MinuteOffsetToTime(&time, word, minute, false, 0) != 0 ? static_cast<time_t>(time.GetTime()) : 0;
    }
    if ((style & kTrendMultiDay) != 0) {
        const int d = std::max(pointsPerDay, 1);
        // With 241 points a day, slot 500 is day 2, minute 18. The floor of 1 above prevents a
        // division by zero.
        const int day = slot / d, minute = slot % d;
        if (MinuteOffsetToTime(&time, word, minute, false, 0) == 0)
            return 0;
        // A day beyond the stored past ones keeps the date that MinuteOffsetToTime gave.
        if (day < pastDayRecords.GetSize()) {
            const int date = pastDayRecords.GetAt(day)->date;
            // The date is split as yyyymmdd. Month and day are raised to at least 1, because CTime
            // accepts no zero there.
            const CTime made(date / 10000, std::max(1, date / 100 % 100), std::max(1, date % 100), time.GetHour(),
                             time.GetMinute(), 0);
            return static_cast<time_t>(made.GetTime());
        }
        return static_cast<time_t>(time.GetTime());
    }
    return MinuteOffsetToTime(&time, word, slot, false, 0) != 0 ? static_cast<time_t>(time.GetTime()) : 0;
}
