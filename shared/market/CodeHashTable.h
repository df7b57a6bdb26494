// Fixed-size table of int32 slots addressed by a hash of a code text; no collision handling:
// a slot already taken is never overwritten.
#pragma once
#include <cstdint>
#include <vector>
#include "platform/classlib/String.h"

struct StockKey;
class StockEntry;

class CodeHashTable {
public:
    // Slots of a table that addresses every six-character code without collision.
    static constexpr uint32_t kCodeSlots = 999999;

    CodeHashTable() = default;
    virtual ~CodeHashTable();
    // Clears, then count slots set to -1: 1, or 0 for count < 1.
    virtual int Create(int count);
    // Stores *value when the slot is inside the table and empty.
    virtual int AddAt(int slot, const int* value);
    // Slot = text hash mod count.
    virtual int Add(const CString& text, const int* value);
    virtual int Add(const char* text, const int* value);
    // Slot = code hash, used only when below the count.
    virtual int AddEntry(const StockEntry* entry, const int* value);
    virtual int AddKey(const StockKey* key, const int* value);
    virtual void Clear();
    // The slot, or null when outside or empty.
    virtual int* GetAt(int slot);
    virtual int* Find(const char* text);
    virtual int* Find(const CString& text);
    virtual int* FindKey(const StockKey* key);
    virtual int* FindEntry(const StockEntry* entry);

    int GetCount() const { return static_cast<int>(m_slots.size()); }

    // h = h * 33 + b over the bytes taken as signed, 32-bit wrap-around, taken as unsigned.
    static uint32_t TextHash(const char* text, int length);
    // Powers of 33 over the six signed code bytes, mod 999999.
    static uint32_t CodeSlot(const StockKey& key);

private:
    int SlotOfText(const char* text, int length) const;
    int SlotOfKey(const StockKey* key) const;

    std::vector<int32_t> m_slots;
};
