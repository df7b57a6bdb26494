// The 256-byte information item of list answers, news files and favourites.
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct InfoItem {
    uint8_t head[3];      // set by the servers, not read here
    int32_t date;         // yyyymmdd, 0 for an item without date
    int32_t number;       // second identifying number
    char title[64];       // NUL-terminated
    char path[80];        // the item's file path
    int32_t textOffset;   // of the item's text within the file
    int32_t textLength;
    uint8_t rest[91];
    int16_t serverKind;
};
#pragma pack(pop)

static_assert(sizeof(InfoItem) == 256, "InfoItem is 256 bytes");
static_assert(offsetof(InfoItem, date) == 3, "InfoItem date");
static_assert(offsetof(InfoItem, number) == 7, "InfoItem number");
static_assert(offsetof(InfoItem, title) == 11, "InfoItem title");
static_assert(offsetof(InfoItem, path) == 75, "InfoItem path");
static_assert(offsetof(InfoItem, textOffset) == 155, "InfoItem text offset");
static_assert(offsetof(InfoItem, textLength) == 159, "InfoItem text length");
static_assert(offsetof(InfoItem, serverKind) == 254, "InfoItem server kind");
