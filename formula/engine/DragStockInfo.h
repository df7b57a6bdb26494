// The record the library hands to the main window with "Compile Drag Data" to open a security or
// pass a dragged item. Byte-packed: the main program reads it by these offsets.
#pragma once
#include <cstddef>
#include <cstdint>
#include "platform/classlib/String.h"
#include "shared/market/StockKey.h"

#pragma pack(push, 1)
struct DragStockInfo {
    int32_t firstWord;   // -1 after Init
    char text[256];      // zero-terminated, at most 255 characters
    StockKey key;        // copied as 8 bytes
    uint8_t extra[72];   // copied as a whole from a caller's block, else zero

    DragStockInfo() { Init(); }

    // Text, key and extra block zero; the first word stays.
    void Reset();
    void Init();
    void SetText(const char* characters);
    void SetCode(const StockKey* source);
    void SetExtra(const void* block72);

    // No text, no market word and no first code character.
    bool IsEmpty() const;
    bool HasText() const { return text[0] != '\0'; }
    // The text, or the security's code when there is no text.
    CString GetDisplayText() const;
    // Text, key and extra block of other (Reset for null); the first word is not copied.
    void CopyFrom(const DragStockInfo* other);
};
#pragma pack(pop)

static_assert(sizeof(DragStockInfo) == 340, "DragStockInfo is 340 bytes");
static_assert(offsetof(DragStockInfo, text) == 4);
static_assert(offsetof(DragStockInfo, key) == 260);
static_assert(offsetof(DragStockInfo, extra) == 268);
