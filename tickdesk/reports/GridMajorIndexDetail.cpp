/*
 * Shows the trading minutes of one index as rows, loaded by a single answer and then extended by
 * pushed quotes. OnCommData receives both: a full answer passes through TakeAnswer and
 * TakeLastValues and rebuilds the rows, while a push goes to AppendPushedQuote and adds at most
 * one. The two paths meet in the last values, the newest cumulative figures, from which the next
 * push's interval figures are worked out. FillDetailRow turns a record into cell texts, and
 * GetMinuteValue gives the plain numbers that sorting compares.
 */
#include "tickdesk/reports/GridMajorIndexDetail.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "shared/market/CommNotify.h"
#include "shared/market/MarketTables.h"
#include "shared/market/PacketBytes.h"
#include "tickdesk/grid/GridCell.h"
#include "tickdesk/grid/QuoteRecordView.h"
#include "tickdesk/grid/QuoteValueFormat.h"
#include "tickdesk/grid/ZqGridCtrl.h"
#include "tickdesk/reports/DetailAnswerBytes.h"
#include "tickdesk/reports/DetailPaging.h"
#include "tickdesk/reports/DetailRecordSort.h"
#include "tickdesk/reports/GridTrendDetail.h"

namespace {
// By column id; the refill repaints the grid once, so cells are not redrawn one by one.
constexpr int kCellFlags = 0x11;
// Both offsets count from the start of the answer packet, so the record bytes are the packet
// length less 20.
constexpr size_t kCountAt = 16;
constexpr size_t kRecordsAt = 20;

// Fields of the index's pushed real-time quote record.
constexpr int kQuoteMinute = 8;
// Value and volume are read as 32-bit integers, the amount as the bits of a float, and the two
// counts as 16-bit integers, which is why the last two offsets lie only 2 apart.
constexpr int kQuoteValue = 204;
constexpr int kQuoteVolume = 208;
constexpr int kQuoteAmount = 212;
constexpr int kQuoteRising = 216;
constexpr int kQuoteFalling = 218;

constexpr int kColumns[] = {11040, 11041, 11042, 11043, 11044, 11045, 11046, 11047, 11048, 11049};

CString FormatInt(int32_t value, int64_t reference, int64_t divisor, int decimals)
{
    char text[64];
    FormatQuoteValueInt(value, reference, divisor, decimals, text, sizeof text, 0);
    return text;
}

CString FormatDouble(double value, int64_t divisor, int decimals)
{
    // A damaged amount (not finite, or past what the formatter's integer part holds) reads as 0.
    if (!std::isfinite(value) || std::fabs(value) > 1e15)
        value = 0;
    char text[64];
    FormatQuoteValue(value, 0, divisor, decimals, text, sizeof text, 0);
    return text;
}

// The cast keeps volumes above 2147483647 positive: they are stored in a signed field and would
// otherwise print as negative numbers.
CString FormatUnsigned(int32_t value, int64_t divisor)
{
    char text[64];
    FormatQuoteValueUInt(static_cast<uint32_t>(value), 0, divisor, 0, text, sizeof text, 0);
    return text;
}

// The record view gives the four bytes as an integer; copying the bits reinterprets them as a
// float, where a cast would convert the number instead.
float QuoteRecordFloat(const QuoteRecordView& record, int offset)
{
    const int32_t bits = QuoteRecordInt(record, offset);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
}  // namespace

IMPLEMENT_DYNCREATE(CGridMajorIndexDetail, CGridTableDetailBase)

CGridMajorIndexDetail::CGridMajorIndexDetail()
{
    SetName("[大盘-一分钟成交明细]");
    if (::GetSystemMetrics(SM_CXSCREEN) <= 800) {
        SetGridStyle(GetGridStyle() | kGridFillSection);
        m_sectionCount = 1;
    }
}

int CGridMajorIndexDetail::OnCreateGrid(LPCREATESTRUCT createStruct)
{
    if (CGridTableDetailBase::OnCreateGrid(createStruct) == -1)
        return -1;
    SetSectionCount(1);
    SetGridStyle(GetGridStyle() | kGridFillSection);
    return 0;
}

void CGridMajorIndexDetail::SetReportRequest(const ChartOpenRequest* request)
{
    // The base takes the request first, because FiveMinutes looks at the stored request to choose
    // the name.
    CGridTableDetailBase::SetReportRequest(request);
    SetName(FiveMinutes() ? "[大盘-五分钟成交明细]" : "[大盘-一分钟成交明细]");
}

// The name argument is ignored: this report has one fixed column set.
void CGridMajorIndexDetail::SetColumns(LPCSTR)
{
    ReplaceColumns(kColumns, static_cast<int>(std::size(kColumns)));
}

// Returns a new[] packet that passes to the caller. Without a stock it returns null with a length
// of 0, though the requester id is still filled in.
uint8_t* CGridMajorIndexDetail::MakeReportRequest(uint32_t* requester, uint8_t sequence, int* length, int,
                                                  std::vector<const StockEntry*>* stocksOut,
                                                  std::vector<uint8_t*>*, std::vector<int>*)
{
    if (length != nullptr)
        *length = 0;
    if (requester != nullptr)
        *requester = RequesterId();
    const StockEntry* stock = GetStock();
    if (stock == nullptr)
        return nullptr;
    auto* packet = new uint8_t[kIndexMinuteRequestSize];
    BuildTickRequest(packet, kIndexMinuteRequest, sequence, RequesterId(), stock->key);
    if (stocksOut != nullptr)
        stocksOut->push_back(stock);
    if (length != nullptr)
        *length = kIndexMinuteRequestSize;
    return packet;
}

// Returns 1 when the message was meant for this report and 0 otherwise. A push counts as taken
// even if it holds no quote of this index or adds no row.
int CGridMajorIndexDetail::OnCommData(CommNotify* notify)
{
    DetailAnswer answer;
    const StockEntry* stock = GetStock();
    if (stock == nullptr || !TakeDetailAnswer(notify, &answer) || !IsCurrentOrPushedAnswer(answer))
        return 0;
    if (answer.type == kAnswerPushQuote) {
        QuoteRecordView record;
        if (FindPushedQuote(answer, stock->key, &record))
            AppendPushedQuote(record);
        return 1;
    }
    if (answer.type != kIndexMinuteRequest || !IsAnswerForStock(answer.packet, answer.length, stock) ||
        !IsAnswerForRequester(answer.packet, answer.length))
        return 0;
    // The count is 16 bits wide here; only the records received whole are read.
    const int stated = ValueInside<int16_t>(answer.packet, answer.length, kCountAt);
    const size_t whole = (answer.length - kRecordsAt) / sizeof(IndexMinuteAnswerRecord);
    // A stated count of 0 or less reads nothing, and TakeAnswer then just empties the list. With
    // 240 stated but only 200 whole records received, 200 are read.
    const int count = stated > 0 ? static_cast<int>(std::min<size_t>(static_cast<size_t>(stated), whole)) : 0;
    TakeAnswer(answer.packet + kRecordsAt, count);
    // Follows TakeAnswer directly, while the list is in time order and its last record is the
    // newest one.
    TakeLastValues();
    if (!DefersRowRebuild())
        RebuildRows(kIndexMinuteRowsFlag, static_cast<int>(m_minutes.size()));
    return 1;
}

// Replaces the list. A record carries no time of its own here: its position in the answer is its
// minute offset, so skipped records must still advance i.
void CGridMajorIndexDetail::TakeAnswer(const uint8_t* records, int count)
{
    ClearRecords();
    const bool fiveMinutes = FiveMinutes();
    for (int i = 0; i < count; ++i) {
        // The final record is kept even off the five-minute step, so the list reaches the latest
        // minute. With 243 records the offsets kept are 0, 5 and so on to 240, then 242.
        if (fiveMinutes && i % 5 != 0 && i != count - 1)
            continue;
        IndexMinuteAnswerRecord in;
        std::memcpy(&in, records + static_cast<size_t>(i) * sizeof in, sizeof in);
        // A skipped minute leaves no gap in the totals, because the next kept record is compared
        // with the last kept one. Cumulative volumes 1000, 0, 1600 give minute 0 with 1000 and
        // minute 2 with 600.
        if (in.volume == 0 || in.amount == 0.0f)
            continue;
        IndexMinuteRecord minute = {};
        minute.value = in.value;
        minute.volume = in.volume;
        minute.amount = in.amount;
        minute.rising = in.rising;
        minute.falling = in.falling;
        minute.minute = static_cast<int16_t>(i);
        const IndexMinuteRecord* previous = m_minutes.empty() ? nullptr : &m_minutes.back();
        // Subtracting as unsigned stays correct when the cumulative volume passes the signed
        // limit: 2147483000 followed by 2147484000, stored as -2147483296, gives 1000. Signed
        // subtraction would overflow.
        minute.intervalVolume = static_cast<int32_t>(static_cast<uint32_t>(in.volume) -
                                                     (previous ? static_cast<uint32_t>(previous->volume) : 0u));
        minute.intervalAmount = in.amount - (previous ? previous->amount : 0.0f);
        m_minutes.push_back(minute);
    }
}

void CGridMajorIndexDetail::TakeLastValues()
{
    // Zeros make the first push after an empty answer count its whole cumulative volume as its
    // interval.
    if (m_minutes.empty()) {
        m_lastValue = m_lastVolume = 0;
        m_lastAmount = 0;
        m_lastRising = m_lastFalling = 0;
        return;
    }
    const IndexMinuteRecord& newest = m_minutes.back();
    m_lastValue = newest.value;
    m_lastVolume = newest.volume;
    m_lastAmount = newest.amount;
    m_lastRising = newest.rising;
    m_lastFalling = newest.falling;
}

void CGridMajorIndexDetail::AppendPushedQuote(const QuoteRecordView& record)
{
    if (GetStock() == nullptr)
        return;
    const int32_t volume = QuoteRecordInt(record, kQuoteVolume);
    // An unchanged cumulative volume means nothing was traded since the last row.
    if (volume == m_lastVolume)
        return;
    const int16_t offset = QuoteRecordShort(record, kQuoteMinute);
    // The last values stay untouched here, so later volume of the same minute falls to the next
    // row. After a row for minute 30 at 5000, a push of 5200 in that minute is dropped, and 5600
    // in minute 31 adds a row with interval 600.
    if (!m_minutes.empty() && m_minutes.back().minute == offset)
        return;
    if (FiveMinutes() && offset % 5 != 0)
        return;
    IndexMinuteRecord minute = {};
    minute.minute = offset;
    minute.value = QuoteRecordInt(record, kQuoteValue);
    minute.volume = volume;
    minute.amount = QuoteRecordFloat(record, kQuoteAmount);
    minute.rising = QuoteRecordShort(record, kQuoteRising);
    minute.falling = QuoteRecordShort(record, kQuoteFalling);
    minute.intervalVolume = static_cast<int32_t>(static_cast<uint32_t>(volume) - static_cast<uint32_t>(m_lastVolume));
    minute.intervalAmount = minute.amount - m_lastAmount;
    m_lastValue = minute.value;
    m_lastVolume = minute.volume;
    m_lastAmount = minute.amount;
    m_lastRising = minute.rising;
    m_lastFalling = minute.falling;
    m_minutes.push_back(minute);
    // Called after push_back, since the count passed on includes the new record.
    AppendLiveRecord(static_cast<int>(m_minutes.size()));
}

// Returns 0 and writes nothing when there is no stock or the data row maps to no record.
int CGridMajorIndexDetail::FillDetailRow(int row, int dataRow, CWnd*, int priceUnit, int priceDecimals,
                                         int previousClose)
{
    const StockEntry* stock = GetStock();
    const int index = DetailPaging::RecordIndex(dataRow, m_fixedRowCount, static_cast<int>(m_minutes.size()));
    if (stock == nullptr || index < 0)
        return 0;
    IndexMinuteRecord& minute = m_minutes[static_cast<size_t>(index)];
    int crosses = 0;
    const int clock = OffsetToClockMinute(stock->key.type, minute.minute, &crosses);
    CString time;
    time.Format("%02d:%02d", clock / 60, clock % 60);
    SetCellString(row, 11040, time, kCellFlags, nullptr);
    // The substitute is written into the record itself, not just the cell, so a later sort
    // compares the value that is shown.
    if (minute.value == 0)
        minute.value = index > 0 ? m_minutes[static_cast<size_t>(index) - 1].value : previousClose;
    // The unit is used as a divisor, so it is kept at 1 or more.
    const int unit = std::max(1, priceUnit);
    SetCellString(row, 11041, FormatInt(minute.value, previousClose, unit, priceDecimals), kCellFlags, nullptr);
    // The difference is taken in 64 bits and then clamped, as two 32-bit values can lie further
    // apart than 32 bits hold. A value still 0 shows no change rather than a fall of the whole
    // close.
    const int64_t wide = minute.value != 0 ? static_cast<int64_t>(minute.value) - previousClose : 0;
    const int32_t change = static_cast<int32_t>(std::clamp<int64_t>(wide, INT32_MIN, INT32_MAX));
    SetCellString(row, 11042, FormatInt(change, 0, unit, priceDecimals), kCellFlags, nullptr);
    if (minute.value != 0 && previousClose != 0) {
        // A close of 300000 and a value of 303000 give 1.0.
        const double percent = (static_cast<double>(minute.value) - previousClose) * 100.0 / previousClose;
        SetCellString(row, 11043, FormatDouble(percent, 1, priceDecimals), kCellFlags, nullptr);
    } else {
        SetCellString(row, 11043, FormatInt(0, 0, unit, priceDecimals), kCellFlags, nullptr);
    }
    SetCellString(row, 11044, FormatInt(minute.rising, 0, 1, 0), kCellFlags, nullptr);
    SetCellString(row, 11045, FormatInt(minute.falling, 0, 1, 0), kCellFlags, nullptr);
    SetCellString(row, 11046, FormatDouble(static_cast<double>(minute.amount) * 100.0 / 10000.0, 1, priceDecimals),
                  kCellFlags, nullptr);
    SetCellString(row, 11047, FormatDouble(static_cast<double>(minute.intervalAmount) / 10000.0, 1, priceDecimals),
                  kCellFlags, nullptr);
    SetCellString(row, 11048, FormatUnsigned(minute.volume, 100), kCellFlags, nullptr);
    SetCellString(row, 11049, FormatUnsigned(minute.intervalVolume, 100), kCellFlags, nullptr);
    return 1;
}

double CGridMajorIndexDetail::GetMinuteValue(const IndexMinuteRecord& minute, int columnId) const
{
    const StockEntry* stock = GetStock();
    const double previousClose = stock != nullptr ? stock->previousClose : 0;
    switch (columnId) {
    case 11040:
        return minute.minute;
    case 11041:
        return minute.value;
    case 11042:
        return minute.value - previousClose;
    case 11043:
        // The division by the previous close is left out: all rows belong to one index, so with a
        // positive close the order equals that of the percentages shown.
        return (minute.value - previousClose) * 100.0;
    case 11044:
        return minute.rising;
    case 11045:
        return minute.falling;
    case 11046:
        return minute.amount;
    case 11047:
        return minute.intervalAmount;
    case 11048:
        return static_cast<uint32_t>(minute.volume);
    case 11049:
        return static_cast<uint32_t>(minute.intervalVolume);
    default:
        return 0;
    }
}

// The record pointer must refer to an IndexMinuteRecord. The previous record is not needed,
// because the interval figures are already stored in each record.
double CGridMajorIndexDetail::GetSortValue(const void* record, const void*, int columnId)
{
    return record != nullptr ? GetMinuteValue(*static_cast<const IndexMinuteRecord*>(record), columnId) : 0;
}

// Reorders m_minutes itself, so the row to record mapping in FillDetailRow follows the new order
// without a separate index.
void CGridMajorIndexDetail::SortByColumn(int columnId)
{
    SortDetailRecords(m_minutes, m_sortAscending != 0,
                      [&](const IndexMinuteRecord& minute, const IndexMinuteRecord*) {
                          return GetMinuteValue(minute, columnId);
                      });
    CGridTableDetailBase::SortByColumn(columnId);
}
