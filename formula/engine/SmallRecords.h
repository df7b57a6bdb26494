// Fixed records that the formula manager, the screening and alert tools and the main program
// exchange. Only their layout and their clear, copy and construct operations live here: the
// meaning of the fields belongs to the code that fills them.
#pragma once
#include <cstddef>
#include <cstdint>
#include "platform/classlib/PtrArray.h"
#include "platform/classlib/String.h"

#pragma pack(push, 1)

// Eight int32 cleared together (screening dialogs).
struct EightIntBlock {
    int32_t values[8];
    void Clear();
};
static_assert(sizeof(EightIntBlock) == 32);

// 35 characters, one byte, int32, int16 and two bytes (a global object of the library).
struct Block44 {
    char text[35];
    uint8_t byte35;
    int32_t value36;
    int16_t value40;
    uint8_t byte42;
    uint8_t byte43;
    // Bytes 0 to 42; the last byte stays.
    void Clear();
};
static_assert(sizeof(Block44) == 44);
static_assert(offsetof(Block44, value36) == 36 && offsetof(Block44, value40) == 40 &&
              offsetof(Block44, byte42) == 42 && offsetof(Block44, byte43) == 43);

// Four int32, one byte, 31 bytes and six int32 (market lists of the formula manager).
struct MarketListBlock {
    int32_t head[4];
    uint8_t flag16;
    char text17[31];
    int32_t tail[6];
    // The int32 fields and the byte; the 31 bytes stay.
    void Clear();
};
static_assert(sizeof(MarketListBlock) == 72);
static_assert(offsetof(MarketListBlock, flag16) == 16 && offsetof(MarketListBlock, tail) == 48);

// The parameter part of a formula record of the older export layout.
struct OldParameterBlock {
    int32_t declaredCount;
    float values[7];
};
static_assert(sizeof(OldParameterBlock) == 32);

#pragma pack(pop)

// The records below hold real pointers and texts; they never leave the process.

// An item of the list that arrives with "VEL_ALL_MSG_DATA".
struct MessageItem {
    int32_t first = 0;
    int32_t second = 0;
    CString text;
    int16_t shortValue = 0;
    int32_t last = 0;
    // The two leading int32, the int16 and the trailing int32; the text is not copied.
    void CopyFrom(const MessageItem& other);
};

// An int16, an owned object and a text.
struct OwnedObjectRecord {
    int16_t id = -1;
    CObject* object = nullptr;
    CString text;
    OwnedObjectRecord() = default;
    OwnedObjectRecord(const OwnedObjectRecord&) = delete;
    OwnedObjectRecord& operator=(const OwnedObjectRecord&) = delete;
    ~OwnedObjectRecord() { Release(); }
    // Deletes the owned object through its virtual destructor and empties the text.
    void Release();
};

struct NamePointerRecord {
    CString name;
    void* pointer = nullptr;
};

// True when the record's flag word (at byte 20) has a bit of the mask.
uint32_t TestRecordFlags(const void* record, uint32_t mask);

// True unless a equals the first and b the second int32 of the pair.
bool PairDiffers(const int32_t* pair, int32_t a, int32_t b);

// A name and a list of pointers (screening); the list owns nothing it points to.
struct NameListRecord {
    CString name;
    CPtrArray list;
};
