/*
 * Shows the single trades of one stock and keeps the table growing while quotes arrive.
 * OnCommData() sorts incoming packets into three paths: a full answer replaces the records through
 * TakeAnswer(), a pushed quote becomes one record in AppendPushedQuote(), and a pushed tick block
 * goes through AppendPushedTicks(). The paths share m_ticks, and m_lastVolume carries the running
 * day volume from the answer over to the pushed quotes. FillDetailRow() formats a record by
 * comparing it with the one before it, and the market group decides on columns, packet fields and
 * time format.
 */
#include "tickdesk/reports/GridTrendDetail.h"
#include <algorithm>
#include <cstring>
#include "platform/classlib/Time.h"
#include "shared/market/CommNotify.h"
#include "shared/market/MarketTables.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/StockUnits.h"
#include "shared/market/TradeLabels.h"
#include "tickdesk/grid/QuoteRecordView.h"
#include "tickdesk/grid/QuoteValueFormat.h"
#include "tickdesk/reports/DetailAnswerBytes.h"
#include "tickdesk/reports/DetailPaging.h"
#include "tickdesk/reports/DetailRecordSort.h"

namespace {
// By column id; the refill repaints the grid once, so cells are not redrawn one by one.
constexpr int kCellFlags = 0x11;
constexpr int kTickRecordsAt = 20;

// Fields of a pushed real-time quote record.
constexpr int kQuoteMinute = 8;
constexpr int kQuoteSeconds = 10;
constexpr int kQuotePrice = 204;
constexpr int kQuoteVolume = 208;
constexpr int kQuoteInterest = 212;
constexpr int kQuoteBid1 = 216;
constexpr int kQuoteFuturesAsk1 = 224;
constexpr int kQuoteStockAsk1 = 256;

bool IsFuturesGroup(int group) { return group == 0x4000 || group == 0x5000; }

CString Format(int32_t value, int64_t reference, int64_t divisor, int decimals)
{
    char text[64];
    FormatQuoteValueInt(value, reference, divisor, decimals, text, sizeof text, 0);
    return text;
}
}  // namespace

IMPLEMENT_DYNCREATE(CGridTrendDetail, CGridTableDetailBase)

void BuildTickRequest(uint8_t* packet, uint16_t type, uint8_t sequence, uint32_t requester, const StockKey& key)
{
    // The packet must have room for kTickRequestSize bytes. Zeroing comes first, so the bytes not
    // set below are 0; the stock key goes in twice, at 8 and at 20.
    std::memset(packet, 0, kTickRequestSize);
    WriteU16(packet, type);
    packet[2] = sequence;
    WriteU32(packet + 4, requester);
    std::memcpy(packet + 8, &key, sizeof key);
    WriteU16(packet + 16, 1);
    std::memcpy(packet + 20, &key, sizeof key);
}

CGridTrendDetail::CGridTrendDetail()
{
    SetName("[F1分笔成交明细]");
}

// The group is the top four bits of the stock type: 0x2310 gives 0x2000. Without a stock the
// result is 0, which matches none of the groups tested here.
int CGridTrendDetail::MarketGroup() const
{
    const StockEntry* stock = GetStock();
    return stock != nullptr ? (stock->key.type & 0xF000) : 0;
}

void CGridTrendDetail::RefreshVolumeUnit()
{
    const StockEntry* stock = GetStock();
    if (stock == nullptr)
        return;
    const int unit = GetVolumeUnit(&stock->key, 0);
    // A unit of 0 becomes 100 and a negative one becomes 1, so the value can serve as a divisor
    // and as the smallest volume step.
    m_volumeUnit = unit == 0 ? 100 : std::max(1, unit);
}

void CGridTrendDetail::SetReportRequest(const ChartOpenRequest* request)
{
    CGridTableDetailBase::SetReportRequest(request);
    RefreshVolumeUnit();
}

void CGridTrendDetail::SetColumns(LPCSTR)
{
    // Group 0x8000 gets three narrow columns in three sections. The others add volume, bid and
    // ask, and only 0x4000 adds the two columns on open positions.
    const int group = MarketGroup();
    std::vector<int> ids = {11000, 11001, 11002};
    if (group == 0x8000) {
        SetSectionCount(3);
    } else {
        ids.insert(ids.end(), {11003, 11004, 11005});
        if (group == 0x4000)
            ids.insert(ids.end(), {11007, 11008});
    }
    ReplaceColumns(ids.data(), static_cast<int>(ids.size()));
}

// The length is set to 0 first because MakeTickReportRequest() leaves it untouched when there is
// no stock.
uint8_t* CGridTrendDetail::MakeReportRequest(uint32_t* requester, uint8_t sequence, int* length, int,
                                             std::vector<const StockEntry*>* stocksOut,
                                             std::vector<uint8_t*>* packetsOut, std::vector<int>* lengthsOut)
{
    if (length != nullptr)
        *length = 0;
    if (requester != nullptr)
        *requester = RequesterId();
    return MakeTickReportRequest(GetStock(), RequesterId(), MarketGroup() == 0x2000, sequence, length, stocksOut,
                                 packetsOut, lengthsOut);
}

int CGridTrendDetail::OnCommData(CommNotify* notify)
{
    DetailAnswer answer;
    const StockEntry* stock = GetStock();
    if (stock == nullptr || !TakeDetailAnswer(notify, &answer))
        return 0;
    if (answer.type == kAnswerPushQuote) {
        // Group 0x2000 takes its live records from pushed tick blocks, which
        // MakeTickReportRequest() asks for separately. The quote still counts as handled.
        if (MarketGroup() == 0x2000)
            return 1;
        QuoteRecordView record;
        if (FindPushedQuote(answer, stock->key, &record))
            AppendPushedQuote(record);
        return 1;
    }
    if (answer.type == kTickPushRequest) {
        const DetailTick* ticks = nullptr;
        const int n = FindPushedTickBlock(answer, stock->key, &ticks);
        if (n > 0) {
            RefreshVolumeUnit();
            AppendPushedTicks(ticks, n);
        }
        return 1;
    }
    // Unlike the pushed packets above, a full answer must match this requester as well as the
    // stock.
    if (answer.type != kTickRequest || !IsAnswerForStock(answer.packet, answer.length, stock) ||
        !IsAnswerForRequester(answer.packet, answer.length))
        return 0;
    const int count = CountWholeRecords(answer, 16, kTickRecordsAt, sizeof(DetailTick));
    // An empty answer leaves the present records in place, and it keeps TakeAnswer() from reading
    // records[count - 1] with a count of 0.
    if (count <= 0)
        return 0;
    std::vector<DetailTick> records(static_cast<size_t>(count));
    std::memcpy(records.data(), answer.packet + kTickRecordsAt, records.size() * sizeof(DetailTick));
    TakeAnswer(records.data(), count);
    if (!DefersRowRebuild())
        RebuildRows(kTickRowsFlag, static_cast<int>(m_ticks.size()));
    return 1;
}

// Replaces all records. Needs a stock and a count of at least 1, both checked by OnCommData().
void CGridTrendDetail::TakeAnswer(const DetailTick* records, int count)
{
    ClearRecords();
    const StockEntry* stock = GetStock();
    if (MarketGroup() == 0x2000) {
        // In this group the volumes are stored as received, without subtraction. Records with
        // volume 0 are dropped unless the type lies in 0x2300 to 0x230F.
        const bool keepAll = (stock->key.type & 0xFFF0) == 0x2300;
        for (int i = 0; i < count; ++i)
            if (records[i].volume != 0 || keepAll)
                m_ticks.push_back(records[i]);
        m_lastVolume = 0;
        return;
    }
    const MarketCategory* category = GetMarketCategory(stock->key.type);
    const int unit = std::max(1, m_volumeUnit);
    // Volumes here are running totals, and the difference from the record just before, kept or
    // not, is stored. With a unit of 100 and one price, totals of 1000, 1000, 1050 and 1300 give
    // 1000, nothing, nothing (50 is under a unit) and 250. A falling total is dropped too.
    for (int i = 0; i < count; ++i) {
        const DetailTick& record = records[i];
        const DetailTick* previous = i > 0 ? &records[i - 1] : nullptr;
        const int64_t before = previous != nullptr ? previous->volume : 0;
        bool keep = false;
        if (record.volume != before) {
            keep = static_cast<int64_t>(record.volume) - before >= unit && record.volume != 0;
        } else if (previous == nullptr || previous->price != record.price) {
            // A price change without volume counts from the category's closing minute on.
            keep = category != nullptr && record.minute >= category->lastMinuteOffset;
        }
        if (!keep)
            continue;
        DetailTick stored = record;
        stored.volume = static_cast<int32_t>(static_cast<int64_t>(record.volume) - before);
        m_ticks.push_back(stored);
    }
    // The last total is kept even if its record was dropped, so the next pushed quote is measured
    // from there.
    m_lastVolume = records[count - 1].volume;
}

void CGridTrendDetail::AppendPushedQuote(const QuoteRecordView& record)
{
    const int group = MarketGroup();
    const int32_t volume = QuoteRecordInt(record, kQuoteVolume);
    // Group 0x8000 skips these checks and gets a record for each pushed quote, even if its volume
    // is unchanged or 0.
    if (group != 0x8000) {
        if (volume == m_lastVolume || volume == 0)
            return;
        // Without a baseline the whole volume of the day would appear as one trade. A first total
        // of 5000 is therefore only remembered, and a following 5030 gives a record of 30.
        if (IsFuturesGroup(group) && m_lastVolume <= 0) {
            m_lastVolume = volume;  // the baseline of the day's volume
            return;
        }
    }
    DetailTick tick = {};
    tick.minute = QuoteRecordShort(record, kQuoteMinute);
    tick.seconds = static_cast<uint8_t>(QuoteRecordByte(record, kQuoteSeconds));
    tick.price = QuoteRecordInt(record, kQuotePrice);
    tick.bid = QuoteRecordInt(record, kQuoteBid1);
    // The first ask lies at a different offset in futures records, and only they fill extra with
    // the open interest.
    if (IsFuturesGroup(group)) {
        tick.ask = QuoteRecordInt(record, kQuoteFuturesAsk1);
        tick.extra = QuoteRecordInt(record, kQuoteInterest);
    } else {
        tick.ask = QuoteRecordInt(record, kQuoteStockAsk1);
    }
    // The subtraction is done in 64 bits, so it cannot overflow before the result is narrowed.
    tick.volume = static_cast<int32_t>(static_cast<int64_t>(volume) - m_lastVolume);
    m_lastVolume = volume;
    m_ticks.push_back(tick);
    AppendLiveRecord(static_cast<int>(m_ticks.size()));
}

void CGridTrendDetail::AppendPushedTicks(const DetailTick* records, int n)
{
    for (int i = 0; i < n; ++i) {
        // Records must not go back in time. After a last minute of 120, a block with 120, 121, 119
        // and 122 can add at most its first two: 119 ends the block, and 122 is not looked at.
        if (!m_ticks.empty() && records[i].minute < m_ticks.back().minute)
            return;
        m_ticks.push_back(records[i]);
        if (AppendLiveRecord(static_cast<int>(m_ticks.size())))
            return;
    }
}

void CGridTrendDetail::OnPageChanged(GridPageRange* range)
{
    // A page starts with a full time, whatever the page before it ended with.
    m_lastDrawnMinute = -1;
    // Called after the reset, so rows filled during this call already start from it.
    CGridTableDetailBase::OnPageChanged(range);
}

// Returns 0 when the row has no record or its time cannot be worked out, and 1 once the cells are
// set. Rows are expected from top to bottom, because the time text depends on m_lastDrawnMinute.
int CGridTrendDetail::FillDetailRow(int row, int dataRow, CWnd*, int priceUnit, int priceDecimals,
                                    int previousClose)
{
    const StockEntry* stock = GetStock();
    const int index = DetailPaging::RecordIndex(dataRow, m_fixedRowCount, static_cast<int>(m_ticks.size()));
    if (stock == nullptr || index < 0)
        return 0;
    // A reference and not a copy, because a missing price is filled in below and stays in m_ticks.
    DetailTick& tick = m_ticks[static_cast<size_t>(index)];
    const DetailTick* previous = index > 0 ? &m_ticks[static_cast<size_t>(index) - 1] : nullptr;
    const int group = MarketGroup();
    CString time;
    // The low byte of extra is a letter put after the time, except for 'A', which takes the
    // ordinary path. A clock minute of 570 shows as 09:30 plus the letter.
    if (group == 0x2000 && (tick.extra & 0xFF) != 'A') {
        int crosses = 0;
        const int clock = OffsetToClockMinute(stock->key.type, tick.minute, &crosses);
        time.Format("%02d:%02d%c", clock / 60, clock % 60, static_cast<char>(tick.extra & 0xFF));
    } else {
        CTime at;
        // A trade pushed after the close comes one minute past the day's last: it shows at the
        // close, not as an empty row (a page of such rows showed blank).
        if (!MinuteOffsetToTime(&at, stock->key.type, tick.minute, false, 2))
            return 0;
        // Further trades in the same minute show only their seconds, such as .05; with 0 seconds
        // the full time is repeated.
        if (m_lastDrawnMinute == tick.minute && tick.seconds != 0)
            time.Format("% 3s.%02d", "", tick.seconds);
        else
            time.Format("%02d:%02d", at.GetHour(), at.GetMinute());
    }
    SetCellString(row, 11000, time, kCellFlags, nullptr);
    // A record without a price takes the one before it, or the previous close in the first row. As
    // it is written back, several such records in a row pass the price on.
    if (tick.price == 0)
        tick.price = previous != nullptr ? previous->price : previousClose;
    SetCellString(row, 11001, Format(tick.price, previousClose, priceUnit, priceDecimals), kCellFlags, nullptr);
    const int32_t change = tick.price != 0 ? tick.price - previousClose : 0;
    SetCellString(row, 11002, Format(change, 0, priceUnit, priceDecimals), kCellFlags, nullptr);
    SetCellString(row, 11003, Format(tick.bid, previousClose, priceUnit, priceDecimals), kCellFlags, nullptr);
    SetCellString(row, 11004, Format(tick.ask, previousClose, priceUnit, priceDecimals), kCellFlags, nullptr);
    char volume[64];
    FormatQuoteValueUInt(static_cast<uint32_t>(tick.volume), 0, std::max(1, m_volumeUnit), 0, volume, sizeof volume, 0);
    // The first character becomes the trade's direction, judged by the quotes of the record
    // before. With a bid of 1000 and an ask of 1002, a price of 1000 gives '-', 1001 a blank and
    // 1002 '+'. The first record has nothing to compare with and gets a blank.
    if (volume[0] != '\0')
        volume[0] = previous == nullptr              ? ' '
                    : tick.price <= previous->bid    ? '-'
                    : tick.price < previous->ask     ? ' '
                                                     : '+';
    SetCellString(row, 11005, volume, kCellFlags, nullptr);
    if (group == 0x4000) {
        if (previous == nullptr) {
            SetCellString(row, 11007, " ", kCellFlags, nullptr);
            SetCellString(row, 11008, " ", kCellFlags, nullptr);
        } else {
            // Shows the change in open interest, not its level: 52000 after 51970 gives 30. The
            // first record has no predecessor, so both cells are blank.
            const int64_t wide = static_cast<int64_t>(tick.extra) - previous->extra;
            const int32_t interest = static_cast<int32_t>(std::clamp<int64_t>(wide, INT32_MIN, INT32_MAX));
            SetCellString(row, 11007, Format(interest, 0, 1, 0), kCellFlags, nullptr);
            CString side;
            side.Format(" %s", GetPositionSideName(tick.volume, interest, tick.positionSide));
            SetCellString(row, 11008, side, kCellFlags, nullptr);
        }
    }
    // Set only for rows that were written; the early returns leave the former minute in force.
    m_lastDrawnMinute = tick.minute;
    return 1;
}

// Volume and extra are read unsigned. Ids without a case, 11008 among them, give 0 for each
// record, so such a column has no order of its own.
double CGridTrendDetail::GetSortValue(const void* record, const void*, int columnId)
{
    const auto* tick = static_cast<const DetailTick*>(record);
    const StockEntry* stock = GetStock();
    if (tick == nullptr)
        return 0;
    switch (columnId) {
    case 11000:
        return tick->minute;
    case 11001:
        return tick->price;
    case 11002:
        return static_cast<double>(tick->price) - (stock != nullptr ? stock->previousClose : 0);
    case 11003:
        return tick->bid;
    case 11004:
        return tick->ask;
    case 11005:
        return static_cast<uint32_t>(tick->volume);
    case 11007:
        return static_cast<uint32_t>(tick->extra);
    default:
        return 0;
    }
}

// Reorders m_ticks itself, as there is no separate display copy.
void CGridTrendDetail::SortByColumn(int columnId)
{
    SortDetailRecords(m_ticks, m_sortAscending != 0, [&](const DetailTick& tick, const DetailTick* previous) {
        return GetSortValue(&tick, previous, columnId);
    });
    CGridTableDetailBase::SortByColumn(columnId);
}

// Returns the main request as a new[] array for the caller, or null without a stock.
uint8_t* MakeTickReportRequest(const StockEntry* stock, uint32_t requesterId, bool hongKong, uint8_t sequence,
                               int* length, std::vector<const StockEntry*>* stocksOut,
                               std::vector<uint8_t*>* packetsOut, std::vector<int>* lengthsOut)
{
    if (stock == nullptr)
        return nullptr;
    auto* packet = new uint8_t[kTickRequestSize];
    BuildTickRequest(packet, kTickRequest, sequence, requesterId, stock->key);
    if (stocksOut != nullptr)
        stocksOut->push_back(stock);
    // The second packet asks for pushed ticks and leaves through the two vectors, which must grow
    // together so that each packet has its length. If either vector is missing, it is not built.
    // It too is allocated with new[] and passes to the receiver.
    if (hongKong && packetsOut != nullptr && lengthsOut != nullptr) {
        auto* push = new uint8_t[kTickRequestSize];
        BuildTickRequest(push, kTickPushRequest, sequence, requesterId, stock->key);
        packetsOut->push_back(push);
        lengthsOut->push_back(kTickRequestSize);
    }
    if (length != nullptr)
        *length = kTickRequestSize;
    return packet;
}
