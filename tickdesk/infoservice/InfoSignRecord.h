// The 70-byte signature appended to an item's text: the head "KOVAR" 0x01 0x02 "ZQ", the
// kind (1 author, 2 return note), a 20-byte name and a 40-byte text.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#pragma pack(push, 1)
struct InfoSignRecord {
    char head[9];
    uint8_t kind;
    char name[20];
    char text[40];
};
#pragma pack(pop)
static_assert(sizeof(InfoSignRecord) == 70, "InfoSignRecord is 70 bytes");
static_assert(offsetof(InfoSignRecord, kind) == 9, "InfoSignRecord kind");
static_assert(offsetof(InfoSignRecord, name) == 10, "InfoSignRecord name");
static_assert(offsetof(InfoSignRecord, text) == 30, "InfoSignRecord text");

constexpr uint8_t kSignAuthor = 1;
constexpr uint8_t kSignReturnNote = 2;

// True when the first nine bytes are the head.
bool IsSignRecord(const void* bytes);
// Cleared, the head and kind written, at most 20 bytes of name and 40 of text copied.
void FillSignRecord(InfoSignRecord& record, uint8_t kind, const char* name, const char* text);
// The record's 70 bytes, zero bytes included.
std::string FormatSignRecord(const InfoSignRecord& record);
