#include "shared/market/CodeHashTable.h"
#include <cstring>
#include "shared/market/StockEntry.h"

CodeHashTable::~CodeHashTable() = default;

uint32_t CodeHashTable::TextHash(const char* text, int length)
{
    uint32_t h = 0;
    for (int i = 0; i < length; ++i)
        h = h * 33u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(text[i])));
    return h;
}

uint32_t CodeHashTable::CodeSlot(const StockKey& key)
{
    static const uint32_t powers[6] = {39135393u, 1185921u, 35937u, 1089u, 33u, 1u};
    uint32_t h = 0;
    for (int i = 0; i < 6; ++i)
        h += static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(key.code[i]))) * powers[i];
    return h % kCodeSlots;
}

int CodeHashTable::Create(int count)
{
    Clear();
    if (count < 1)
        return 0;
    m_slots.assign(static_cast<size_t>(count), -1);
    return 1;
}

int CodeHashTable::AddAt(int slot, const int* value)
{
    if (!value || slot < 0 || slot >= GetCount() || m_slots[slot] != -1)
        return 0;
    m_slots[slot] = *value;
    return 1;
}

int CodeHashTable::SlotOfText(const char* text, int length) const
{
    if (m_slots.empty() || !text)
        return -1;
    return static_cast<int>(TextHash(text, length) % static_cast<uint32_t>(m_slots.size()));
}

int CodeHashTable::SlotOfKey(const StockKey* key) const
{
    if (!key)
        return -1;
    const uint32_t slot = CodeSlot(*key);
    return slot < m_slots.size() ? static_cast<int>(slot) : -1;
}

int CodeHashTable::Add(const CString& text, const int* value)
{
    return AddAt(SlotOfText(text.GetString(), text.GetLength()), value);
}

int CodeHashTable::Add(const char* text, const int* value)
{
    return text ? AddAt(SlotOfText(text, static_cast<int>(std::strlen(text))), value) : 0;
}

int CodeHashTable::AddEntry(const StockEntry* entry, const int* value)
{
    return entry ? AddKey(&entry->key, value) : 0;
}

int CodeHashTable::AddKey(const StockKey* key, const int* value)
{
    return AddAt(SlotOfKey(key), value);
}

void CodeHashTable::Clear()
{
    m_slots.clear();
    m_slots.shrink_to_fit();
}

int* CodeHashTable::GetAt(int slot)
{
    if (slot < 0 || slot >= GetCount() || m_slots[slot] == -1)
        return nullptr;
    return &m_slots[slot];
}

int* CodeHashTable::Find(const char* text)
{
    return text ? GetAt(SlotOfText(text, static_cast<int>(std::strlen(text)))) : nullptr;
}

int* CodeHashTable::Find(const CString& text)
{
    return GetAt(SlotOfText(text.GetString(), text.GetLength()));
}

int* CodeHashTable::FindKey(const StockKey* key)
{
    return GetAt(SlotOfKey(key));
}

int* CodeHashTable::FindEntry(const StockEntry* entry)
{
    return entry ? FindKey(&entry->key) : nullptr;
}
