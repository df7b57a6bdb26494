// The chart of a past day and the multi-day chart: the day heads, the history requests and
// answers, the days stitched side by side and the commands that choose how many.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/objects/DrawTStockTrend.h"
#include "chartlib/objects/DrawTechKLine.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/panes/CutStockTrend.h"
#include "chartlib/panes/MinuteMath.h"
#include "chartlib/settings/DateHelpers.h"
#include "chartlib/settings/MainDataObject.h"
#include "shared/market/QuoteSize.h"
#include "shared/market/Dates.h"
#include "shared/market/MarketTables.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/PacketHeader.h"
#include "shared/market/StockEntry.h"
#include "shared/market/StockUnits.h"

namespace {
// Byte positions in a history answer: the day head starts at 16, the 16-bit minute count stands at
// 136 and the 20-byte records begin at 140, so an answer of 540 bytes holds 20 records.
constexpr size_t kHistoryHeadAt = 16;
constexpr size_t kHistoryCountAt = 136;
constexpr size_t kHistoryRecordsAt = 140;
constexpr size_t kHistoryRecordSize = 20;
constexpr int kPastDayRequestLength = 40;
constexpr UINT kDayChartCommand = 30068;
constexpr UINT kFirstDaysCommand = 30147;
constexpr UINT kLastDaysCommand = 30157;
constexpr int kFreshMinuteCount = 241;

// Gives 0 when there is no security or its market is not found; MergeHistoryDay takes 0 as a
// reason to leave the chart alone.
int MarketDate(const StockEntry* security)
{
    const MarketInfo* market = security != nullptr ? GetMarketInfo(security->key.type) : nullptr;
    return market != nullptr ? static_cast<int>(market->block.tradingDate) : 0;
}

// "yyyy/mm/dd w" of a date (a negative one counts trading days back from the market's date).
CString DayTitle(int date, int marketDate)
{
    int y = 0, m = 0, d = 0, weekday = 0;
    if (date > 0) {
        y = date / 10000;
        m = date / 100 % 100;
        d = date % 100;
    } else {
        const time_t t = PackedDateToTime(date, marketDate);
        std::tm parts{};
        if (t <= 0 || localtime_s(&parts, &t) != 0)
            return CString();
        y = parts.tm_year + 1900;
        m = parts.tm_mon + 1;
        d = parts.tm_mday;
    }
    // Sakamoto's weekday, 0 = Sunday; the names run from Sunday as 1.
    static const int offsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // The month indexes the offsets table below, so anything outside 1 to 12 must leave here with
    // an empty title.
    if (m < 1 || m > 12)
        return CString();
    // January and February count with the year before, which puts the leap day at the end of the
    // counted year. The remainder runs from 0 to 6; 5 is Friday and is passed to WeekdayName as 6.
    const int yy = m < 3 ? y - 1 : y;
    weekday = (yy + yy / 4 - yy / 100 + yy / 400 + offsets[m - 1] + d) % 7;
    CString title;
    title.Format("%04d/%02d/%02d %s", y, m, d, (LPCSTR)WeekdayName(weekday + 1));
    return title;
}
}  // namespace

// With no head the record is cleared and takes the market's date, provided the pane has a stock
// and the host has its data object. Otherwise head must supply at least kDayRecordHeadSize bytes,
// and the pane is reset to wait for that day's minutes.
void CCutStockTrend::SetHistoryDay(const void* head)
{
    if (head == nullptr) {
        std::memset(&dayRecord, 0, sizeof(dayRecord));
        if (stock != nullptr && GetMainDataObject(host) != nullptr)
            dayRecord.date = MarketDate(stock);
        return;
    }
    std::memcpy(&dayRecord, head, kDayRecordHeadSize);
    historyTitle = DayTitle(dayRecord.date, MarketDate(stock));
    const CString title = historyTitle;
    ResetForStock(stock);
    // The small chart's reset names the security; the day shown keeps its date.
    if ((style & kTrendPastDay) != 0)
        historyTitle = title;
}

// Takes an answer only in the small, past-day and multi-day charts and returns 0 otherwise. The
// multi-day chart passes it to MergeHistoryDay, which changes one day's slots; the other two
// replace the whole content of the arrays with this one day.
int CCutStockTrend::TakeHistoryAnswer(const uint8_t* packet, int length)
{
    if ((style & (kTrendSmallChart | kTrendPastDay | kTrendMultiDay)) == 0 ||
        static_cast<size_t>(length) < kHistoryRecordsAt)
        return 0;
    const int count = ValueAt<int16_t>(packet, kHistoryCountAt);
    const int32_t date = ValueAt<int32_t>(packet, kHistoryHeadAt);
    dayRecord.date = date;
    dayRecord.minuteCount = static_cast<int16_t>(count);
    if ((style & kTrendMultiDay) != 0) {
        MergeHistoryDay(packet, length);
        HandArraysToFigures(false, 0, 0, 0);
        pageIndex = -1;
        ScrollTickPage(0, host);
        Repaint();
        return 1;
    }
    std::memcpy(&dayRecord, packet + kHistoryHeadAt, kDayRecordHeadSize);
    // The count in the packet is not relied on alone: it is cut to the records the bytes can hold
    // and then to the pane's slots. A count of 241 in an answer of 540 bytes gives 20.
    const int held = count > 0 ? static_cast<int>(std::min<size_t>(static_cast<size_t>(count),
                                                                     (static_cast<size_t>(length) - kHistoryRecordsAt) /
                                                                         kHistoryRecordSize))
                               : 0;
    pointCount = std::min(held, pointCapacity);
    historyTitle = DayTitle(date > 0 ? date : MarketDate(stock), MarketDate(stock));
    totalVolume = totalAmount = 0;
    volumeUnit = GetConfiguredVolumeUnit(&stock->key, nullptr);
    std::fill(points.begin(), points.end(), 0);
    std::fill(volumes.begin(), volumes.end(), 0);
    std::fill(averages.begin(), averages.end(), 0);
    const int32_t dayClose = dayRecord.previousClose;
    // The day record is packed: its quote block is read from the answer's bytes.
    const int32_t dayOpen = ValueAt<int32_t>(packet, kHistoryHeadAt + 8);
    // Stands in for the price of a first minute without a trade, and for the average while there
    // is no volume to divide by.
    const int32_t open = dayOpen >= 1 ? dayOpen : dayClose;
    const uint32_t group = stock->key.type & 0xF000u;
    const bool forex = group == 0x8000;
    MinutePricePoint* p = Points();
    for (int j = 0; j < pointCount; ++j) {
        const size_t at = kHistoryRecordsAt + static_cast<size_t>(j) * kHistoryRecordSize;
        const int32_t price = ValueAt<int32_t>(packet, at);
        const double c = ValueAt<uint32_t>(packet, at + 4);
        double volume = 0;
        // The second word of a record is the day's running volume, so a minute's share is the
        // difference: 100, 250, 250 gives 100, 150, 0. Group 0x2000 sends each minute's own volume
        // instead, which is added up here. Forex leaves totalVolume at 0 and so gets no
        // volume-weighted average.
        if (c == 0) {
            volume = 0;
        } else if (group == 0x2000) {
            volume = c;
            totalVolume += c;
        } else if (forex) {
            volume = c;
        } else if (c > totalVolume) {
            volume = c - totalVolume;
            totalVolume = c;
        }
        // A minute with neither trade nor price repeats the point before it, so the line runs on
        // flat instead of dropping to zero.
        if ((volume > 0 && !forex) || price > 0)
            SetPointPrice(p, j, price, 0);
        else if (j > 0)
            std::memcpy(&p[j], &p[j - 1], sizeof(MinutePricePoint));
        else
            SetPointPrice(p, 0, open, 0);
        volumes[static_cast<size_t>(j)] = ClampedMinuteValue(volume);
        // Reads the price back from the slot, so it must follow the choice above: a repeated or
        // substituted price counts too.
        totalAmount += volume * PointPrice(p, j);
        const auto k = static_cast<size_t>(j);
        // Here the average comes from the record as a float, in ten-thousandths above or below the
        // previous close: 2500 with a close of 1000 gives 1.25 * 1000 = 1250.
        if (floatAverage != 0) {
            const double tenThousandths = ValueAt<float>(packet, at + 8);
            averages[k] = ClampedMinuteValue(std::trunc((tenThousandths * 0.0001 + 1) * dayClose));
        } else if (totalVolume > 0 && !forex) {
            averages[k] = RoundedMinuteAverage(totalAmount, totalVolume);
        } else {
            averages[k] = open;
        }
    }
    referencePrice = dayClose >= 1 ? dayClose : stock->previousClose;
    HandArraysToFigures(false, 0, 0, 0);
    pageIndex = -1;
    ScrollTickPage(0, host);
    Repaint();
    return 1;
}

// Days lie side by side, oldest first, each pointsPerDay slots wide, with the current day after
// the past ones: at 241 slots a day the record at index 2 starts at slot 482. An answer refreshes
// a day already held, inserts a missing past day, or fills the current day. The order of
// pastDayRecords must match the order of the slots.
void CCutStockTrend::MergeHistoryDay(const uint8_t* packet, int length)
{
    if (stock == nullptr || static_cast<size_t>(length) < kHistoryRecordsAt)
        return;
    const int count = ValueAt<int16_t>(packet, kHistoryCountAt);
    const int marketDate = MarketDate(stock);
    if (count <= 0 || marketDate == 0)
        return;
    // A date of zero or less stands for the current trading day, so it is replaced before days are
    // compared.
    int32_t date = ValueAt<int32_t>(packet, kHistoryHeadAt);
    if (date <= 0)
        date = marketDate;
    const int p = std::max(pointsPerDay, 0);
    int h = 0;
    int index = -1;
    for (INT_PTR i = 0; i < pastDayRecords.GetSize(); ++i)
        if (pastDayRecords.GetAt(i)->date == date)
            index = static_cast<int>(i);
    DayRecord* day = nullptr;
    if (index >= 0) {
        day = pastDayRecords.GetAt(index);
        std::memcpy(day, packet + kHistoryHeadAt, kDayRecordHeadSize);
        day->date = date;
        h = index * p;
    } else if (date < marketDate) {
        const int records = static_cast<int>(pastDayRecords.GetSize());
        // Finds the place that keeps the records in rising date order; without a later day the new
        // one goes to the end.
        int at = records;
        for (int i = 0; i < records; ++i)
            if (pastDayRecords.GetAt(i)->date > date && (i == 0 || pastDayRecords.GetAt(i - 1)->date < date)) {
                at = i;
                break;
            }
        if (records < pastDays) {
            day = new DayRecord{};
            day->minuteCount = kFreshMinuteCount;
            h = at * p;
            InsertSlotsAt(p, h);
        } else {
            // The oldest day makes room: its slots leave the front, its record is reused.
            day = pastDayRecords.GetAt(0);
            pastDayRecords.RemoveAt(0);
            DropFrontSlots(p);
            std::memset(day, 0, sizeof(DayRecord));
            day->minuteCount = kFreshMinuteCount;
            // Removing the oldest day moves the others down by one day. With three records of 241
            // slots and a new day for the end, at is 3, the slots start at 723 - 241 = 482 and the
            // record goes to index 2.
            h = std::max(at * p - p, 0);
            at = std::max(at - 1, 0);
            InsertSlotsAt(p, h);
        }
        day->date = date;
        pastDayRecords.InsertAt(at, day);
    } else {
        h = static_cast<int>(pastDayRecords.GetSize()) * p;
        if (pastDayRecords.GetSize() > 0) {
            // A current day that already has its slots is overwritten in place; only a missing one
            // makes the arrays grow.
            if (h + p > pointCapacity)
                InsertSlotsAt(p, h);
        } else {
            SetPointCapacity(p);
        }
        // The current day's head lives in dayRecord, not in pastDayRecords, so day points at a
        // member here and must not be deleted.
        std::memcpy(&dayRecord, packet + kHistoryHeadAt, kDayRecordHeadSize);
        dayRecord.date = date;
        day = &dayRecord;
    }
    const size_t room = (static_cast<size_t>(length) - kHistoryRecordsAt) / kHistoryRecordSize;
    const int n = static_cast<int>(std::min<size_t>(static_cast<size_t>(std::min(count, p)), room));
    if (h < 0 || h + n > pointCapacity)
        return;
    // Fetched only now, because inserting and dropping slots above changes the points array and an
    // earlier pointer could dangle.
    MinutePricePoint* pts = Points();
    for (int j = 0; j < n; ++j) {
        const auto k = static_cast<size_t>(h + j);
        SetPointPrice(pts, h + j, 0, 0);
        volumes[k] = averages[k] = 0;
    }
    const int32_t base = day->previousClose != 0 ? day->previousClose : stock->previousClose;
    double t = 0, sum = 0;
    for (int j = 0; j < n; ++j) {
        const size_t at = kHistoryRecordsAt + static_cast<size_t>(j) * kHistoryRecordSize;
        const int32_t price = ValueAt<int32_t>(packet, at);
        const double c = ValueAt<uint32_t>(packet, at + 4);
        double volume = 0;
        // A zero running total is taken as no reading: the last total stays in t, so the next
        // minute is not credited with the whole day's volume. A total that falls back gives 0
        // through the max.
        if (c != 0) {
            volume = std::max(c - t, 0.0);
            t = c;
        }
        const int slot = h + j;
        if (volume > 0 || price >= 1)
            SetPointPrice(pts, slot, price, 0);
        else if (j > 0)
            std::memcpy(&pts[slot], &pts[slot - 1], sizeof(MinutePricePoint));
        else
            SetPointPrice(pts, slot, base, 0);
        volumes[static_cast<size_t>(slot)] = ClampedMinuteValue(volume);
        sum += volume * PointPrice(pts, slot);
        averages[static_cast<size_t>(slot)] = t > 0 ? RoundedMinuteAverage(sum, t) : base;
    }
    pointCount = std::min(pointCount + n, pointCapacity);
    // The reference is the stock's own previous close whichever day has arrived, while the day's
    // own close only serves as base for its empty minutes.
    referencePrice = stock->previousClose;
}

// Passes InsertPoints the number of unused slots at the end along with the position; a count of
// zero or less changes nothing.
void CCutStockTrend::InsertSlotsAt(int count, int position)
{
    if (count <= 0)
        return;
    const int margin = pointCapacity - pointCount;
    InsertPoints(count, margin, position);
}

// Takes the same number of slots off the front of each per-slot array, since a slot number must
// mean the same minute in all of them. With 723 slots, 600 of them filled, dropping 241 leaves 482
// and 359. The ETF line maps and the figures are then told the new size.
void CCutStockTrend::DropFrontSlots(int count)
{
    const int n = std::clamp(count, 0, pointCapacity);
    if (n == 0)
        return;
    auto drop = [n](std::vector<int32_t>& array) {
        // An array may be shorter than the pane's capacity, so the cut stops at its own end.
        array.erase(array.begin(), array.begin() + std::min<std::ptrdiff_t>(n, static_cast<std::ptrdiff_t>(array.size())));
    };
    for (std::vector<int32_t>* array : {&volumes, &averages, &volumeRatios, &buyVolumes, &sellVolumes, &openInterest})
        drop(*array);
    // The points are stored as raw bytes, so the slot count is turned into a byte count first.
    points.erase(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(n) * sizeof(MinutePricePoint)));
    dataSourceBars.erase(dataSourceBars.begin(),
                         dataSourceBars.begin() + std::min<std::ptrdiff_t>(n, static_cast<std::ptrdiff_t>(dataSourceBars.size())));
    pointCapacity -= n;
    pointCount = std::max(pointCount - n, 0);
    etfLineMaps[0].ResizeAll(pointCapacity);
    etfLineMaps[1].ResizeAll(pointCapacity);
    for (CDrawTechKLine* figure : OwnFigures())
        figure->SetBarCount(pointCapacity);
}

// The list holds owning pointers, so each record is deleted before the list is emptied.
void CCutStockTrend::DeletePastDays()
{
    for (INT_PTR i = 0; i < pastDayRecords.GetSize(); ++i)
        delete pastDayRecords.GetAt(i);
    pastDayRecords.RemoveAll();
}

// Removes whole days from the front, records and slots together: 2 days of 241 slots take 482. The
// figures get the arrays again because their contents have moved.
void CCutStockTrend::DropOldestSlots(int days)
{
    for (int i = 0; i < days && pastDayRecords.GetSize() > 0; ++i) {
        delete pastDayRecords.GetAt(0);
        pastDayRecords.RemoveAt(0);
    }
    DropFrontSlots(days * std::max(pointsPerDay, 0));
    referencePrice = stock != nullptr ? stock->previousClose : referencePrice;
    HandArraysToFigures(false, 0, 0, 0);
}

// Adds one packet for each past day still lacking a record, and one for day 0 when leftTickMode is
// set. With 4 days wanted and 2 held, it asks for -3 and -4. The result counts the packets the
// batch accepted.
int CCutStockTrend::AppendHistoryRequests(DispatchArgs* batch, uint8_t sequence)
{
    if (batch == nullptr || stock == nullptr)
        return 0;
    while (pastDayRecords.GetSize() > std::max(pastDays, 0)) {
        delete pastDayRecords.GetAt(pastDayRecords.GetSize() - 1);
        pastDayRecords.RemoveAt(pastDayRecords.GetSize() - 1);
    }
    const auto type = static_cast<uint16_t>(GetHistoryRequestType(stock));
    int sent = 0;
    auto add = [&](int32_t day) {
        // Nothing here frees this buffer; it is handed over to the batch.
        auto* packet = new uint8_t[kPastDayRequestLength]();
        PacketHeader head{};
        head.type = type;
        head.sequence = sequence;
        head.tag = static_cast<uint32_t>(id);
        head.key = stock->key;
        head.count = 2;
        std::memcpy(packet, &head, sizeof(head));
        std::memcpy(packet + kPacketHeaderSize, &stock->key, sizeof(StockKey));
        std::memcpy(packet + 28, &day, sizeof(day));
        if (batch->AddPacket(packet, kPastDayRequestLength))
            ++sent;
    };
    if (leftTickMode != 0)
        add(0);
    for (int d = static_cast<int>(pastDayRecords.GetSize()) + 1; d <= pastDays; ++d)
        add(-d);
    return sent;
}

// Only changes the pane's state: OnCommand and PageKey call RequestData afterwards to fetch the
// days. Returns 0 for a command outside its range.
int CCutStockTrend::OnChartCommand(UINT command)
{
    if (command == kDayChartCommand) {
        DeletePastDays();
        pastDays = 0;
        style &= ~kTrendMultiDay;
        ResetForStock(stock);
        return 1;
    }
    if (command < kFirstDaysCommand || command > kLastDaysCommand)
        return 0;
    style |= kTrendMultiDay;
    // The command number carries the number of past days: 30147 gives 1 and 30157 gives 11.
    pastDays = static_cast<int>(command) - 30146;
    // Tick slots hold trades, not minutes, so nothing can be kept when leaving that chart. The
    // mode set here also makes the next history batch ask for day 0.
    if ((style & kTrendTickChart) != 0) {
        leftTickMode = 1;
        style &= ~kTrendTickChart;
        DeletePastDays();
        ResetForStock(stock);
    } else {
        leftTickMode = 0;
    }
    RemoveOverlays(-1, nullptr, 1);
    // Choosing fewer days keeps the newest ones: going from 5 held to 3 drops the two oldest.
    const int extra = static_cast<int>(pastDayRecords.GetSize()) - pastDays;
    if (extra > 0)
        DropOldestSlots(extra);
    Repaint();
    return 1;
}

// A null pane or one of another type fails the cast and is ignored.
void RunTrendDayCount(CCutBase* pane, UINT command)
{
    if (auto* trend = dynamic_cast<CCutStockTrend*>(pane))
        trend->OnChartCommand(command);
}
