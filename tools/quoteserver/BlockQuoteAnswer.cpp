/*
 * Turns a list of stock keys into one packet of fixed-size records, asking the caller's lookup for
 * the quote of each key. Records are appended while a counter runs, and the count and byte length
 * go into the head only after the loop, since skipped keys make both unknown before it.
 */
#include "tools/quoteserver/BlockQuoteAnswer.h"
#include <algorithm>
#include <cstring>
#include "shared/market/PacketBytes.h"

namespace {
constexpr size_t kHeadCopied = 16;
constexpr size_t kCountAt = 30;
}  // namespace

std::vector<uint8_t> BuildBlockMembersAnswer(const uint8_t* request, size_t length, const MemberQuoteLookup& lookup)
{
    if (request == nullptr || length < kBlockMembersKeysAt)
        return {};
    // Whole keys only: a 50-byte request holds (50 - 32) / 8 = 2, so a stated count of 5 is cut to
    // 2.
    const size_t held = (length - kBlockMembersKeysAt) / sizeof(StockKey);
    const size_t n = std::min<size_t>(ValueAt<uint16_t>(request, kCountAt), held);
    std::vector<uint8_t> answer(kBlockMembersRecordsAt, 0);
    std::memcpy(answer.data(), request, kHeadCopied);
    answer.reserve(kBlockMembersRecordsAt + n * kBlockMembersRecordSize);
    static const StockKey kNone = {};
    uint16_t records = 0;
    for (size_t i = 0; i < n; ++i) {
        const StockKey key = ValueAt<StockKey>(request, kBlockMembersKeysAt + i * sizeof(StockKey));
        MemberQuote quote;
        if (std::memcmp(&key, &kNone, sizeof key) == 0 || !lookup(key, quote))
            continue;
        const size_t at = answer.size();
        answer.resize(at + kBlockMembersRecordSize, 0);
        uint8_t* record = answer.data() + at;
        std::memcpy(record, &key, sizeof key);
        PutValue<int32_t>(record, 8, quote.open);
        PutValue<int32_t>(record, 12, quote.latest);
        PutValue<int32_t>(record, 16, quote.volume);
        PutValue<float>(record, 20, quote.amount);
        ++records;
    }
    PutValue<uint16_t>(answer.data(), 16, records);
    // The count is 16-bit, so the product stays below 65536 * 24 and fits the field.
    PutValue<int32_t>(answer.data(), 24, static_cast<int32_t>(records * kBlockMembersRecordSize));
    return answer;
}
