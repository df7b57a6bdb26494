#include "tools/quoteserver/SharedQuotesAnswer.h"
#include <algorithm>
#include <cstring>
#include "shared/market/PacketBytes.h"

bool ParseSharedQuotesRequest(const uint8_t* packet, size_t length, SharedQuotesRequest& out)
{
    if (packet == nullptr || length < kSharedQuotesKeysAt)
        return false;
    out.sequence = packet[2];
    out.requester = ValueAt<uint32_t>(packet, 4);
    out.batch = std::clamp<int>(ValueAt<uint16_t>(packet, kSharedQuotesBatchAt), 1, kSharedQuotesMaxBatch);
    const size_t held = (length - kSharedQuotesKeysAt) / sizeof(StockKey);
    const size_t n = std::min<size_t>(ValueAt<uint32_t>(packet, kSharedQuotesCountAt), held);
    out.keys.resize(n);
    if (n > 0)
        std::memcpy(out.keys.data(), packet + kSharedQuotesKeysAt, n * sizeof(StockKey));
    return true;
}

std::vector<uint8_t> BuildSharedQuotesAnswer(const SharedQuotesRequest& request, const SharedQuotesBars& bars)
{
    std::vector<uint8_t> answer(kSharedQuotesRecordsAt, 0);
    PutValue(answer.data(), 0, kSharedQuotesRequest);
    answer[2] = request.sequence;
    PutValue(answer.data(), 4, request.requester);
    int32_t records = 0;
    for (const StockKey& key : request.keys) {
        const std::vector<BarRecord> days = bars(key, request.batch);
        if (days.empty())
            continue;
        const size_t at = answer.size();
        answer.resize(at + 12 + days.size() * sizeof(BarRecord) + 40, 0);
        PutValue(answer.data(), at, static_cast<int32_t>(days.size()));
        std::memcpy(answer.data() + at + 4, &key, sizeof key);
        std::memcpy(answer.data() + at + 12, days.data(), days.size() * sizeof(BarRecord));
        ++records;
    }
    if (records == 0)
        return {};
    PutValue(answer.data(), 20, records);
    return answer;
}

std::vector<BarRecord> DayBarsWithToday(const std::vector<BarRecord>& file, const BarRecord& today, int batch)
{
    std::vector<BarRecord> before;
    for (const BarRecord& bar : file)
        if (bar.date < today.date)
            before.push_back(bar);
    const size_t keep = std::min<size_t>(before.size(), static_cast<size_t>(std::max(batch - 1, 0)));
    std::vector<BarRecord> days(before.end() - static_cast<std::ptrdiff_t>(keep), before.end());
    days.push_back(today);
    return days;
}
