/*
 * Produces the pane's texts: time labels for slots, the title line, and the small chart's own
 * title. BuildTitleItems collects coloured items in titleItems and draws them through a local
 * helper, which turns each into text with Shown. The width of the last ordinary title is kept in
 * titleEnd, and the paths that don't measure a title return that older value. Time texts depend on
 * the style bits first and on the requested type second.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include "chartlib/objects/DrawTOverlayTrend.h"
#include "chartlib/objects/DrawTStockTrend.h"
#include "chartlib/objects/MinutePlot.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/panes/CutStockTrend.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/Time.h"
#include "shared/market/MarketTables.h"
#include "shared/market/StockEntry.h"
#include "shared/market/StockUnits.h"

namespace {
// These numbers are looked up through ItemColour.
constexpr int16_t kBackgroundItem = 4;
constexpr int16_t kRiseItem = 9;
constexpr int16_t kFallItem = 10;
constexpr int16_t kLevelItem = 11;
constexpr int16_t kCurrentVolumeItem = 13;
constexpr int16_t kDateTimeItem = 15;
constexpr int16_t kVolumeTextItem = 25;
constexpr int16_t kVolumeRatioItem = 26;
constexpr int16_t kBuySellItem = 27;
constexpr int16_t kPriceLineItem = 30;
constexpr int16_t kAverageLineItem = 32;
// Amounts up to this size count as zero and are shown as a dash or left out.
constexpr double kTiny = 0.0001;

// Flips all 24 colour bits, so a black background gives white text and a white one black.
COLORREF Inverse(COLORREF colour) { return colour ^ 0xFFFFFF; }

TrendTitleItem Item(const CString& text, COLORREF colour)
{
    TrendTitleItem item;
    item.text = text;
    item.colour = colour;
    return item;
}

// Flag 1 makes Shown print an explicit plus sign.
TrendTitleItem ValueItem(const CString& text, double value, COLORREF colour, int decimals, uint8_t flag = 0)
{
    TrendTitleItem item = Item(text, colour);
    item.value = value;
    item.hasValue = true;
    item.decimals = static_cast<int16_t>(decimals);
    item.flag = flag;
    return item;
}

// The format may use fewer values than are passed; surplus arguments to snprintf are ignored.
CString Two(const char* format, int a, int b)
{
    char text[32];
    std::snprintf(text, sizeof text, format, a, b);
    return CString(text);
}
CString Four(const char* format, int a, int b, int c, int d)
{
    char text[32];
    std::snprintf(text, sizeof text, format, a, b, c, d);
    return CString(text);
}
}  // namespace

CString TrendTitleItem::Shown() const
{
    if (!hasValue)
        return text;
    // Limits the precision to 0 to 6 digits. A value of 1.5 with two decimals and flag 1 is
    // appended as +1.50.
    const int digits = std::clamp<int>(decimals, 0, 6);
    char number[64];
    std::snprintf(number, sizeof number, flag == 1 ? "%+.*f" : "%.*f", digits, value);
    return text + number;
}

CString CCutStockTrend::TimeText(int slot, int type) const
{
    CString out;
    GetTimeText(&out, slot, nullptr, type);
    return out;
}

// Writes the label of a slot into out and returns out, or null if out is null. Outside the base
// class fallback, type 0 gives bare digits that can be parsed as a number, type 1 a readable time,
// and type 2 in multi-day style a sparse axis label; small and past-day charts ignore the type.
// When a time cannot be worked out, the text stays empty.
CString* CCutStockTrend::GetTimeText(CString* out, int slot, CString* work, int type) const
{
    if (out == nullptr)
        return nullptr;
    out->Empty();
    if (slot < 0)
        return out;
    const MarketType word = stock != nullptr ? stock->key.type : 0;
    CTime time;
    if ((style & kTrendTickChart) != 0) {
        // The axis of a tick chart counts ticks, so this label needs no loaded points.
        if (type == 2) {
            *out = slot == 0 ? CString("0") : Two("%i", slot, 0);
            return out;
        }
        if (slot >= pointCount || slot >= pointCapacity || points.empty())
            return out;
        int32_t minute = 0;
        // The minute is read from byte 6 of a ten-byte record, so slot 3 is read at byte 36. The
        // address need not be aligned for an int32_t, hence memcpy.
        std::memcpy(&minute, reinterpret_cast<const unsigned char*>(Points()) + static_cast<size_t>(slot) * 10 + 6, 4);
        if (MinuteOffsetToTime(&time, word, minute, false, 0) == 0)
            return out;
        *out = Four(type == 1 ? "%02d/%02d-%02d:%02d" : "%02d%02d%02d%02d", time.GetMonth(), time.GetDay(),
                    time.GetHour(), time.GetMinute());
        return out;
    }
    if ((style & kTrendMultiDay) != 0) {
        // Guards the division while pointsPerDay is 0. With 240 points a day, slot 500 is day 2,
        // minute 20.
        const int d = std::max(pointsPerDay, 1);
        const int day = slot / d, minute = slot % d;
        // The arrays hold exactly pointsPerDay slots a day, so a slot splits directly.
        if (type == 0 || type == 1) {
            CTime minuteTime;
            if (MinuteOffsetToTime(&minuteTime, word, minute, false, 0) == 0)
                return out;
            int month = minuteTime.GetMonth(), dayOfMonth = minuteTime.GetDay();
            int hour = minuteTime.GetHour(), clock = minuteTime.GetMinute();
            bool before = false;
            if (day < pastDayRecords.GetSize()) {
                const int date = pastDayRecords.GetAt(day)->date;
                // From 20240305 this takes month 3, and the next line day 5.
                month = date / 100 % 100;
                dayOfMonth = date % 100;
                const int minuteDate = minuteTime.GetYear() * 10000 + minuteTime.GetMonth() * 100 + minuteTime.GetDay();
                // Type 1 shows the date only for a day earlier than the one the minute conversion
                // yields; otherwise the clock is enough.
                before = date < minuteDate;
            } else if (slot >= pointCapacity - 1) {
                // The last slot of the arrays is labelled with the time at offset d, the end of
                // the day, in place of its own minute. If that conversion fails, the minute's own
                // time stays.
                CTime end;
                if (MinuteOffsetToTime(&end, word, d, false, 0) != 0) {
                    month = end.GetMonth();
                    dayOfMonth = end.GetDay();
                    hour = end.GetHour();
                    clock = end.GetMinute();
                }
            }
            if (type == 1)
                *out = before ? Four("%02d/%02d-%02d:%02d", month, dayOfMonth, hour, clock) : Two("%02d:%02d", hour, clock);
            else
                *out = Four("%02d%02d%02d%02d", month, dayOfMonth, hour, clock);
            return out;
        }
        if (pointsPerDay == 0)
            return out;
        if (day < pastDayRecords.GetSize()) {
            // A date appears only near a day's edges: with d = 240, minutes 0 to 24 and 216 to 239
            // get it and the rest stay blank. Days after the past ones get a clock time instead.
            if (minute <= d / 10 || d - minute <= d / 10) {
                const int date = pastDayRecords.GetAt(day)->date;
                *out = Two("%02d/%02d", date / 100 % 100, date % 100);
            }
            return out;
        }
        if (MinuteOffsetToTime(&time, word, minute, false, 0) != 0)
            *out = Two("%02d:%02d", time.GetHour(), time.GetMinute());
        return out;
    }
    if ((style & (kTrendSmallChart | kTrendPastDay)) != 0) {
        if (MinuteOffsetToTime(&time, word, slot, false, 0) != 0)
            *out = Two("%02d:%02d", time.GetHour(), time.GetMinute());
        return out;
    }
    // An ordinary day chart leaves its label to the base class.
    CCutBase::GetTimeTip(out, slot, work, type);
    return out;
}

// The untyped form: request must point to a MinuteTitleRequest or be null.
int CCutStockTrend::BuildTitleItems(void* request, int)
{
    return BuildTitleItems(static_cast<const MinuteTitleRequest*>(request), nullptr);
}

// Rebuilds titleItems from scratch and draws them. There are four outcomes: a quote line on
// special pages, line names for an ETF pane, no items for small and past-day charts, and the full
// title otherwise. Only the full title updates titleEnd.
int CCutStockTrend::BuildTitleItems(const MinuteTitleRequest* request, const std::vector<TrendTitleItem>* extraItems)
{
    if (request == nullptr || stock == nullptr)
        return 0;
    titleItems.clear();
    CDC* dc = request->dc;
    const RECT strip = request->figure != nullptr ? MinuteTitleStrip(*request->figure) : RECT{};
    // Draws the items collected so far and gives their width from the strip's left edge. Without a
    // dc the items are still built, but the width is 0.
    auto draw = [&]() {
        std::vector<MinuteTitleItem> shown;
        for (const TrendTitleItem& item : titleItems)
            shown.push_back(MinuteTitleItem{item.Shown(), item.colour});
        if (dc == nullptr)
            return 0;
        return DrawMinuteTitleItems(dc, strip, strip.left, shown) - static_cast<int>(strip.left);
    };
    const COLORREF nameColour = Inverse(ItemColour(kBackgroundItem, RGB(0, 0, 0)));

    if (host != nullptr && host->IsSpecialPage() != 0 && host->TestPageFlags(2) == 0) {
        if (GetMainDataObject(host) == nullptr)
            return 0;
        const int32_t latest = dayRecord.quote.newPrice;
        const int32_t previous = stock->previousClose;
        const double u = IntUnit();
        const int v = std::max(1, GetConfiguredVolumeUnit(&stock->key, nullptr));
        // v is at least 1, so the division is defined; it drops the remainder, 350 at a unit of
        // 100 becoming 3.
        const uint32_t current = static_cast<uint32_t>(dayRecord.trading[1]) / static_cast<uint32_t>(v);
        const COLORREF c = ItemColour(latest > previous ? kRiseItem : latest < previous ? kFallItem : kLevelItem);
        const bool active = host->IsActivePage() != 0;
        TrendTitleItem name = Item(stock->GetName(), nameColour);
        name.flag = active ? 2 : 0;
        titleItems.push_back(name);
        const COLORREF volumeColour = ItemColour(kCurrentVolumeItem);
        if (latest != 0) {
            // With latest 1050, previous 1000 and a unit of 100 the change is +0.50 and the
            // percentage 5.00. The percentage carries no plus sign.
            const double change = (latest - previous) / u;
            // Without a previous close there is no percentage; it shows as for a zero price.
            const bool hasPercent = previous != 0;
            const double percent = hasPercent ? 100.0 * (latest - previous) / previous : 0.0;
            titleItems.push_back(ValueItem(" 价:", latest / u, c, priceDecimals));
            // When price and percentage are both unchanged, this one item holds both dashes.
            if (std::fabs(change) <= kTiny)
                titleItems.push_back(Item(std::fabs(percent) <= kTiny ? " - -" : " -", c));
            else
                titleItems.push_back(ValueItem(" ", change, c, priceDecimals, 1));
            if (!hasPercent) {
                titleItems.push_back(Item(" -%", c));
            } else {
                // The dash for a zero percentage is already in the item before, so an empty one
                // goes here and the line reads - -%.
                if (std::fabs(percent) <= kTiny)
                    titleItems.push_back(Item("", c));
                else
                    titleItems.push_back(ValueItem(" ", percent, c, 2));
                titleItems.push_back(Item("%", c));
            }
            if (current == 0)
                titleItems.push_back(Item(" 现手:-", volumeColour));
            else
                titleItems.push_back(ValueItem(" 现手:", current, volumeColour, 0));
        } else {
            // With no latest price the previous close stands in as the price, and change,
            // percentage and volume become dashes.
            if (std::fabs(previous / u) <= kTiny)
                titleItems.push_back(Item(" 价:-", c));
            else
                titleItems.push_back(ValueItem(" 价:", previous / u, c, priceDecimals));
            titleItems.push_back(Item(" -", c));
            titleItems.push_back(Item(" -%", c));
            titleItems.push_back(Item(" 现手:-", volumeColour));
        }
        draw();
        // The width drawn here is not stored: an inactive page gets titleEnd from an earlier
        // ordinary title.
        return active ? 0 : titleEnd;
    }
    if (lowerKind == kLowerEtf) {
        // Walking the ids in rising order fixes the order of names; ids without a line are
        // skipped.
        for (int lineId = 0; lineId < kEtfLineIdCount; ++lineId)
            if (const SeriesColorMap::Line* line = etfLineMaps[0].Find(lineId))
                titleItems.push_back(Item(line->name, ItemColour(static_cast<int16_t>(line->colourItem), RGB(255, 255, 255))));
        draw();
        return titleEnd;
    }
    // titleItems has been cleared by now, so these styles leave it empty. The small chart's title
    // is painted by Draw.
    if ((style & (kTrendSmallChart | kTrendPastDay)) != 0)
        return titleEnd;

    titleItems.push_back(Item(stock->GetName() + " " + CPublicData::GetCodeText(&stock->key), nameColour));
    CString kindText = "分时";
    if ((style & kTrendTickChart) != 0) {
        kindText = "TICK图";
    } else if ((style & kTrendMultiDay) != 0) {
        // The current day is counted too: four past days read as five.
        kindText.Format("最近%d日分时", pastDays + 1);
    }
    titleItems.push_back(Item(kindText, ItemColour(kPriceLineItem)));
    if (MarketGroupOf(stock->key.type) == kGroupForex) {
        titleItems.push_back(Item("跳动量", ItemColour(kVolumeTextItem)));
    } else {
        titleItems.push_back(Item("均线", ItemColour(kAverageLineItem)));
        titleItems.push_back(Item("成交量", ItemColour(kVolumeTextItem)));
    }
    if (lowerKind == kLowerBuySell)
        titleItems.push_back(Item("买卖力道", ItemColour(kBuySellItem)));
    else if (lowerKind == kLowerVolumeRatio)
        titleItems.push_back(Item("量比指标", ItemColour(kVolumeRatioItem)));
    else if (lowerKind == kLowerOpenInterest)
        titleItems.push_back(Item("总持指标", ItemColour(kVolumeTextItem)));
    // An overlay's name takes its line colour, or that of the price line if it has none.
    for (const auto& [code, figure] : overlays)
        if (figure->stock != nullptr)
            titleItems.push_back(Item(figure->stock->GetName(),
                                      figure->lineColour != nullptr ? figure->lineColour->color : ItemColour(kPriceLineItem)));
    if (extraItems != nullptr)
        titleItems.insert(titleItems.end(), extraItems->begin(), extraItems->end());
    // Clamped before the cast so that a very wide title cannot wrap to a negative int16_t.
    titleEnd = static_cast<int16_t>(std::clamp(draw(), 0, 32767));
    return titleEnd;
}

// Paints the small chart's title when there is one, then the cross hair, which therefore lies on
// top of it.
void CCutStockTrend::Draw(CDC* pDC, const CRect&)
{
    // A chart that also has the past-day bit gets no title here; a missing host does not prevent
    // it.
    const bool ownTitle = (style & kTrendSmallChart) != 0 && (style & kTrendPastDay) == 0 &&
                          (host == nullptr || host->TestPageFlags(0x1000000) == 0);
    if (ownTitle && !historyTitle.IsEmpty() && trendFigure != nullptr) {
        FigurePainterPort* painter = trendFigure->GetPainter();
        if (painter != nullptr)
            painter->BeginPaint(pDC);
        // With this bit the stored title is overwritten by name and code on each paint. Without a
        // stock it is emptied, and the check above then skips it on later paints until it is
        // filled again.
        if ((style & kTrendNoContextMenu) != 0) {
            if (stock != nullptr)
                historyTitle.Format("%s-%s", (LPCSTR)stock->GetName(), (LPCSTR)CPublicData::GetCodeText(&stock->key));
            else
                historyTitle.Empty();
        }
        if (!historyTitle.IsEmpty() && pDC != nullptr)
            DrawMinuteTitleItems(pDC, MinuteTitleStrip(*trendFigure), MinuteTitleStrip(*trendFigure).left,
                                 {MinuteTitleItem{historyTitle, ItemColour(kDateTimeItem)}});
        // Closes the BeginPaint above, and so must be reached even when no title was drawn.
        if (painter != nullptr)
            painter->EndPaint(pDC);
    }
    DrawCrossHair(pDC);
}

// The pointer carries a small integer, not an address. The value 2 is a command that clears the
// formula name and is not stored; other values are kept in context and switch painter flags.
void CCutStockTrend::SetContext(void* value)
{
    const auto v = static_cast<int>(reinterpret_cast<intptr_t>(value));
    if (v == 2) {
        if (trendFigure != nullptr)
            trendFigure->SetFormulaName("");
        return;
    }
    const auto stored = static_cast<int>(reinterpret_cast<intptr_t>(context));
    // Repeating the stored value does nothing, which saves a layout, but a stored -1 lets each
    // call through. With no trend figure the value isn't stored, so the same call takes effect
    // once the figure exists.
    if ((stored != -1 && stored == v) || trendFigure == nullptr)
        return;
    context = value;
    // Nonzero sets both bits of 0x20020, zero clears both, and the other flags are kept.
    if (FigurePainterPort* painter = trendFigure->GetPainter())
        painter->SetFlags(v != 0 ? painter->GetFlags() | 0x20020 : painter->GetFlags() & ~0x20020u);
    // Runs after the flags are set, so the layout works with the new ones.
    Layout(&bounds, host, 1);
}
