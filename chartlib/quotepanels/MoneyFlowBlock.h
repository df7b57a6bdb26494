// The money-flow block of a quote: money split into four order-size classes. RY.css holds
// one; the top page's day files hold the same block behind a 4-byte date.
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct MoneyFlowClass {
    int32_t countB;
    int32_t countA;
    float amountA;  // hundredths
    float amountB;  // hundredths
    uint8_t unused[14];
};
struct MoneyFlowBlock {
    uint8_t head[10];
    MoneyFlowClass classes[4];  // in the order the quote server sends them
    uint8_t tail[26];
};
#pragma pack(pop)
static_assert(sizeof(MoneyFlowClass) == 30);
static_assert(offsetof(MoneyFlowBlock, classes) == 10);
static_assert(offsetof(MoneyFlowBlock, classes) + offsetof(MoneyFlowClass, amountA) == 18);
static_assert(offsetof(MoneyFlowBlock, tail) == 130);
static_assert(sizeof(MoneyFlowBlock) == 156, "a money-flow block is 156 bytes");

// The block of a 0x0301 answer (its bytes 20 to 175); false when the packet is shorter.
bool MoneyFlowFromAnswer(const uint8_t* packet, int length, MoneyFlowBlock* out);
// The block built from a pushed quote entry's money-flow part (entry +32 to +95); false when
// the entry is shorter.
bool MoneyFlowFromEntry(const uint8_t* entry, int length, MoneyFlowBlock* out);
