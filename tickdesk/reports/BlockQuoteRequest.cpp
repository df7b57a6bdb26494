/*
 * Packs a list of stocks into one quote request and turns the answer into quote map entries plus a
 * text log. The two directions share no state: the keys asked for are passed in again with the
 * answer, and records of other stocks are dropped. The record count is bounded by the bytes
 * received before any record is read.
 */
#include "tickdesk/reports/BlockQuoteRequest.h"
#include <algorithm>
#include <cstring>
#include "shared/market/PacketBytes.h"
#include "shared/market/StockEntry.h"

namespace {
constexpr uint32_t kBlockQuoteFields = 57;
constexpr uint16_t kBlockQuoteSelector = 2048;

// Compares the whole key byte for byte; the sort and the binary search below must use this same
// order.
bool KeyLess(const StockKey& a, const StockKey& b) { return std::memcmp(&a, &b, sizeof a) < 0; }
}  // namespace

std::vector<uint8_t> BuildBlockQuoteRequest(const std::vector<const StockEntry*>& stocks, uint8_t sequence,
                                            uint32_t owner)
{
    const size_t n = stocks.size();
    // The unit count written below works out to n + 2, so this limit keeps it within 16 bits.
    // Three stocks give 60 bytes and (40 + 7) / 8 = 5 units.
    if (n == 0 || n > 0xFFFF - 2)
        return {};
    std::vector<uint8_t> packet(8 * n + 36, 0);
    uint8_t* p = packet.data();
    PutValue<uint16_t>(p, 0, kBlockQuoteType);
    p[2] = sequence;
    PutValue<uint32_t>(p, 4, owner);
    // The units after the 20-byte head, rounded up to whole eight-byte units.
    PutValue<uint16_t>(p, 16, static_cast<uint16_t>((packet.size() - 20 + 7) / 8));
    PutValue<uint32_t>(p, 20, kBlockQuoteFields);
    PutValue<uint16_t>(p, 28, kBlockQuoteSelector);
    PutValue<uint16_t>(p, 30, static_cast<uint16_t>(n));
    for (size_t i = 0; i < n; ++i)
        if (stocks[i] != nullptr)
            std::memcpy(p + kBlockQuoteHeadSize + 8 * i, &stocks[i]->key, sizeof(StockKey));
    // Runs after the loop because it copies the first slot, which stays zero when the first stock
    // is null.
    std::memcpy(p + 8, p + kBlockQuoteHeadSize, sizeof(StockKey));
    return packet;
}

size_t CountBlockQuoteRecords(const uint8_t* packet, size_t length)
{
    if (packet == nullptr || length < kBlockQuoteAnswerRecords)
        return 0;
    const int32_t declared = ValueAt<int32_t>(packet, 24);
    if (declared <= 0)
        return 0;
    // With 100 bytes received and 96 declared, 72 bytes follow the head, so three records count; a
    // partial record at the end is left out.
    const size_t area = std::min(static_cast<size_t>(declared), length - kBlockQuoteAnswerRecords);
    return area / kBlockQuoteAnswerRecordSize;
}

int FileBlockQuotes(const uint8_t* packet, size_t length, const std::vector<StockKey>& asked, BlockQuoteMap& quotes,
                    CString& text)
{
    quotes.clear();
    text.Empty();
    const size_t count = CountBlockQuoteRecords(packet, length);
    std::vector<StockKey> sorted = asked;
    std::sort(sorted.begin(), sorted.end(), KeyLess);
    int filed = 0;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* record = packet + kBlockQuoteAnswerRecords + i * kBlockQuoteAnswerRecordSize;
        StockKey key;
        std::memcpy(&key, record, sizeof key);
        if (!std::binary_search(sorted.begin(), sorted.end(), key, KeyLess))
            continue;
        auto quote = std::make_unique<BlockNowQuote>();
        // Fields that the answer does not carry stay zero.
        std::memset(quote.get(), 0, sizeof(BlockNowQuote));
        quote->key = key;
        quote->openPrice = ValueAt<int32_t>(record, 8);
        quote->latestPrice = ValueAt<int32_t>(record, 12);
        quote->volume = ValueAt<int32_t>(record, 16);
        quote->amount = ValueAt<float>(record, 20);
        CString line;
        const CString code = key.GetCode();
        line.Format("代码:%s \t最新价: %d \t开盘价: %d \t金额: %.3f \t总手: %d\r\n", (LPCSTR)code, quote->latestPrice,
                    quote->openPrice, static_cast<double>(quote->amount), quote->volume);
        text += line;
        // A repeated key replaces the earlier quote but still adds a log line and counts in filed,
        // so the result can exceed the map's size.
        quotes[key] = std::move(quote);
        ++filed;
    }
    return filed;
}
