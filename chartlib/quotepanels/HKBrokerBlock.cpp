#include "chartlib/quotepanels/HKBrokerBlock.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/StockCompare.h"

int FindBrokerListEntry(const uint8_t* answer, int length, const StockKey& key)
{
    constexpr int64_t kFirst = 20;
    if (answer == nullptr || length < kFirst)
        return -1;
    const int32_t blocks = ValueAt<int32_t>(answer, 16);
    int64_t at = kFirst;
    for (int32_t i = 0; i < blocks; ++i) {
        if (at + static_cast<int64_t>(sizeof(BrokerBlockHead)) > length)
            return -1;
        const BrokerBlockHead head = ValueAt<BrokerBlockHead>(answer, static_cast<size_t>(at));
        const int64_t size = static_cast<int64_t>(sizeof head) + static_cast<int64_t>(head.count) * sizeof(BrokerEntry);
        if (head.count < 0 || at + size > length)
            return -1;
        if (IsSameStock(&head.key, &key))
            return static_cast<int>(at - kFirst);
        at += size;
    }
    return -1;
}
