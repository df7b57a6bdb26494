/*
 * Answers questions about the pane's minute slots: where a slot lies on screen, what an interval
 * adds up to, which price is under the mouse, and what bars the formula data sources get. The
 * interval and bar code cut their ranges to both pointCount and pointCapacity, since slots beyond
 * either hold no loaded data. Prices stay in integer units here and are divided by IntUnit, or
 * passed along with it, where a real price is needed.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include "chartlib/objects/DrawTBuySellForce.h"
#include "chartlib/objects/DrawTOpenInterest.h"
#include "chartlib/objects/DrawTStockTrend.h"
#include "chartlib/objects/DrawTVolume.h"
#include "chartlib/objects/DrawTVolumeRatio.h"
#include "chartlib/objects/IntervalRecord.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/panes/CutStockTrend.h"
#include "formula/engine/FormulaDataSources.h"
#include "formula/engine/ZqDataSource.h"
#include "platform/classlib/Time.h"
#include "shared/market/MarketTables.h"
#include "shared/market/StockEntry.h"
#include "shared/market/StockEntryImage.h"

namespace {
constexpr int kLastPositionSlot = 241;

// Packs a date into decimal digits: 5 March 2024 becomes 20240305, so plain integer comparison
// sorts by date.
int32_t YyyyMmDd(time_t t)
{
    const CTime time(static_cast<__time64_t>(t));
    return time.GetYear() * 10000 + time.GetMonth() * 100 + time.GetDay();
}
// A selection value as a slot number; out-of-range values are cut, not undefined.
int ToSlot(double value)
{
    // NaN is the one value unequal to itself; clamp would let it through to the cast.
    if (!(value == value))
        return 0;
    return static_cast<int>(std::clamp(value, -1.0e9, 1.0e9));
}

int32_t HhMm(time_t t)
{
    const CTime time(static_cast<__time64_t>(t));
    // 14:05 becomes 1405 and 09:35 becomes 935.
    return time.GetHour() * 100 + time.GetMinute();
}
}  // namespace

// Returns 1 with the slot's pixel position in out. The x comes from the bar and the y from the
// value that belongs to the given figure; a minute figure that matches none of the pane's own is
// placed at value 0.
int CCutStockTrend::GetPointPosition(int slot, POINT* out, CZqBase* figure)
{
    // Slots above 241 are refused even when the arrays are longer.
    if (slot < 0 || slot > kLastPositionSlot || slot >= pointCapacity || figure == nullptr || host == nullptr ||
        out == nullptr)
        return 0;
    auto* minute = dynamic_cast<CZqMinuteFigure*>(figure);
    if (minute == nullptr)
        return 0;
    *out = POINT{-1, -1};
    const size_t i = static_cast<size_t>(slot);
    double value = 0;
    if (figure == trendFigure)
        value = PointPrice(Points(), slot);
    else if (figure == volumeFigure)
        value = volumes[i];
    else if (figure == volumeRatioFigure)
        value = volumeRatios[i];
    else if (figure == buySellFigure)
        value = buyVolumes[i];
    else if (figure == openInterestFigure)
        value = i < openInterestFigure->interestValues.size() ? openInterestFigure->interestValues[i] : -1;
    const POINT at = minute->AnchorToPoint(slot, value);
    out->x = static_cast<LONG>(minute->GetBarX(slot));
    out->y = at.y;
    return 1;
}

// Fills the record for an interval that is given in one of two ways. Both dates at -1 mean the
// mouse selection of the hovered figure; otherwise the dates and the two clock times in requester
// set it. Either way the result is first, last and count, which are cut to the visible and then to
// the filled slots before anything is summed.
int CCutStockTrend::GetIntervalRecord(IntervalRecord* record)
{
    auto* figure = dynamic_cast<CDrawTechKLine*>(hoverFigure);
    if (record == nullptr || figure == nullptr)
        return 0;
    // An exclusive end: the last visible slot is visibleEnd - 1.
    const int visibleEnd = std::min(figure->barCount, figure->firstVisible + figure->visibleCount);
    int first = 0, last = 0, count = 0;
    const bool multiDay = (style & kTrendMultiDay) != 0;
    if (record->startDate == -1 && record->endDate == -1) {
        const double selectionCount = figure->selection.value;
        // Index 3 with a selection value of 10 gives last = 5 and first = -5, which is raised to
        // 0. Since 5 - 0 + 1 = 6 is less than 10, count drops to 6 and slots 0 to 5 are used.
        last = ToSlot(static_cast<double>(figure->selection.index) + 2);
        first = ToSlot(last - selectionCount);
        if (first >= visibleEnd)
            return 0;
        first = std::max(first, 0);
        if (last >= visibleEnd)
            last = visibleEnd - 1;
        count = ToSlot(selectionCount);
        if (last - first + 1 < count)
            count = std::min(last - first + 1, pointCapacity);
    } else {
        if (stock == nullptr)
            return 0;
        const MarketType word = stock->key.type;
        first = ClockToMinuteOffset(word, record->requester[0]);
        last = ClockToMinuteOffset(word, record->requester[1]);
        const MarketInfo* market = GetMarketInfo(word);
        const int today = market != nullptr ? market->block.tradingDate : 0;
        if (multiDay && !(record->startDate == today && record->endDate == today)) {
            if (pastDayRecords.GetSize() == 0)
                return 0;
            // A date no past day holds (the current day) is taken as the last past day.
            auto indexOf = [&](int32_t date) {
                for (INT_PTR i = 0; i < pastDayRecords.GetSize(); ++i)
                    if (pastDayRecords.GetAt(i)->date == date)
                        return static_cast<int>(i);
                return static_cast<int>(pastDayRecords.GetSize() - 1);
            };
            // Past days lie one after another in the arrays: with 240 points a day, minute 30 of
            // the day at index 2 is slot 510.
            first += indexOf(record->startDate) * pointsPerDay;
            last += indexOf(record->endDate) * pointsPerDay;
        }
        if (first > visibleEnd)
            return 0;
        first = std::max(first, 0);
        if (last > visibleEnd - 1)
            last = visibleEnd - 1;
        count = last - first + 1;
    }
    // Only filled slots of the arrays are read.
    const int filled = std::min(pointCount, pointCapacity);
    if (first >= filled)
        return 0;
    // After this first + count cannot exceed filled, which the loop below relies on when it
    // indexes the arrays.
    last = std::min(last, filled - 1);
    count = std::min(count, filled - first);
    // Also catches an interval whose end lies before its start.
    if (first < 0 || last < first || count <= 0 || points.empty())
        return 0;

    // Offset and size are tied to the layout of IntervalRecord. The dates and requester are read
    // again further down, so they must lie outside the cleared range.
    std::memset(reinterpret_cast<uint8_t*>(record) + 25, 0, 84);
    if (stock != nullptr)
        record->key = stock->key;
    record->count = count;
    const MinutePricePoint* p = Points();
    record->firstOpen = PointPrice(p, first);
    record->firstTime = static_cast<int32_t>(GetPointTime(first));
    record->lastTime = static_cast<int32_t>(GetPointTime(last));
    record->high = record->low = record->firstOpen;
    record->highTime = record->lowTime = record->firstTime;
    double amount = 0, volume = 0, averageSum = 0;
    for (int i = first; i < first + count; ++i) {
        const int32_t price = PointPrice(p, i);
        // Strict comparison keeps the time of the first slot that reached the extreme.
        if (price > record->high) {
            record->high = price;
            record->highTime = static_cast<int32_t>(GetPointTime(i));
        }
        if (price < record->low) {
            record->low = price;
            record->lowTime = static_cast<int32_t>(GetPointTime(i));
        }
        amount += static_cast<double>(volumes[static_cast<size_t>(i)]) * price;
        volume += volumes[static_cast<size_t>(i)];
        averageSum += averages[static_cast<size_t>(i)];
    }
    record->lastClose = PointPrice(p, first + count - 1);
    // The price just before the interval is the reference; at slot 0, or when that price is 0, the
    // previous close takes its place.
    record->referenceClose = first > 0 ? PointPrice(p, first - 1) : 0;
    if (record->referenceClose == 0 && stock != nullptr)
        record->referenceClose = stock->previousClose;
    record->amountSum = amount * 0.0001;
    record->volumeSum = volume;
    record->closeSum = averageSum;
    if (stock != nullptr && HasNoAveragePrice(stock->key.type) != 0)
        record->amountSum = record->volumeSum = 0.0;
    if (multiDay) {
        // A date below 20100101, such as the -1 of a mouse selection, counts as not given and is
        // taken from the slot's time.
        if (record->startDate < 20100101)
            record->startDate = YyyyMmDd(record->firstTime);
        if (record->endDate < 20100101)
            record->endDate = YyyyMmDd(record->lastTime);
    }
    // Negative clock times are likewise filled in, here in every style.
    if (record->requester[0] < 0)
        record->requester[0] = HhMm(record->firstTime);
    if (record->requester[1] < 0)
        record->requester[1] = HhMm(record->lastTime);
    return 1;
}

// The hit is one-based, so hit - 1 is the slot. The answer is in record, which stays untouched on
// a miss; the return value is 0 either way.
int CCutStockTrend::GetPointPriceRecord(int, int x, int y, void* record)
{
    const int hit = HitTestHandles(x, y, host, 1, 0);
    if (hit <= 0 || stock == nullptr || record == nullptr)
        return 0;
    auto* out = static_cast<PointPriceRecord*>(record);
    *out = PointPriceRecord{};
    uint8_t image[sizeof(StockEntryImage)] = {};
    WriteStockEntryImage(*stock, image, sizeof image);
    std::memcpy(out->stock, image + 4, sizeof out->stock);
    out->price = static_cast<float>(PriceAt(hit - 1) / IntUnit());
    return 0;
}

// Rebuilds the bars from start on but hands over all bars from 0 to end, so the earlier ones must
// still be valid from a previous call.
int CCutStockTrend::FillDataSourceBars(int count, int start)
{
    if (points.empty() || volumes.empty() || dataSourceBars.empty() || count <= 0 || start < 0)
        return 0;
    // Bars only for filled slots the arrays hold.
    const int end = std::min({count, pointCapacity, pointCount});
    for (int slot = start; slot < end; ++slot) {
        BarRecord& bar = dataSourceBars[static_cast<size_t>(slot)];
        bar = BarRecord{};
        // In tick and multi-day style the text is month, day, hour and minute: 03050935 becomes
        // 3050935. Base 10 matters because of the leading zero, and an empty text gives 0.
        bar.date = static_cast<uint32_t>(std::strtoul(TimeText(slot, 0), nullptr, 10));
        // A slot has a single price, so the four bar prices are equal.
        bar.open = bar.high = bar.low = bar.close = PointPrice(Points(), slot);
        bar.volume = static_cast<uint32_t>(volumes[static_cast<size_t>(slot)]);
    }
    const auto decimals = static_cast<int16_t>(priceDecimals);
    // Keeps a volume unit of 0 or less from reaching the data sources.
    const int unit = std::max(1, volumeUnit);
    if (dataSource != nullptr)
        dataSource->SetBars(dataSourceBars.data(), end, unit, 1, 0, IntUnit(), decimals, 0, false);
    if (CZqDataSource* global = GetDefaultDataSource())
        global->SetBars(dataSourceBars.data(), end, unit, 1, 0, IntUnit(), decimals, 0, false);
    return 1;
}
