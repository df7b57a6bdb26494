#include "shared/market/StockTextIndex.h"
#include <cstring>
#include <utility>
#include "shared/market/StockEntry.h"

StockTextIndex::~StockTextIndex()
{
    Clear();
}

void StockTextIndex::Init(int size)
{
    if (!m_map)
        m_map = std::make_unique<std::unordered_map<std::string, int*>>();
    m_hashSize = size > 0 ? size : 0;
    if (m_hashSize > 0)
        m_map->reserve(static_cast<size_t>(m_hashSize));
}

int StockTextIndex::Add(const CString& key, int* cell)
{
    if (!m_map)
        return 0;
    return m_map->emplace(std::string(key.GetString(), key.GetLength()), cell).second ? 1 : 0;
}

int StockTextIndex::Add(const char* key, int* cell)
{
    return Add(CString(key), cell);
}

int StockTextIndex::AddEntry(const StockEntry* entry, int* cell)
{
    return entry ? AddKey(&entry->key, cell) : 0;
}

int StockTextIndex::AddKey(const StockKey* key, int* cell)
{
    return key ? Add(key->GetCode(), cell) : 0;
}

int StockTextIndex::Remove(const CString& key)
{
    if (!m_map)
        return 0;
    auto it = m_map->find(std::string(key.GetString(), key.GetLength()));
    if (it == m_map->end())
        return 0;
    if (m_owning)
        delete it->second;
    m_map->erase(it);
    return 1;
}

void StockTextIndex::Clear()
{
    if (m_map && m_owning) {
        for (auto& item : *m_map)
            delete item.second;
    }
    m_map.reset();
}

int* StockTextIndex::Lookup(const char* key) const
{
    if (!m_map || !key)
        return nullptr;
    auto it = m_map->find(key);
    return it == m_map->end() ? nullptr : it->second;
}

int* StockTextIndex::Lookup(const CString& key) const
{
    if (!m_map)
        return nullptr;
    auto it = m_map->find(std::string(key.GetString(), key.GetLength()));
    return it == m_map->end() ? nullptr : it->second;
}

int* StockTextIndex::LookupKey(const StockKey* key) const
{
    return key ? Lookup(key->GetCode()) : nullptr;
}

int* StockTextIndex::LookupEntry(const StockEntry* entry) const
{
    return entry ? LookupKey(&entry->key) : nullptr;
}

void StockTextIndex::Swap(StockTextIndex& other)
{
    std::swap(m_map, other.m_map);
    std::swap(m_hashSize, other.m_hashSize);
    std::swap(m_owning, other.m_owning);
}
