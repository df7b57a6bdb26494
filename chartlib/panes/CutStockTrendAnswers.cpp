// The answers and pushes of the minute pane: the day chart, the buy and sell strength, the
// open interest, the page's base-price list and the pushed minutes and quotes, merged into the
// per-minute arrays the pane lends to its figures.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include "chartlib/objects/DrawTBuySellForce.h"
#include "chartlib/objects/DrawTechKLine.h"
#include "chartlib/objects/DrawTOpenInterest.h"
#include "chartlib/objects/DrawTVolumeRatio.h"
#include "chartlib/objects/RequestChecks.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/panes/CutStockTrend.h"
#include "chartlib/panes/MinuteMath.h"
#include "chartlib/settings/MainDataObject.h"
#include "shared/market/QuoteSize.h"
#include "shared/market/CommNotify.h"
#include "shared/market/MarketTables.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/PacketHeader.h"
#include "shared/market/StockEntry.h"
#include "shared/market/StockUnits.h"

namespace {
constexpr uint16_t kPushedMinute = 0x0A06;
constexpr uint16_t kPushedQuote = 0x0A01;
constexpr uint16_t kBasePriceList = 0x703;
constexpr uint32_t kBasePriceStyles = 0x284000;
constexpr size_t kDayTradingAt = 176;
constexpr size_t kDayQuoteAt = 200;
constexpr size_t kDayFuturesCloseAt = 240;
// The quote block fills the space right before the records: 200 + 112 = 312. One length check
// against this offset therefore covers each fixed field that TakeDayChart reads.
constexpr size_t kDayRecordsAt = 312;
constexpr size_t kListRecordsAt = 20;
constexpr size_t kPushQuoteAt = 192;
constexpr size_t kQuoteBlockSize = 112;
constexpr size_t kPushTradingAt = 8;

// The top digit of the 16-bit market word is the group and the top two are the sub-market: 0x5912
// gives 0x5000 and 0x5900.
uint32_t GroupOf(MarketType word) { return word & 0xF000u; }
uint32_t SubMarketOf(MarketType word) { return word & 0xFF00u; }

int32_t Clamped(double value) { return ClampedMinuteValue(value); }

void AddVolume(int32_t& slot, double volume)
{
    // The sum is formed in double, so a nearly full slot plus a large volume cannot wrap before it
    // is brought back to 32 bits.
    slot = Clamped(static_cast<double>(slot) + volume);
}

int32_t RoundedAverage(double amount, double volume) { return RoundedMinuteAverage(amount, volume); }

// The count at +16 clipped to the records the packet holds from an offset.
int RecordsHeld(const uint8_t* packet, int length, size_t from, size_t size, int count)
{
    // This test must come before the subtraction below, which is unsigned and would wrap to a huge
    // room for a packet shorter than its header.
    if (count <= 0 || length < 0 || static_cast<size_t>(length) < from)
        return 0;
    // A cut-off record is dropped by the integer division: length 340, offset 312 and size 8 leave
    // room for 3 records, even if the packet claims 5.
    const size_t room = (static_cast<size_t>(length) - from) / size;
    return static_cast<int>(std::min<size_t>(static_cast<size_t>(count), room));
}
}  // namespace

bool CCutStockTrend::IsForex() const
{
    return stock != nullptr && GroupOf(stock->key.type) == 0x8000;
}

// Compares the volume so far with averageVolume spread evenly over pointCapacity - 1 minutes,
// where 100 means an even pace. With capacity 241, average 20000 and 5000 traded by slot 59, 240 x
// 5000 x 100 / (60 x 20000) = 100. It reads the running totalVolume, so callers update that first.
// Without a stock or an average the ratio is 0.
int32_t CCutStockTrend::VolumeRatioAt(int slot) const
{
    if (stock == nullptr || stock->averageVolume == 0)
        return 0;
    // In a wide type: capacity x volume x 100 outgrows 32 bits on a busy day.
    const double top = static_cast<double>(pointCapacity - 1) * totalVolume * 100.0;
    const double bottom = static_cast<double>(slot + 1) * static_cast<double>(stock->averageVolume);
    return Clamped(std::trunc(top / bottom));
}

// Merges one record into a slot and moves totalVolume and totalAmount on. Records must come in
// rising slot order from cleared totals, because a quiet slot copies its neighbour and each
// average rests on all the volume before it.
void CCutStockTrend::MergeMinute(int slot, int32_t price, uint32_t cumulative, int32_t openPrice, bool cumulativeVolume,
                                 bool* openShown)
{
    if (slot < 0 || slot >= pointCapacity || stock == nullptr)
        return;
    MinutePricePoint* p = Points();
    const uint32_t group = GroupOf(stock->key.type);
    const bool forex = group == 0x8000;
    const auto k = static_cast<size_t>(slot);
    const double c = cumulative;
    double volume = 0;
    // Here the record holds the minute's own volume, so it is added to the total instead of being
    // subtracted from it.
    if (!cumulativeVolume) {
        volume = c;
        totalVolume += volume;
    } else if (cumulative == 0) {
        volume = 0;
    } else if (forex) {
        // Forex leaves totalVolume alone, which is why its average below falls back to the open or
        // the previous close.
        volume = c;
    } else if (group == 0x2000) {
        // This group's records are treated as single-minute volumes even when the caller says they
        // are cumulative.
        volume = c;
        totalVolume += c;
    } else if (group == 0x1000 || group == 0x5000 || group == 0x7000 || c > totalVolume) {
        // The minute's volume is the growth of the running total: after 1000, a record of 1300
        // gives 300. A following 1250 gives 0 and leaves the total at 1300, so a later 1400 gives
        // 100 and nothing is counted twice.
        volume = c - totalVolume;
        if (volume < 0)
            volume = 0;
        else
            totalVolume = c;
    }
    // For forex only a price counts as activity. A record with no activity repeats the whole
    // preceding point, so the line runs flat instead of dropping to 0.
    if ((volume > 0 && !forex) || price > 0) {
        SetPointPrice(p, slot, price, 0);
        // This is written through the stock entry, and the fallbacks for later averages read it
        // from there.
        if (stock->previousClose <= 0)
            stock->previousClose = price;
    } else if (slot > 0) {
        std::memcpy(&p[slot], &p[slot - 1], sizeof(MinutePricePoint));
    } else {
        // Slot 0 has no neighbour to copy, so it starts from the open, or from the previous close
        // if there is no open.
        SetPointPrice(p, 0, openPrice > 0 ? openPrice : stock->previousClose, 0);
    }
    volumes[k] = Clamped(volume);
    totalAmount += volume * PointPrice(p, slot);
    // The flag turns only on a minute with volume, so several leading minutes may show the open.
    // With an open of 1000 and prices 1005 (no volume), 1008 (volume 50) and 1010, the chart shows
    // 1000, 1000 and 1010.
    if (openShown != nullptr && group == 0x1000 && !*openShown && price > 0) {
        // Up to the first traded minute the chart shows the open; the amount keeps the record's price.
        if (openPrice > 0)
            SetPointPrice(p, slot, openPrice, 0);
        if (volume > 0)
            *openShown = true;
    }
    // The average is the running amount over the running volume: 100 at 1000 and then 200 at 1030
    // make 306000 / 300 = 1020.
    if (totalVolume > 0 && !forex)
        averages[k] = RoundedAverage(totalAmount, totalVolume);
    else
        averages[k] = openPrice > 0 ? openPrice : stock->previousClose;
    // This must follow the replacement by the open above, so that the average line lies on the
    // price that is really shown until the first volume arrives.
    if (group == 0x1000 && totalVolume <= 0 && price > 0)
        averages[k] = PointPrice(p, slot);
    volumeRatios[k] = VolumeRatioAt(slot);
}

// Returns 1 when the packet was used and 0 when it was not. The sequence and request checks come
// first, so an answer to an earlier request cannot overwrite the arrays.
int CCutStockTrend::OnMinuteAnswer(const void* notice, int)
{
    const uint8_t* packet = nullptr;
    int length = 0;
    if (!ReadDataNotice(notice, &packet, &length) || IsAnswerSequenceChecked() == 0 ||
        IsAnswerForCurrentRequest(packet) == 0 || stock == nullptr)
        return 0;
    // The information list goes to its part (it marks the minutes) before anything else.
    if (IsOwnStockAnswer(packet, length, nullptr) != 0 && OnInfoMineList(packet, length) != 0)
        return 1;
    if (!overlays.empty() && OnOverlayData(packet, length) != 0)
        return 1;
    // The pushes are handled before the own-stock test because their handlers look up this stock's
    // record inside the packet themselves.
    const uint16_t type = ValueAt<uint16_t>(packet, 0);
    if (type == kPushedMinute)
        return TakePushedMinute(packet, length);
    if (type == kPushedQuote)
        return TakePushedQuote(packet, length);
    const bool mine = IsTargetOf(packet) != 0;
    if (IsOwnStockAnswer(packet, length, nullptr) == 0)
        return 0;
    switch (type) {
    case kMinuteRequestDay:
    case kMinuteRequestOverlay:
        if (!mine)
            return 0;
        return TakeDayChart(packet, length, notice);
    case kMinuteRequestBuySell:
        return mine ? TakeBuySell(packet, length) : 0;
    case kMinuteRequestHistory:
    case kMinuteRequestIndexHistory:
        return mine ? TakeHistoryAnswer(packet, length) : 0;
    case kMinuteRequestTick:
        return mine ? TakeTickAnswer(packet, length) : 0;
    case kMinuteRequestOpenInterest:
        return mine ? TakeOpenInterestList(packet, length) : 0;
    // These answers are claimed without changing anything in the pane's arrays here.
    case kMinuteRequestEtfPrice:
    case kMinuteRequestEtfVolume:
        return mine ? 1 : 0;
    case kBasePriceList:
        // The page asks for it for its small, multi-day and menu-less charts only.
        return (style & kBasePriceStyles) != 0 ? TakeBasePriceList(packet, length) : 0;
    default:
        return 0;
    }
}

// Rebuilds the whole day from one answer. The capacity, the previous close and the cleared totals
// must be in place before the merge loop, and the figures get the arrays only after it.
int CCutStockTrend::TakeDayChart(const uint8_t* packet, int length, const void* notice)
{
    if (static_cast<size_t>(length) < kDayRecordsAt)
        return 0;
    if ((style & (kTrendSmallChart | kTrendMultiDay)) != 0 && IsIndexMarketType(stock->key.type))
        return 0;
    SetPointCapacity(pointsPerDay);
    const MarketType word = stock->key.type;
    // These markets take their reference from the packet instead of the stock entry. It has to
    // happen before referencePrice is copied and before MergeMinute uses the close as a fallback.
    if (GroupOf(word) == 0x4000 || SubMarketOf(word) == 0x5900 || SubMarketOf(word) == 0x5B00)
        stock->previousClose = ValueAt<int32_t>(packet, kDayFuturesCloseAt);
    std::memcpy(&dayRecord.quote, packet + kDayQuoteAt, kQuoteBlockSize);
    std::memcpy(dayRecord.trading, packet + kDayTradingAt, sizeof(dayRecord.trading));
    referencePrice = stock->previousClose;
    const int count = ValueAt<int16_t>(packet, 16);
    // Longer packets carry their minutes at the tail.
    const size_t from = DayChartRecordsAt(length, count);
    const int held = RecordsHeld(packet, length, from, 8, count);
    // Three limits apply: the records really held, the minutes of one day and the size of the
    // arrays. The loop writes by index, so none of them can be left out.
    pointCount = std::min(held, pointsPerDay);
    pointCount = std::min(pointCount, pointCapacity);
    volumeUnit = GetConfiguredVolumeUnit(&stock->key, nullptr);
    // MergeMinute adds to these, so a second day answer would count its volume on top of the first
    // without the reset.
    totalVolume = totalAmount = 0;
    const int32_t open = ValueAt<int32_t>(packet, kDayQuoteAt);
    bool openShown = false;
    for (int k = 0; k < pointCount; ++k) {
        const size_t at = from + static_cast<size_t>(k) * 8;
        MergeMinute(k, ValueAt<int32_t>(packet, at), ValueAt<uint32_t>(packet, at + 4), open, true, &openShown);
    }
    HandArraysToFigures(IsForex(), 0, ValueAt<int32_t>(packet, kDayQuoteAt + 4), ValueAt<int32_t>(packet, kDayQuoteAt + 8));
    if (crossHair != 0)
        FollowLowerCursors();
    if (MainDataObject* data = GetMainDataObject(host))
        data->OnMinuteDayNotice(notice);
    MarkInfoMines();
    // The bars are filled first because HandBarsToFigures passes on what dataSourceBars holds at
    // that moment.
    FillDataSourceBars(pointCount, 0);
    HandBarsToFigures(kMinuteRequestDay, 0);
    pageIndex = -1;
    ScrollTickPage(0, host);
    Repaint();
    return 1;
}

// Each record is a buy and a sell value of 4 bytes. The list does not lengthen the chart:
// pointCount stays as the price data left it, apart from a negative count becoming 0.
int CCutStockTrend::TakeBuySell(const uint8_t* packet, int length)
{
    SetPointCapacity(pointsPerDay);
    const int n = std::min({RecordsHeld(packet, length, kListRecordsAt, 8, ValueAt<int16_t>(packet, 16)), pointsPerDay,
                            pointCapacity});
    for (int j = 0; j < n; ++j) {
        const size_t at = kListRecordsAt + static_cast<size_t>(j) * 8;
        buyVolumes[static_cast<size_t>(j)] = ValueAt<int32_t>(packet, at);
        sellVolumes[static_cast<size_t>(j)] = ValueAt<int32_t>(packet, at + 4);
    }
    pointCount = std::max(pointCount, 0);
    HandArraysToFigures();
    if (lowerKind == kLowerBuySell && buySellFigure != nullptr)
        buySellFigure->cursorIndex = cursorIndex;
    Repaint();
    return 1;
}

int CCutStockTrend::TakeOpenInterestList(const uint8_t* packet, int length)
{
    SetPointCapacity(pointsPerDay);
    const int n = std::min({RecordsHeld(packet, length, kListRecordsAt, 4, ValueAt<int16_t>(packet, 16)), pointsPerDay,
                            pointCapacity});
    for (int j = 0; j < n; ++j) {
        int32_t value = ValueAt<int32_t>(packet, kListRecordsAt + static_cast<size_t>(j) * 4);
        // A zero means no new figure, so the last value is carried on: 500, 0, 0, 520 is stored as
        // 500, 500, 500, 520. Leading zeros stay 0.
        if (value == 0 && j > 0)
            value = openInterest[static_cast<size_t>(j - 1)];
        openInterest[static_cast<size_t>(j)] = value;
    }
    HandArraysToFigures();
    if (lowerKind == kLowerOpenInterest && openInterestFigure != nullptr)
        openInterestFigure->cursorIndex = cursorIndex;
    Repaint();
    return 1;
}

// This list keeps its count at 96 and its records at 100. It does not set the capacity itself, so
// it is refused until the arrays have been sized.
int CCutStockTrend::TakeBasePriceList(const uint8_t* packet, int length)
{
    constexpr size_t kBaseRecordsAt = 100;
    if (static_cast<size_t>(length) < kBaseRecordsAt || pointCapacity <= 0)
        return 0;
    const int held = RecordsHeld(packet, length, kBaseRecordsAt, 8, ValueAt<int16_t>(packet, 96));
    pointCount = std::min(pointCapacity, held);
    // A list shorter than the previous one would otherwise leave old minutes behind its end.
    std::fill(points.begin(), points.end(), 0);
    std::fill(volumes.begin(), volumes.end(), 0);
    std::fill(averages.begin(), averages.end(), 0);
    totalVolume = totalAmount = 0;
    const int32_t base = ValueAt<int32_t>(packet, 16);
    // The base price from the packet serves both as the first point's fallback and as the average
    // while there is no volume.
    const int32_t open = base >= 1 ? base : stock->previousClose;
    const bool forex = IsForex();
    MinutePricePoint* p = Points();
    for (int k = 0; k < pointCount; ++k) {
        const size_t at = kBaseRecordsAt + static_cast<size_t>(k) * 8;
        const int32_t price = ValueAt<int32_t>(packet, at);
        const double c = ValueAt<uint32_t>(packet, at + 4);
        double volume = 0;
        if (forex) {
            // Only growth of the cumulative volume counts. A value equal to or below the total
            // leaves the minute at 0 and the total unchanged.
            volume = c;
        } else if (c - totalVolume > 0) {
            volume = c - totalVolume;
            totalVolume = c;
        }
        if ((volume > 0 && !forex) || price > 0)
            SetPointPrice(p, k, price, 0);
        else if (k > 0)
            std::memcpy(&p[k], &p[k - 1], sizeof(MinutePricePoint));
        else
            SetPointPrice(p, 0, open, 0);
        volumes[static_cast<size_t>(k)] = Clamped(volume);
        totalAmount += volume * PointPrice(p, k);
        averages[static_cast<size_t>(k)] =
            totalVolume > 0 && !forex ? RoundedAverage(totalAmount, totalVolume) : open;
    }
    referencePrice = stock->previousClose;
    HandArraysToFigures();
    Repaint();
    return 1;
}

// Fills the minutes a push has skipped with flat prices, no volume and an unchanged average. With
// 30 points and a push for slot 33 it writes 30, 31 and 32; the caller then writes 33 and raises
// pointCount to 34. It needs one existing point, since each slot copies the one before.
void CCutStockTrend::FillGapTo(int slot)
{
    if (pointCount <= 0)
        return;
    MinutePricePoint* p = Points();
    for (int j = pointCount; j < slot && j < pointCapacity; ++j) {
        std::memcpy(&p[j], &p[j - 1], sizeof(MinutePricePoint));
        volumes[static_cast<size_t>(j)] = 0;
        averages[static_cast<size_t>(j)] = averages[static_cast<size_t>(j - 1)];
        volumeRatios[static_cast<size_t>(j)] = VolumeRatioAt(j);
    }
}

// Merges the first minute record of a push. The record count is at +28 of the stock's part and the
// 12-byte record at +32, hence the 44 bytes that must be present. The check adds in 64 bits so
// that a large offset cannot overflow.
int CCutStockTrend::TakePushedMinute(const uint8_t* packet, int length)
{
    const int o = FindOwnRecordD(packet, length, nullptr);
    if (o < 0 || static_cast<int64_t>(o) + 44 > length || pointCapacity <= 0 || points.empty())
        return 0;
    if (ValueAt<int32_t>(packet, static_cast<size_t>(o) + 28) < 1)
        return 0;
    const size_t at = static_cast<size_t>(o) + 32;
    const int slot = ValueAt<int16_t>(packet, at);
    const int32_t price = ValueAt<int32_t>(packet, at + 4);
    const double recordVolume = ValueAt<uint32_t>(packet, at + 8);
    if (slot < 0 || slot >= pointCapacity)
        return 0;
    double v = recordVolume;
    // This group sends the running total and the others send the minute's own volume. From a total
    // of 1000, a record of 1040 here and a record of 40 elsewhere both add 40.
    if (GroupOf(stock->key.type) == 0x5000) {
        v = 0;
        if (recordVolume > 0) {
            v = std::max(0.0, recordVolume - totalVolume);
            totalVolume = recordVolume;
        }
    } else {
        totalVolume += recordVolume;
    }
    MinutePricePoint* p = Points();
    const int old = pointCount;
    int target = slot;
    if (slot < pointCount) {
        // A push for a minute already held goes into the last slot: with 31 points, slot 29
        // becomes 30. The running totals describe the last slot only, so an average made from them
        // would not fit an earlier one.
        target = pointCount - 1;
        // The existing flags are passed back in, because a 0 would wipe the marks already set on
        // this minute.
        if (price > 0)
            SetPointPrice(p, target, price, PointFlags(p, target));
        AddVolume(volumes[static_cast<size_t>(target)], v);
        totalAmount += v * PointPrice(p, target);
        if (totalVolume > 0)
            averages[static_cast<size_t>(target)] = RoundedAverage(totalAmount, totalVolume);
        else if (pointCount != 1 && target > 0)
            averages[static_cast<size_t>(target)] = averages[static_cast<size_t>(target - 1)];
    } else {
        FillGapTo(slot);
        // The push carries no buy or sell strength, so whatever the new slot held before is
        // cleared.
        buyVolumes[static_cast<size_t>(slot)] = sellVolumes[static_cast<size_t>(slot)] = 0;
        if (price > 0)
            SetPointPrice(p, slot, price, 0);
        else if (slot > 0)
            std::memcpy(&p[slot], &p[slot - 1], sizeof(MinutePricePoint));
        volumes[static_cast<size_t>(slot)] = Clamped(v);
        totalAmount += v * PointPrice(p, slot);
        averages[static_cast<size_t>(slot)] =
            totalVolume > 0 ? RoundedAverage(totalAmount, totalVolume) : stock->previousClose;
        pointCount = slot + 1;
    }
    // The figures start from the last slot that existed before the push, since it may have been
    // rewritten as well as followed by new ones.
    HandArraysToFigures(false, std::max(old - 1, 0), 0, 0);
    FollowLowerCursors();
    if (target == cursorIndex)
        UpdateCursorTip(host, nullptr);
    Repaint();
    return 1;
}

// Merges a live quote into the last minute or opens a new one. Returns 0 for charts that take no
// live quotes and for charts that have no minute yet.
int CCutStockTrend::TakePushedQuote(const uint8_t* packet, int length)
{
    if (GroupOf(stock->key.type) == 0x2000 || (style & kTrendPastDay) != 0 || pointCount < 1 || points.empty())
        return 0;
    // A small chart takes the quote only if its stored day is the market's current trading day. A
    // stored date of 0 skips that comparison.
    if ((style & kTrendSmallChart) != 0) {
        const MarketInfo* market = GetMarketInfo(stock->key.type);
        if (GetMainDataObject(host) == nullptr ||
            (dayRecord.date > 0 &&
             (market == nullptr || dayRecord.date != static_cast<int32_t>(market->block.tradingDate))))
            return 0;
    }
    // In a multi-day chart today is the last stretch of the arrays: with capacity 1205 and 241
    // minutes a day, minute 10 goes to slot 964 + 10 = 974.
    const int u = (style & kTrendMultiDay) != 0 ? pointCapacity - GetMinutePointCount(stock->key.type) : 0;
    const void* found = nullptr;
    if (FindOwnRecordRT(packet, length, &found, nullptr, nullptr, nullptr) < 0 || found == nullptr)
        return 0;
    const auto* record = static_cast<const uint8_t*>(found);
    const auto offset = static_cast<size_t>(record - packet);
    // The market decides how much of the quote block a record carries; the rest reads as 0.
    const size_t size = std::min(static_cast<size_t>(std::max(GetMarketSpecificPart(record, kPushQuoteAt), 0)),
                                 static_cast<size_t>(length) - offset);
    if (size <= kPushQuoteAt)
        return 0;
    uint8_t block[kQuoteBlockSize] = {};
    // A record part of 240 bytes supplies 48 bytes of the block, and the other 64 keep the zeros
    // set above.
    std::memcpy(block, record + kPushQuoteAt, std::min(kQuoteBlockSize, size - kPushQuoteAt));
    std::memcpy(dayRecord.trading, record + kPushTradingAt, sizeof(dayRecord.trading));
    std::memcpy(&dayRecord.quote, block, kQuoteBlockSize);
    // The day record is already updated here, so tick charts get the new quote too.
    if ((style & kTrendTickChart) != 0)
        return TakePushedTrade(record, block);
    const int slot = ValueAt<uint16_t>(record, kPushTradingAt) + u;
    if (slot < 0 || slot >= pointCapacity)
        return 0;
    const uint8_t* q = block;
    const int32_t latest = ValueAt<int32_t>(q, 12);
    const double total = ValueAt<uint32_t>(q, 16);
    const bool forex = IsForex();
    const int old = pointCount;
    MinutePricePoint* p = Points();
    // The quote carries the day's total, so only its growth is new: 5040 after 5000 adds 40. A
    // late quote with 4990 adds 0, and the total further down is never lowered.
    const double d = std::max(0.0, total - totalVolume);
    int a = slot;
    if (a < pointCount) {
        a = pointCount - 1;
        const int32_t before = PointPrice(p, a);
        if (latest > 0)
            SetPointPrice(p, a, latest, PointFlags(p, a));
        totalAmount += d * PointPrice(p, a);
        // For forex the volume slot counts price changes instead of traded volume; a new minute
        // starts at 1.
        if (forex)
            AddVolume(volumes[static_cast<size_t>(a)], latest != before ? 1 : 0);
        else
            AddVolume(volumes[static_cast<size_t>(a)], d);
    } else {
        FillGapTo(a);
        if (latest > 0)
            SetPointPrice(p, a, latest, 0);
        else
            std::memcpy(&p[a], &p[a - 1 >= 0 ? a - 1 : 0], sizeof(MinutePricePoint));
        totalAmount += d * PointPrice(p, a);
        volumes[static_cast<size_t>(a)] = forex ? 1 : Clamped(d);
        pointCount = a + 1;
    }
    if (total > totalVolume)
        totalVolume = total;
    const auto k = static_cast<size_t>(a);
    // The average comes as a signed offset from the previous close in steps of 0.0001: 125 on a
    // close of 1000 gives 1012.5, truncated to 1012.
    if (floatAverage != 0)
        averages[k] = Clamped(std::trunc((ValueAt<int16_t>(q, 42) * 0.0001 + 1) * stock->previousClose));
    else if (totalVolume > 0 && !forex)
        averages[k] = RoundedAverage(totalAmount, totalVolume);
    else
        averages[k] = stock->previousClose;
    const bool futures = GroupOf(stock->key.type) == 0x4000;
    if (!futures) {
        // Five 32-bit sizes can outgrow 32 bits, so they are summed in 64 and then clamped. The
        // last ask is read at 68 + 32 = 100, still inside the 112-byte block.
        int64_t bids = 0, asks = 0;
        for (int level = 0; level < 5; ++level) {
            bids += ValueAt<int32_t>(q, 28 + 8 * static_cast<size_t>(level));
            asks += ValueAt<int32_t>(q, 68 + 8 * static_cast<size_t>(level));
        }
        buyVolumes[k] = static_cast<int32_t>(std::clamp<int64_t>(bids, INT32_MIN, INT32_MAX));
        sellVolumes[k] = static_cast<int32_t>(std::clamp<int64_t>(asks, INT32_MIN, INT32_MAX));
    }
    volumeRatios[k] = VolumeRatioAt(a);
    if (futures) {
        // As in TakeOpenInterestList, a zero repeats the preceding minute.
        int32_t interest = ValueAt<int32_t>(q, 20);
        if (interest == 0 && a > 0)
            interest = openInterest[k - 1];
        openInterest[k] = interest;
    }
    if ((style & kTrendMultiDay) == 0) {
        FillDataSourceBars(pointCount, std::max(old - 1, 0));
        HandBarsToFigures(kPushedQuote, std::max(old - 1, 0));
    }
    HandArraysToFigures(false, std::max(old - 1, 0), ValueAt<int32_t>(q, 4), ValueAt<int32_t>(q, 8));
    FollowLowerCursors();
    if (a == cursorIndex)
        UpdateCursorTip(host, nullptr);
    Repaint();
    return 1;
}

void CCutStockTrend::Repaint()
{
    // SetCursor may have narrowed this rectangle to the floating box, so the full bounds are set
    // again before each full repaint.
    repaintRect = bounds;
    if (host != nullptr)
        host->InvalidateObject(this);
}

void CCutStockTrend::HandBarsToFigures(uint16_t answerType, int firstChanged)
{
    BarDelivery delivery;
    delivery.answerType = answerType;
    // The count is capped by the bars that exist, as pointCount may be larger. The pointer is
    // borrowed from the vector and is void once that is resized.
    delivery.count = std::min(pointCount, static_cast<int>(dataSourceBars.size()));
    delivery.firstChanged = firstChanged;
    delivery.bars = dataSourceBars.empty() ? nullptr : dataSourceBars.data();
    for (CDrawTechKLine* figure : OwnFigures())
        figure->SetMinuteData(stock, delivery, host, 0);
}
