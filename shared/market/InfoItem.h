// The 256-byte information item of list answers, news files and favourites.
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct InfoItem {
    uint8_t head[3];      // set by the servers, not read here
    int32_t date;         // yyyymmdd, 0 for an item without date
    int32_t number;       // second identifying number; the time (hhmmss) of graded records
    char title[64];       // NUL-terminated
    char path[80];        // the item's file path
    int32_t textOffset;   // of the item's text within the file
    int32_t textLength;
    // The graded service's fields; byte 255 (its state) shares the server kind's high byte:
    // the server kind is read only for commentary items, the state only for marker 127.
    char author[8];       // not terminated
    char source[12];      // not terminated
    uint8_t reserved1[16];
    int32_t service;
    int32_t gradeRelease;  // 1: released for the grade in gradeLevel
    int32_t starKey;       // one bit, 1 << 23 (one star) to 1 << 27 (five)
    int32_t attachments[5];
    int32_t gradeLevel;    // -1 none
    uint8_t reserved2[12];
    int32_t indexNumber;
    uint8_t reserved3[3];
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
static_assert(offsetof(InfoItem, author) == 163, "InfoItem author");
static_assert(offsetof(InfoItem, source) == 171, "InfoItem source");
static_assert(offsetof(InfoItem, service) == 199, "InfoItem service");
static_assert(offsetof(InfoItem, gradeRelease) == 203, "InfoItem grade release");
static_assert(offsetof(InfoItem, starKey) == 207, "InfoItem star key");
static_assert(offsetof(InfoItem, attachments) == 211, "InfoItem attachments");
static_assert(offsetof(InfoItem, gradeLevel) == 231, "InfoItem grade level");
static_assert(offsetof(InfoItem, indexNumber) == 247, "InfoItem index number");
static_assert(offsetof(InfoItem, serverKind) == 254, "InfoItem server kind");
