/*
 * Works on received packets in place: TakeDetailAnswer checks a notification and fills a
 * DetailAnswer, which the other functions then read by offset. The checked minimum length is what
 * the later unguarded reads of the head rely on, so it has to come first. Nothing is copied out of
 * the packet for an answer or a tick block, so both are usable only while the notification's data
 * lives.
 */
#include "tickdesk/reports/DetailAnswerBytes.h"
#include <algorithm>
#include "shared/market/CommNotify.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/RequestSequence.h"
#include "tickdesk/grid/QuoteRecordView.h"
#include "tickdesk/grid/QuoteRecordWalker.h"
#include "tickdesk/grid/ReportAnswerReader.h"
#include "tickdesk/reports/DetailTick.h"

namespace {
// Each pushed trade block starts with its stock key and an int32 tick count.
constexpr size_t kTickBlockHead = sizeof(StockKey) + 4;
}  // namespace

bool TakeDetailAnswer(const CommNotify* notify, DetailAnswer* answer)
{
    if (notify == nullptr || notify->subKind != kCommComplete || notify->data == nullptr ||
        notify->total < static_cast<int32_t>(kDetailHeadSize))
        return false;
    answer->packet = static_cast<const uint8_t*>(notify->data);
    answer->length = static_cast<size_t>(notify->total);
    answer->type = ReadU16(answer->packet);
    return true;
}

bool IsCurrentOrPushedAnswer(const DetailAnswer& answer)
{
    // Reads byte 2 without a length check, so the answer must have passed TakeDetailAnswer.
    return (answer.type >= 0x0A00 && answer.type <= 0x0AFF) || answer.packet[2] == AdvanceRequestSequence(0);
}

int CountWholeRecords(const DetailAnswer& answer, size_t countAt, size_t recordsAt, size_t size)
{
    const int32_t count = ValueInside<int32_t>(answer.packet, answer.length, countAt);
    if (count <= 0 || answer.length < recordsAt || size == 0)
        return 0;
    // With 100 bytes received, records of 24 bytes from offset 20 and a stated count of 5, 80 / 24
    // leaves 3 whole records.
    const size_t whole = (answer.length - recordsAt) / size;
    return static_cast<int>(std::min<size_t>(static_cast<size_t>(count), whole));
}

bool FindPushedQuote(const DetailAnswer& answer, const StockKey& key, QuoteRecordView* record)
{
    if (answer.type != kAnswerPushQuote || ValueInside<uint32_t>(answer.packet, answer.length, 4) == kAnswerPushQuote)
        return false;
    QuoteRecordWalker walker(answer.packet, answer.length, kDetailHeadSize,
                             ValueInside<int32_t>(answer.packet, answer.length, 16));
    StockKey found;
    QuoteRecordView view;
    while (walker.Next(found, view))
        if (IsSameStockKey(found, key)) {
            *record = view;
            return true;
        }
    return false;
}

int FindPushedTickBlock(const DetailAnswer& answer, const StockKey& key, const DetailTick** ticks)
{
    const int32_t blocks = ValueInside<int32_t>(answer.packet, answer.length, 16);
    size_t at = kDetailHeadSize;
    // The subtraction is unsigned, so at must never pass length. It starts at the checked head
    // size and moves on only by blocks that fit completely.
    for (int32_t b = 0; b < blocks && answer.length - at >= kTickBlockHead; ++b) {
        const StockKey found = ValueAt<StockKey>(answer.packet, at);
        const int32_t n = ValueAt<int32_t>(answer.packet, at + sizeof(StockKey));
        const size_t room = (answer.length - at - kTickBlockHead) / sizeof(DetailTick);
        if (n < 0)
            return 0;
        const size_t whole = std::min<size_t>(static_cast<size_t>(n), room);
        // The stock's own block may be cut short and still gives its whole ticks; the test below
        // matters only for blocks that have to be skipped.
        if (IsSameStockKey(found, key)) {
            *ticks = reinterpret_cast<const DetailTick*>(answer.packet + at + kTickBlockHead);
            return static_cast<int>(whole);
        }
        if (whole < static_cast<size_t>(n))
            return 0;  // a block the bytes do not hold: nothing after it can be placed
        at += kTickBlockHead + whole * sizeof(DetailTick);
    }
    return 0;
}

int32_t QuoteRecordInt(const QuoteRecordView& record, int offset)
{
    // Offsets past the common part are rebased to the start of the market part.
    return offset < static_cast<int>(kQuoteCommonSize) ? record.CommonInt(offset)
                                                      : record.MarketInt(offset - static_cast<int>(kQuoteCommonSize));
}

int16_t QuoteRecordShort(const QuoteRecordView& record, int offset)
{
    // In the market part the low 16 bits of the int at the offset are taken: 0x00012345 gives
    // 0x2345, and QuoteRecordByte then gives 0x45.
    return offset < static_cast<int>(kQuoteCommonSize) ? record.CommonShort(offset)
                                                      : static_cast<int16_t>(QuoteRecordInt(record, offset));
}

uint8_t QuoteRecordByte(const QuoteRecordView& record, int offset)
{
    return static_cast<uint8_t>(QuoteRecordShort(record, offset) & 0xFF);
}
