// One memo of a stock as it lies in the stock's ".idx" file: 335 bytes, little-endian.
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct MemoRecord {
    uint8_t reserved0[2];
    uint8_t editState;  // in memory only, written as 0: 0 saved, 1 modified, 0xFF new
    uint8_t reserved1[2];
    char subject[64];   // NUL-padded, not terminated when full
    uint8_t reserved2[126];
    int32_t date;       // yyyymmdd
    int32_t created;    // seconds since 1970; names the memo's text file
    uint8_t reserved3[132];
};
#pragma pack(pop)
static_assert(sizeof(MemoRecord) == 335, "MemoRecord is 335 bytes");
static_assert(offsetof(MemoRecord, editState) == 2);
static_assert(offsetof(MemoRecord, subject) == 5);
static_assert(offsetof(MemoRecord, date) == 195);
static_assert(offsetof(MemoRecord, created) == 199);

constexpr uint8_t kMemoSaved = 0;
constexpr uint8_t kMemoModified = 1;
constexpr uint8_t kMemoNew = 0xFF;
