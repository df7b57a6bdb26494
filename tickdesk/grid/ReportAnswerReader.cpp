/*
 * Takes server answers apart and brings their values into a report table. OnCommData screens a
 * finished packet, picks the branch by its type and hands it to the target's handlers; the other
 * On... methods read the records of one kind of answer. They match each record's key to a stock of
 * the table, fill its row through the filler and writer, and then refresh column widths, ranges or
 * the display as that answer needs. The target holds the rows, the page range and the repaint
 * timer, so the reader works on the table's state through it.
 */
#include "tickdesk/grid/ReportAnswerReader.h"
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "chartlib/settings/PublicData.h"
#include "shared/market/CommNotify.h"
#include "shared/market/MarketDisplayTexts.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/StockEntry.h"
#include "shared/market/StockKeyEntry.h"
#include "shared/market/StockUnits.h"
#include "tickdesk/grid/QuoteRecordView.h"
#include "tickdesk/grid/QuoteRecordWalker.h"
#include "tickdesk/grid/ReportAnswerTarget.h"
#include "tickdesk/grid/ReportCellWriter.h"
#include "tickdesk/grid/ReportRowFiller.h"

namespace {

constexpr uint32_t kTakePreviousCloseOption = 0x4000;
constexpr size_t kHeadSize = 20;

bool IsCurrentOrPushed(const uint8_t* packet)
{
    // Types 0x0A00 to 0x0AFF pass whatever their sequence. Other answers must carry in byte 2 the
    // number AdvanceRequestSequence(0) returns, which drops answers to other requests. The caller
    // must have checked that the packet holds a full head.
    const uint16_t type = ValueInside<uint16_t>(packet, kHeadSize, 0);
    return (type >= 0x0A00 && type <= 0x0AFF) || packet[2] == AdvanceRequestSequence(0);
}

// Record sizes of the Level-2 sub-types; 0 for a sub-type without records.
size_t Level2RecordSize(int subType)
{
    // Each size is the key plus the fields FillLevel2Row reads: 56 is 8 + 12 floats, 44 is 8 + 9
    // floats.
    switch (subType) {
    case 100:
        return 20;
    case 101:
        return 18;
    case 106:
    case 107:
        return 56;
    case 108:
        return 44;
    default:
        return 0;
    }
}

// Records of size from first that the bytes hold, at most count.
int64_t RecordsThatFit(size_t length, size_t first, size_t size, int64_t count)
{
    // The length test also keeps the unsigned subtraction from wrapping. With 100 bytes, records
    // from 24 of size 20 and a stated count of 5, the result is 3; a partial last record is not
    // counted.
    if (count <= 0 || size == 0 || length <= first)
        return 0;
    return std::min<int64_t>(count, static_cast<int64_t>((length - first) / size));
}

}  // namespace

// The filler is built on the writer and the writer on the same target, so filled rows and single
// cells end up in one table.
ReportAnswerReader::ReportAnswerReader(ReportAnswerTarget& target)
    : m_target(target), m_writer(target), m_filler(m_writer)
{
}

// The market type must match exactly, the code without regard to case. Bytes behind the
// terminating zero are ignored, so leftovers there do not make two keys differ.
bool IsSameStockKey(const StockKey& a, const StockKey& b)
{
    if (a.type != b.type)
        return false;
    for (size_t i = 0; i < sizeof(a.code); ++i) {
        // std::tolower is undefined for negative values other than EOF, which a plain char above
        // 127 could give.
        const unsigned char x = static_cast<unsigned char>(a.code[i]);
        const unsigned char y = static_cast<unsigned char>(b.code[i]);
        if (std::tolower(x) != std::tolower(y))
            return false;
        if (x == 0)
            break;
    }
    return true;
}

int ReportAnswerReader::AcceptPushedSequence(uint8_t sequence, uint16_t type)
{
    // Refuses only a kAnswerPush with a different sequence number; every other type gets 1.
    return type == kAnswerPush && sequence != AdvanceRequestSequence(0) ? 0 : 1;
}

bool ReportAnswerReader::IsAnswerForRequester(const void* packet, size_t length)
{
    if (packet == nullptr || length < 8)
        return false;
    // Bytes 4 to 7 carry the tag of the requesting table, which keeps tables from taking each
    // other's answers.
    return ValueInside<uint32_t>(static_cast<const uint8_t*>(packet), length, 4) == m_target.GetRequesterTag();
}

bool ReportAnswerReader::IsAnswerForStock(const void* packet, size_t length, const StockEntry* stock)
{
    if (stock == nullptr)
        stock = m_target.GetCurrentStock();
    if (packet == nullptr || length < kHeadSize || stock == nullptr)
        return false;
    const StockKey key = ValueInside<StockKey>(static_cast<const uint8_t*>(packet), length, 8);
    // The head's key is first resolved to a stock entry, and that entry's key is compared, not the
    // raw bytes.
    const StockEntry* found = FindStockOrDefaultEntry(&key);
    return found != nullptr && IsSameStockKey(found->key, stock->key);
}

// Works in two ways. Without records it stops at the first match, stores its byte offset from the
// packet start in offset and returns its index among all records, or -1. With records it appends
// the offset of every match, leaves offset alone and returns the vector's size, which includes
// entries it held before the call. Unusable input gives -1 in both.
int ReportAnswerReader::FindQuoteRecords(const void* packet, size_t length, size_t* offset, const StockEntry* stock,
                                         std::vector<size_t>* records)
{
    if (stock == nullptr)
        stock = m_target.GetCurrentStock();
    if (packet == nullptr || length < kHeadSize || stock == nullptr)
        return -1;
    const auto* bytes = static_cast<const uint8_t*>(packet);
    QuoteRecordWalker walker(bytes, length, kHeadSize, ValueInside<int32_t>(bytes, length, 16));
    StockKey key;
    QuoteRecordView record;
    for (int index = 0;; ++index) {
        // Taken before Next, which moves the position behind the record.
        const size_t at = walker.Position();
        if (!walker.Next(key, record))
            break;
        if (!IsSameStockKey(key, stock->key))
            continue;
        if (records == nullptr) {
            if (offset != nullptr)
                *offset = at;
            return index;
        }
        records->push_back(at);
    }
    return records != nullptr ? static_cast<int>(records->size()) : -1;
}

// A match in the first entry returns 0, a later one the negated distance of its entry from the end
// of the head. That distance is at least sizeof(StockKey) + 4, so it cannot be confused with -1,
// which means not found.
int64_t ReportAnswerReader::FindTickRecordOffset(const void* packet, size_t length, const StockEntry* stock)
{
    if (stock == nullptr)
        stock = m_target.GetCurrentStock();
    if (packet == nullptr || length < kHeadSize || stock == nullptr)
        return -1;
    const auto* bytes = static_cast<const uint8_t*>(packet);
    const int64_t count = ValueInside<int16_t>(bytes, length, 16);
    size_t position = kHeadSize;
    for (int64_t i = 0; i < count; ++i) {
        // The room check below never lets position pass length, so this subtraction cannot wrap.
        if (length - position < sizeof(StockKey) + 4)
            break;
        const StockKey key = ValueInside<StockKey>(bytes, length, position);
        if (IsSameStockKey(key, stock->key))
            return position == kHeadSize ? 0 : -static_cast<int64_t>(position - kHeadSize);
        const int32_t ticks = ValueInside<int32_t>(bytes, length, position + sizeof(StockKey));
        const size_t room = length - position - sizeof(StockKey) - 4;
        // Compared in 64 bits so that a large tick count cannot overflow. An entry with 2 ticks
        // needs 48 bytes behind its count.
        if (ticks < 0 || static_cast<uint64_t>(ticks) * 24 > room)
            break;  // a tick count the bytes do not hold
        position += sizeof(StockKey) + 4 + static_cast<size_t>(ticks) * 24;
    }
    return -1;
}

// Returns 1 when the answer was taken, even if it held no records, and 0 when it is not for this
// table or not of a known type. Pushes and block answers are handled before the requester check,
// so they reach the table whatever tag they carry; all later types need the table's own tag.
int ReportAnswerReader::OnCommData(const CommNotify* notify)
{
    if (notify == nullptr || notify->subKind != kCommComplete || notify->data == nullptr || notify->total < 0)
        return 0;
    const auto* packet = static_cast<const uint8_t*>(notify->data);
    const size_t length = static_cast<size_t>(notify->total);
    // The length test must come first, because IsCurrentOrPushed reads the head without checking.
    if (length < kHeadSize || !IsCurrentOrPushed(packet))
        return 0;
    const uint16_t type = ValueInside<uint16_t>(packet, length, 0);
    switch (type) {
    case kAnswerPushNotice:
        m_target.HandlePush(notify, kHeadSize, 0);
        return 1;
    case kAnswerPush:
        if (const int32_t count = ValueInside<int32_t>(packet, length, 16); count > 0)
            m_target.HandlePush(notify, kHeadSize, count);
        return 1;
    case kAnswerBlock:
    case kAnswerBlock2:
        m_target.HandleBlock(notify);
        m_target.UpdateAllColumnRanges();
        return 1;
    default:
        break;
    }
    if (!IsAnswerForRequester(packet, length))
        return 0;
    switch (type) {
    case kAnswerSortedPage:
        if (const int16_t count = ValueInside<int16_t>(packet, length, 16); count > 0) {
            int first = 0, last = 0;
            if (!m_target.GetCurrentPageRange(&first, &last))
                return 1;
            // Pages and row stocks take the new list length before the handler gets the records.
            // The reverse order would have it work with the old page range.
            OnSortedPageTotal(packet, length, count);
            m_target.HandleSortedPage(notify, count);
            if (!m_target.HasLinkedSource())
                m_target.NotifyBlockPage(m_target.GetCurrentStock(), 1);
        }
        return 1;
    case kAnswerStockList:
        if (const int16_t count = ValueInside<int16_t>(packet, length, 16); count > 0) {
            m_target.HandleStockList(notify, kHeadSize, count);
            if (!m_target.HasLinkedSource())
                m_target.NotifyBlockPage(m_target.GetCurrentStock(), 1);
        }
        return 1;
    case kAnswerListQuote:
        // The count lies at 144 here, far behind the head; a packet too short for it reads as 0
        // and is taken without effect.
        if (const int32_t count = ValueInside<int32_t>(packet, length, 144); count > 0)
            m_target.HandleStockList(notify, 0, count);
        return 1;
    case kAnswerInfoList:
    case kAnswerStockList2:
        m_target.HandleStockList(notify, 0, 0);  // nothing in the base table
        return 1;
    case kAnswerLevel2:
        m_target.HandleLevel2(notify);
        m_target.UpdateAllColumnRanges();
        return 1;
    default:
        return 0;
    }
}

// The total at +18 is the length of the server's sorted list: the pages and rowStocks follow it.
void ReportAnswerReader::OnSortedPageTotal(const uint8_t* packet, size_t length, int64_t count)
{
    // Relies on OnCommData having checked the length against the head; otherwise length -
    // kHeadSize below would wrap.
    int first = 0, last = 0;
    m_target.GetCurrentPageRange(&first, &last);
    const int total = ValueInside<uint16_t>(packet, length, 18);
    const int stocks = m_target.GetRowStockCount() - m_target.GetCellFixedRowCount();
    // Not more records than the bytes can hold.
    const int64_t records = std::min<int64_t>(count, static_cast<int64_t>((length - kHeadSize) / kQuoteCommonSize));
    // The list length is unknown or unchanged, so only a short page matters: it means the list
    // ends here. For a page 21 to 40 with 5 records, end is 26 and the pages are recalculated with
    // 26 and 25. A full page changes nothing.
    if (total < 1 || total == stocks) {
        if (records < last - first + 1 && m_target.IsPagedLayout()) {
            const int end = static_cast<int>(first + records);
            m_target.RecalcPagesForList(end, end - 1, 0);
        }
        return;
    }
    // The list length changed: a total of 50 gives 51 for both the pages and the row stocks.
    if (m_target.IsPagedLayout())
        m_target.RecalcPagesForList(total + 1, 1, 0);
    m_target.ResizeRowStocks(total + 1);
}

void ReportAnswerReader::TakePreviousClose(StockEntry* stock, const QuoteRecordView& record)
{
    CPublicData* data = GetPublicData();
    // The record's close is taken over only with this display option set; otherwise the stock
    // keeps its own.
    if (data == nullptr || !(data->m_displayFlags[0] & kTakePreviousCloseOption))
        return;
    const int32_t close = record.CommonInt(24);
    // A 0 is also what a field outside the received bytes reads as, so it must not overwrite a
    // known close.
    if (close != 0 && close != stock->previousClose)
        stock->previousClose = close;
}

// The previous close comes from the stock and not from the record, so callers run
// TakePreviousClose first; in the other order the row would be filled with the old value.
int ReportAnswerReader::FillRow(int row, StockEntry* stock, const QuoteRecordView& record, const void* colourSet,
                                int flags)
{
    LoadMarketDisplayTexts(stock->key.type, true);
    ReportFillArgs args;
    args.row = row;
    args.stock = stock;
    args.unit = GetPriceUnit(&stock->key);
    args.decimals = GetPriceDecimals(&stock->key);
    args.previousClose = stock->previousClose;
    args.colourSet = colourSet;
    args.flags = flags;
    return m_filler.FillRow(args, record);
}

// Shared ending of the list and page answers. Repainting comes last so that it shows the new
// ranges and widths.
void ReportAnswerReader::FinishAnswer()
{
    m_target.UpdateAllColumnRanges();
    m_target.CalcAllColumnWidths();
    m_target.RepaintTable();
}

// Updates rows the table already shows and binds no new ones. Records of unknown stocks, or of
// stocks with a zero type or an empty code, are skipped and the walk continues.
void ReportAnswerReader::OnStockListAnswer(const uint8_t* packet, size_t length, size_t first, int64_t count)
{
    if (packet == nullptr || count <= 0)
        return;
    QuoteRecordWalker walker(packet, length, first, count);
    StockKey key;
    QuoteRecordView record;
    while (walker.Next(key, record)) {
        int row = -1;
        StockEntry* stock = m_target.FindShownStock(key, &row);
        if (stock == nullptr || stock->key.type == 0 || GetStockCodeLength(&stock->key) == 0)
            continue;
        TakePreviousClose(stock, record);
        FillRow(row, stock, record, nullptr, kAnswerCellFlags);
    }
    FinishAnswer();
}

// Rebinds the rows of the current page from the answer, unlike OnStockListAnswer, which fills rows
// where they stand. Nothing happens without a current page range or a live host window.
void ReportAnswerReader::OnReportPageAnswer(const uint8_t* packet, size_t length, int64_t count)
{
    int first = 0, last = 0;
    if (packet == nullptr || count <= 0 || !m_target.GetCurrentPageRange(&first, &last) || !m_target.IsHostWindowAlive())
        return;
    QuoteRecordWalker walker(packet, length, kHeadSize, count);
    StockKey key;
    QuoteRecordView record;
    int row = m_target.GetCellFixedRowCount();
    int rowNumber = first;
    // The server's order is the page's order: each found stock takes the next row.
    while (row < m_target.GetCellRowCount() && walker.Next(key, record)) {
        // A record of an unlisted stock uses up no row. If the server sends A, X, B and X is
        // unknown, A gets the first data row and B the next, numbered first and first + 1.
        StockEntry* stock = m_target.FindListedStock(key);
        if (stock == nullptr)
            continue;
        TakePreviousClose(stock, record);
        m_target.BindRow(row, stock, rowNumber);
        FillRow(row, stock, record, nullptr, kAnswerCellFlags);
        ++row;
        ++rowNumber;
    }
    FinishAnswer();
    // The follow-up request waits until the rows are bound, filled and repainted.
    if (m_target.IsServerSorted())
        m_target.RequestAfterSortedPage();
}

void ReportAnswerReader::OnRealtimePush(const uint8_t* packet, size_t length, size_t first, int64_t count)
{
    if (packet == nullptr || count <= 0 || m_target.GetRowStockCount() <= 0)
        return;
    const bool largeFont = m_target.UsesLargeFont();
    // Switched on only around the filling and off again below, so there must be no return between
    // the two calls.
    if (largeFont)
        m_target.SetLargeFlashFont(true);
    const void* colours = m_target.GetPushColourSet();
    QuoteRecordWalker walker(packet, length, first, count);
    StockKey key;
    QuoteRecordView record;
    while (walker.Next(key, record)) {
        int row = -1;
        StockEntry* stock = m_target.FindShownStock(key, &row);
        if (stock == nullptr)
            continue;
        TakePreviousClose(stock, record);
        // The push colours and flags set these cells apart from those of ordinary answers, which
        // pass no colour set.
        FillRow(row, stock, record, colours, kPushCellFlags);
    }
    if (largeFont)
        m_target.SetLargeFlashFont(false);
    m_target.UpdateAllColumnRanges();
    // New values may change the order, so the rows are sorted again after all records are in, not
    // while the walk still looks up row numbers.
    if (m_target.IsServerSorted())
        m_target.ResortRows();
    // A push within the 2 s of the last one repaints at once and stops the timer.
    if (m_target.IsRepaintTimerRunning()) {
        m_target.StopRepaintTimer();
        m_target.RepaintTable();
    } else {
        // A push that finds no timer running only starts it and does not repaint here, which
        // spares the screen a repaint for it.
        m_target.StartRepaintTimer();
    }
}

void ReportAnswerReader::OnQuoteBlockAnswer(const uint8_t* packet, size_t length)
{
    if (packet == nullptr)
        return;
    const uint16_t type = ValueInside<uint16_t>(packet, length, 0);
    if (type != kAnswerBlock && type != kAnswerBlock2)
        return;
    // The stated count is cut to the whole records received, so the loop below can step by a fixed
    // size without further checks.
    const int64_t count = RecordsThatFit(length, kHeadSize, kBlockRecordSize, ValueInside<int32_t>(packet, length, 16));
    if (count <= 0)
        return;
    for (int64_t i = 0; i < count; ++i) {
        const uint8_t* record = packet + kHeadSize + static_cast<size_t>(i) * kBlockRecordSize;
        const StockKey key = ValueInside<StockKey>(record, kBlockRecordSize, 0);
        int row = -1;
        StockEntry* stock = m_target.FindShownStock(key, &row);
        if (stock == nullptr)
            continue;
        if (row >= m_target.GetCellRowCount())
            break;
        m_filler.FillBlockRecordRow(row, stock, 10000, 0, 0, record, kBlockRecordSize, nullptr, kAnswerCellFlags);
    }
    m_target.CalcAllColumnWidths();
    m_target.RepaintTable();
}

// Puts key i into row stock fixed + i: with 1 fixed row, the third key goes to entry 3. A key of
// an unlisted stock leaves its entry as it was and does not move the following keys up. Keys
// beyond the table's entries are ignored.
void ReportAnswerReader::ApplyServerOrder(const uint8_t* keys, int64_t count)
{
    const int fixed = m_target.GetCellFixedRowCount();
    const int64_t entries = m_target.GetRowStockCount() - fixed;
    const int64_t n = std::min(count, entries);
    for (int64_t i = 0; i < n; ++i) {
        StockKey key;
        // Copied because a key in the packet need not be aligned for StockKey.
        std::memcpy(&key, keys + static_cast<size_t>(i) * sizeof(StockKey), sizeof(key));
        if (StockEntry* stock = m_target.FindListedStock(key))
            m_target.SetRowStock(fixed + static_cast<int>(i), stock);
    }
    m_target.MarkRowsInServerOrder();
}

void ReportAnswerReader::OnLevel2Answer(const uint8_t* packet, size_t length)
{
    constexpr size_t kRecordsAt = 24;
    // A packet too short for a type reads as 0 and is turned away here; null must be tested before
    // that read.
    if (packet == nullptr || ValueInside<uint16_t>(packet, length, 0) != kAnswerLevel2)
        return;
    const int32_t stated = ValueInside<int32_t>(packet, length, 20);
    if (stated <= 0)
        return;
    const int subType = ValueInside<uint8_t>(packet, length, 16);
    // This sub-type carries bare keys in sorted order and no values, so it reorders the rows and
    // fills no cell.
    if (subType == 102) {
        ApplyServerOrder(packet + kRecordsAt, RecordsThatFit(length, kRecordsAt, sizeof(StockKey), stated));
    } else if (const size_t size = Level2RecordSize(subType); size != 0) {
        const int64_t count = RecordsThatFit(length, kRecordsAt, size, stated);
        for (int64_t i = 0; i < count; ++i) {
            const uint8_t* record = packet + kRecordsAt + static_cast<size_t>(i) * size;
            const StockKey key = ValueInside<StockKey>(record, size, 0);
            int row = -1;
            if (m_target.FindShownStock(key, &row) != nullptr)
                FillLevel2Row(row, subType, record, size);
        }
    } else {
        return;
    }
    m_target.CalcAllColumnWidths();
    m_target.RepaintTable();
}

// Writes one record into the row's cells, column by column id. Columns the table does not have are
// skipped, and a value that is not written leaves its cell unchanged.
void ReportAnswerReader::FillLevel2Row(int row, int subType, const uint8_t* record, size_t size)
{
    char text[64];
    // Writes whatever the shared text buffer holds, so the text must be formatted before each
    // call.
    auto put = [&](int id) {
        if (int col = m_writer.LookupColumnIndex(id); col >= 0)
            m_writer.SetCellString(row, col, text, kAnswerCellFlags, nullptr);
    };
    auto putInt = [&](int id, int value) {
        std::snprintf(text, sizeof text, "%i", value);
        put(id);
    };
    // Floats from +8, one per column from firstId; a text that reads as 0 is not written.
    auto putFloats = [&](int firstId, int count) {
        for (int k = 0; k < count; ++k) {
            const float value = ValueInside<float>(record, size, 8 + 4 * static_cast<size_t>(k));
            // Infinity and NaN have no usable number text, so their cells stay as they are.
            if (!std::isfinite(value))
                continue;
            std::snprintf(text, sizeof text, "%.3f", value);
            // Tests the rounded text and not the value: 0.0004 becomes "0.000" and is left out,
            // 0.0006 becomes "0.001" and is written. The longest finite float fits the 64 bytes.
            if (std::atof(text) != 0)
                put(firstId + k);
        }
    };
    switch (subType) {
    case 100:
        putInt(10138, ValueInside<int32_t>(record, size, 8));
        putInt(10141, ValueInside<int32_t>(record, size, 12));
        putInt(10144, ValueInside<int32_t>(record, size, 16));
        break;
    case 101: {
        const int a = ValueInside<int16_t>(record, size, 8), b = ValueInside<int16_t>(record, size, 10);
        const int c = ValueInside<int16_t>(record, size, 12), d = ValueInside<int16_t>(record, size, 14);
        const int e = ValueInside<int16_t>(record, size, 16);
        // Each value has one column for positive and one for negative numbers: a = 5 writes "5" to
        // 10128, a = -5 writes "-5" to 10130 with its sign kept, and 0 writes to neither. The
        // opposite column is not cleared.
        if (a > 0) putInt(10128, a);
        if (b > 0) putInt(10129, b);
        if (a < 0) putInt(10130, a);
        if (b < 0) putInt(10131, b);
        if (c > 0) putInt(10132, c);
        if (d > 0) putInt(10133, d);
        if (e > 0) putInt(10134, e);
        if (c < 0) putInt(10135, c);
        if (d < 0) putInt(10136, d);
        if (e < 0) putInt(10137, e);
        break;
    }
    case 106:
        // The three float sub-types fill adjoining ranges without overlap: 10204 to 10215, 10216
        // to 10227 and 10228 to 10236. A changed count must still fit the size in
        // Level2RecordSize.
        putFloats(10204, 12);
        break;
    case 107:
        putFloats(10216, 12);
        break;
    case 108:
        putFloats(10228, 9);
        break;
    default:
        break;
    }
}
