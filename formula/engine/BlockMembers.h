// The members of a block as the block report hands them to the block functions: the block
// argument node (kNodeBlockMembers) points at a list it does not own.
#pragma once
#include <cstddef>
#include <cstdint>
#include "formula/engine/ExprNode.h"
#include "shared/market/StockKey.h"

// One member's quote, prices in price units.
#pragma pack(push, 4)
struct BlockMemberQuote {
    StockKey key;
    int32_t previousClose;
    int32_t latestPrice;  // not above 0: not trading
    uint32_t volume;
    float amount;
    int32_t volumeUnit;   // not above 0: the volume is counted in hundreds
};
#pragma pack(pop)
static_assert(offsetof(BlockMemberQuote, previousClose) == 8);
static_assert(offsetof(BlockMemberQuote, latestPrice) == 12);
static_assert(offsetof(BlockMemberQuote, volume) == 16);
static_assert(offsetof(BlockMemberQuote, amount) == 20);
static_assert(offsetof(BlockMemberQuote, volumeUnit) == 24);
static_assert(sizeof(BlockMemberQuote) == 28);

struct BlockMemberList {
    int32_t count;
    const BlockMemberQuote* members;
};

// The member list a node carries, or null.
inline const BlockMemberList* BlockMembersOf(const ExprNode* node) {
    if (node == nullptr || (node->flags & kNodeBlockMembers) == 0) return nullptr;
    return static_cast<const BlockMemberList*>(node->payload);
}
