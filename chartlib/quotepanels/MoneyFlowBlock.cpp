#include "chartlib/quotepanels/MoneyFlowBlock.h"
#include <cstring>
#include "shared/market/PacketBytes.h"

namespace {
constexpr size_t kAnswerBlockAt = 20;
constexpr size_t kEntryFlowAt = 32;
constexpr size_t kEntryFlowEnd = 96;
}  // namespace

bool MoneyFlowFromAnswer(const uint8_t* packet, int length, MoneyFlowBlock* out)
{
    if (packet == nullptr || out == nullptr || !FitsIn(length, kAnswerBlockAt, sizeof(MoneyFlowBlock)))
        return false;
    std::memcpy(out, packet + kAnswerBlockAt, sizeof(MoneyFlowBlock));
    return true;
}

bool MoneyFlowFromEntry(const uint8_t* entry, int length, MoneyFlowBlock* out)
{
    if (entry == nullptr || out == nullptr || !FitsIn(length, 0, kEntryFlowEnd))
        return false;
    *out = MoneyFlowBlock{};
    for (int k = 0; k < 4; ++k) {
        MoneyFlowClass& c = out->classes[k];
        c.amountA = ValueAt<float>(entry, kEntryFlowAt + 8 * k);
        c.amountB = ValueAt<float>(entry, kEntryFlowAt + 4 + 8 * k);
        c.countA = ValueAt<int32_t>(entry, kEntryFlowAt + 32 + 8 * k);
        c.countB = ValueAt<int32_t>(entry, kEntryFlowAt + 36 + 8 * k);
    }
    return true;
}
