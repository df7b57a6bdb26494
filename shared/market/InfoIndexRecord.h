// The information browser's view of the 256-byte item, and the 520-byte favourites entry.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include "shared/market/InfoItem.h"
#include "shared/market/StockKey.h"

using InfoIndexRecord = InfoItem;

constexpr uint8_t kGradedRecordMarker = 127;

// Byte 255: 0 or 2 shown as graded, 2 stored as a single-file archive.
inline uint8_t GetRecordState(const InfoIndexRecord& record)
{
    return reinterpret_cast<const uint8_t*>(&record)[255];
}
inline bool IsGradedRecord(const InfoIndexRecord& record)
{
    const uint8_t state = GetRecordState(record);
    return record.head[0] == kGradedRecordMarker && (state == 0 || state == 2);
}
inline bool IsGradedMhtRecord(const InfoIndexRecord& record)
{
    return IsGradedRecord(record) && GetRecordState(record) == 2;
}
inline int CountRecordAttachments(const InfoIndexRecord& record)
{
    if (!IsGradedRecord(record))
        return 0;
    // The slots lie unaligned in the packed record: copied out, never bound by reference.
    int32_t slots[5];
    std::memcpy(slots, reinterpret_cast<const uint8_t*>(&record) + offsetof(InfoIndexRecord, attachments), sizeof slots);
    int count = 0;
    for (int32_t slot : slots)
        count += slot != 0 ? 1 : 0;
    return count;
}

#pragma pack(push, 1)
struct FavoriteRecord {
    InfoIndexRecord record;
    StockKey stock;      // of the list it came from; zero when none
    char requests[256];  // the list's request texts joined with ";", NUL-terminated
};
#pragma pack(pop)

static_assert(sizeof(FavoriteRecord) == 520, "FavoriteRecord is 520 bytes");
static_assert(offsetof(FavoriteRecord, stock) == 256, "FavoriteRecord stock");
static_assert(offsetof(FavoriteRecord, requests) == 264, "FavoriteRecord requests");
