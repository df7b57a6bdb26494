/*
 * Cuts the asked window out of a security's five-minute bars, counted back from the newest, and
 * packs it unmerged behind a 20-byte head whose field at 16 holds the bar count.
 */
#include "tools/quoteserver/MinuteBarsAnswer.h"
#include <cstring>
#include "datastore/AnswerHeader.h"
#include "shared/market/KLineRequestBody.h"
#include "shared/market/PacketBytes.h"

namespace {
constexpr int16_t kFiveMinuteKind = 48;
constexpr uint16_t kBarsAnswer = 0x0402;

bool IsServedMultiplier(int multiplier)
{
    return multiplier == 1 || multiplier == 3 || multiplier == 6 || multiplier == 12 || multiplier == 36;
}
}  // namespace

std::vector<uint8_t> BuildMinuteBarsAnswer(const uint8_t* request, size_t length,
                                           const std::vector<BarRecord>& fiveMinutes)
{
    KLineRequestBody body{};
    // The length is tested before the copy, so a short or null request ends here without being
    // read.
    if (request == nullptr || !LiesInside(length, kKLineRequestBodyOffset, sizeof(body)))
        return {};
    std::memcpy(&body, request + kKLineRequestBodyOffset, sizeof(body));
    if (body.kind != kFiveMinuteKind || !IsServedMultiplier(body.multiplier) || body.count <= 0 ||
        body.startOffset < 0)
        return {};
    const int64_t total = static_cast<int64_t>(fiveMinutes.size());
    // end is one past the newest bar wanted. With 1000 bars, startOffset 100, count 50 and
    // multiplier 3, end is 900, wanted 150 and first 750: bars 750 to 899 go out. A shorter file
    // starts at 0.
    const int64_t end = total - body.startOffset;
    if (end <= 0)
        return {};
    const int64_t wanted = static_cast<int64_t>(body.count) * body.multiplier;
    const int64_t first = end > wanted ? end - wanted : 0;
    const int32_t count = static_cast<int32_t>(end - first);
    std::vector<uint8_t> answer(20 + static_cast<size_t>(count) * kBarWireSize);
    CopyAnswerHeader(answer.data(), request);
    PutValue(answer.data(), 0, kBarsAnswer);
    PutValue(answer.data(), 16, count);
    for (int32_t i = 0; i < count; ++i)
        std::memcpy(answer.data() + 20 + static_cast<size_t>(i) * kBarWireSize,
                    &fiveMinutes[static_cast<size_t>(first + i)], kBarWireSize);
    return answer;
}
