// The information notice the information server pushes (answer 0x0906), kept whole by the
// notifier and, letter-pair encoded, in the user's PrompList.dat ring that the prompt list reads.
#pragma once
#include <cstddef>
#include <cstdint>
#include "platform/classlib/String.h"

constexpr uint16_t kInfoNoticeAnswer = 0x0906;

#pragma pack(push, 1)
struct InfoNoticeRecord {
    uint16_t type;          // +0   0x0906
    uint8_t unused0[14];
    int32_t infoId;         // +16  published as the last notified id
    char path[67];          // +20  the item's file path, ends before the date
    int32_t date;           // +87  yyyymmdd
    int32_t time;           // +91  hhmmss
    char title[64];         // +95  "[caption]text", not always terminated
    uint8_t unused1[124];
    int32_t columnId;       // +283 0: none
    uint8_t unused2[28];
    int32_t target;         // +315 compared with the user's grade numbers
    uint8_t unused3[21];
};
#pragma pack(pop)

static_assert(sizeof(InfoNoticeRecord) == 340);
static_assert(offsetof(InfoNoticeRecord, infoId) == 16 && offsetof(InfoNoticeRecord, path) == 20 &&
              offsetof(InfoNoticeRecord, date) == 87 && offsetof(InfoNoticeRecord, time) == 91 &&
              offsetof(InfoNoticeRecord, title) == 95 && offsetof(InfoNoticeRecord, columnId) == 283 &&
              offsetof(InfoNoticeRecord, target) == 315);

// The name part of a notice's path (no folder, no extension), or empty unless it is a plain
// item name: it becomes an InfoTree.ini key and value, so no "=", "[", "]", ";" or line break.
CString ItemNameOfPath(const char* path, size_t size);
