// A text index of one market: lower-cased text to a shared position cell.
#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include "platform/classlib/String.h"

struct StockKey;
class StockEntry;

class StockTextIndex {
public:
    StockTextIndex() = default;
    // Frees the map, and the cells when owning.
    virtual ~StockTextIndex();
    // Creates the map when missing and sizes its hash table.
    virtual void Init(int size);
    // Inserts when the key is absent: 1 when inserted, 0 when present or without map.
    virtual int Add(const CString& key, int* cell);
    virtual int Add(const char* key, int* cell);
    virtual int AddEntry(const StockEntry* entry, int* cell);
    // The code of the key (six characters, cut at a zero byte) as the text.
    virtual int AddKey(const StockKey* key, int* cell);
    // 1 when the key was present; its cell is freed when owning.
    virtual int Remove(const CString& key);
    // Frees every cell when owning, empties and deletes the map.
    virtual void Clear();
    virtual int* Lookup(const char* key) const;
    virtual int* Lookup(const CString& key) const;
    virtual int* LookupKey(const StockKey* key) const;
    virtual int* LookupEntry(const StockEntry* entry) const;

    // Exchanges contents with other (map, hash size and owning flag).
    void Swap(StockTextIndex& other);
    void SetOwning(bool owning) { m_owning = owning; }
    bool IsOwning() const { return m_owning; }
    int GetCount() const { return m_map ? static_cast<int>(m_map->size()) : 0; }
    int GetHashSize() const { return m_hashSize; }

    StockTextIndex(const StockTextIndex&) = delete;
    StockTextIndex& operator=(const StockTextIndex&) = delete;

private:
    std::unique_ptr<std::unordered_map<std::string, int*>> m_map;
    int m_hashSize = 0;
    bool m_owning = true;
};
