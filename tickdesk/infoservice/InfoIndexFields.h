// The graded service's readings of the 256-byte information record: named fields over the
// one record, little-endian, read and written in place.
#pragma once
#include <cstdint>
#include <cstring>
#include "shared/market/InfoIndexRecord.h"

namespace InfoIndexField {
constexpr int kMarker = 0;
constexpr int kDate = 3;
constexpr int kTime = 7;
constexpr int kTitle = 11;
constexpr int kTitleSize = 64;
constexpr int kPath = 75;
constexpr int kServerValue1 = 155;
constexpr int kServerValue2 = 159;
constexpr int kColumn = 199;
constexpr int kState = 203;
constexpr int kRankBits = 207;
constexpr int kAttachmentIds = 211;
constexpr int kAttachmentSlots = 5;
constexpr int kDepartment = 231;
constexpr int kUserNumber = 235;
constexpr int kCountFlag = 247;
constexpr int kKind = 255;
}  // namespace InfoIndexField

constexpr int32_t kInfoStateAudited = 1;
constexpr int32_t kInfoStateLocked = 2;
constexpr int32_t kInfoStateVoid = 4;
constexpr int32_t kInfoStateReturned = 8;

inline int32_t InfoRecordInt(const InfoIndexRecord& record, int at)
{
    int32_t value = 0;
    std::memcpy(&value, reinterpret_cast<const uint8_t*>(&record) + at, sizeof value);
    return value;
}
inline void SetInfoRecordInt(InfoIndexRecord& record, int at, int32_t value)
{
    std::memcpy(reinterpret_cast<uint8_t*>(&record) + at, &value, sizeof value);
}
inline uint8_t InfoRecordByte(const InfoIndexRecord& record, int at)
{
    return reinterpret_cast<const uint8_t*>(&record)[at];
}
inline int32_t InfoRecordColumn(const InfoIndexRecord& r) { return InfoRecordInt(r, InfoIndexField::kColumn); }
inline int32_t InfoRecordState(const InfoIndexRecord& r) { return InfoRecordInt(r, InfoIndexField::kState); }
inline int32_t InfoRecordRankBits(const InfoIndexRecord& r) { return InfoRecordInt(r, InfoIndexField::kRankBits); }
inline int32_t InfoRecordDepartment(const InfoIndexRecord& r) { return InfoRecordInt(r, InfoIndexField::kDepartment); }
inline int32_t InfoRecordUserNumber(const InfoIndexRecord& r) { return InfoRecordInt(r, InfoIndexField::kUserNumber); }
inline int32_t InfoRecordCountFlag(const InfoIndexRecord& r) { return InfoRecordInt(r, InfoIndexField::kCountFlag); }
inline uint8_t InfoRecordKind(const InfoIndexRecord& r) { return InfoRecordByte(r, InfoIndexField::kKind); }
// Slot 0 to 4; 0 outside.
inline int32_t InfoRecordAttachmentId(const InfoIndexRecord& r, int slot)
{
    if (slot < 0 || slot >= InfoIndexField::kAttachmentSlots)
        return 0;
    return InfoRecordInt(r, InfoIndexField::kAttachmentIds + 4 * slot);
}

// One entry of an index list: the column, its own copy of the record and the record's
// position among the answer's records. Column -1 is the empty item.
struct InfoIndexItem {
    int32_t column = -1;
    InfoIndexRecord record{};
    int32_t position = 0;
    bool IsEmpty() const { return column == -1; }
};
