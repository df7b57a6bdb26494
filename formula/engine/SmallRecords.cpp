#include "formula/engine/SmallRecords.h"
#include <cstring>
#include "shared/market/PacketBytes.h"

void EightIntBlock::Clear() { std::memset(values, 0, sizeof(values)); }

void Block44::Clear() { std::memset(this, 0, offsetof(Block44, byte43)); }

void MarketListBlock::Clear() {
    std::memset(head, 0, sizeof(head));
    flag16 = 0;
    std::memset(tail, 0, sizeof(tail));
}

void MessageItem::CopyFrom(const MessageItem& other) {
    first = other.first;
    second = other.second;
    shortValue = other.shortValue;
    last = other.last;
}

void OwnedObjectRecord::Release() {
    delete object;
    object = nullptr;
    text.Empty();
}

uint32_t TestRecordFlags(const void* record, uint32_t mask) {
    return record != nullptr ? ValueAt<uint32_t>(record, 20) & mask : 0;
}

bool PairDiffers(const int32_t* pair, int32_t a, int32_t b) {
    return pair == nullptr || !(pair[0] == a && pair[1] == b);
}
