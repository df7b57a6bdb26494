#include "tools/quoteserver/SelectStockAnswer.h"
#include <cstring>
#include "shared/market/PacketBytes.h"

namespace {

constexpr size_t kHeadSize = 20;
constexpr size_t kConditionLengthAt = 24;
constexpr size_t kConditionAt = 28;

}  // namespace

std::vector<uint8_t> BuildSelectStockAnswer(const uint8_t* request, size_t length, const std::string& lines,
                                            int32_t* conditionLength)
{
    if (conditionLength != nullptr)
        *conditionLength = 0;
    if (request == nullptr || length < kHeadSize)
        return {};
    if (conditionLength != nullptr && length >= kConditionAt) {
        const int32_t stated = ValueAt<int32_t>(request, kConditionLengthAt);
        // Bounded by the bytes received.
        const size_t room = length - kConditionAt;
        *conditionLength = stated < 0 ? 0 : static_cast<int32_t>(std::min<size_t>(static_cast<size_t>(stated), room));
    }
    std::vector<uint8_t> answer(kSelectStockAnswerTextAt + lines.size() + 1, 0);
    std::memcpy(answer.data(), request, kHeadSize);
    PutValue<uint16_t>(answer.data(), 0, kSelectStockType);
    std::memcpy(answer.data() + kSelectStockAnswerTextAt, lines.data(), lines.size());
    return answer;
}
