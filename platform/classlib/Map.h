// CMap: the hash map of KEY to VALUE (passed in as ARG_KEY and ARG_VALUE) behind all the
// library's maps. Its bucket order is part of what callers see:
//  - the bucket of a key is HashKey(key) mod the table size (17 unless InitHashTable says
//    otherwise); the table is made on the first insertion;
//  - a new association goes to the head of its bucket's chain;
//  - a walk (GetStartPosition / GetNextAssoc) visits buckets 0 to size-1 in order, and
//    each chain from its head, so newer keys of one bucket come first.
// The association returned by GetNextAssoc may be removed during the walk.
#pragma once
#include <windows.h>
#include <new>
#include <utility>
#include "platform/classlib/CollectionChecks.h"
#include "platform/classlib/ElementHelpers.h"
#include "platform/classlib/Object.h"
#include "platform/classlib/NodePool.h"
#include "platform/classlib/Position.h"

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
public:
    class CPair {
    public:
        const KEY key;
        VALUE value;

    protected:
        explicit CPair(ARG_KEY keyval) : key(keyval), value() {}
    };

protected:
    class CAssoc : public CPair {
    public:
        explicit CAssoc(ARG_KEY keyval) : CPair(keyval) {}
        CAssoc* pNext = nullptr;
        UINT nHashValue = 0;  // the full hash; the bucket is this mod the table size
    };

public:
    // The types a typed map over this one converts from.
    typedef KEY BASE_KEY;
    typedef ARG_KEY BASE_ARG_KEY;
    typedef VALUE BASE_VALUE;
    typedef ARG_VALUE BASE_ARG_VALUE;

    explicit CMap(INT_PTR nBlockSize = 10) : m_pool(sizeof(CAssoc), nBlockSize > 0 ? nBlockSize : 10) {}
    CMap(const CMap&) = delete;
    CMap& operator=(const CMap&) = delete;
    ~CMap() override { RemoveAll(); }

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    BOOL Lookup(ARG_KEY key, VALUE& rValue) const;
    const CPair* PLookup(ARG_KEY key) const { return Find(key); }
    CPair* PLookup(ARG_KEY key) { return Find(key); }
    // The value of key, added with a default value when absent.
    VALUE& operator[](ARG_KEY key);
    void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }
    BOOL RemoveKey(ARG_KEY key);
    void RemoveAll();

    POSITION GetStartPosition() const { return m_nCount == 0 ? NULL : BEFORE_START_POSITION; }
    void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const;
    const CPair* PGetFirstAssoc() const { return FirstFrom(0); }
    CPair* PGetFirstAssoc() { return FirstFrom(0); }
    const CPair* PGetNextAssoc(const CPair* pAssoc) const { return NextOf(static_cast<const CAssoc*>(pAssoc)); }
    CPair* PGetNextAssoc(const CPair* pAssoc) { return NextOf(static_cast<const CAssoc*>(pAssoc)); }

    UINT GetHashTableSize() const { return m_nHashTableSize; }
    // Sets the bucket count (at least 1). Associations already in the map are moved to
    // their buckets under the new size, in the order of a walk.
    void InitHashTable(UINT hashSize, BOOL bAllocNow = TRUE);

    // The count (WriteCount), then key and value of each association in walk order.
    void Serialize(CArchive& ar) override;

protected:
    CAssoc* Find(ARG_KEY key) const;
    CAssoc* FirstFrom(UINT nBucket) const;
    CAssoc* NextOf(const CAssoc* pAssoc) const;
    void AllocTable();

    CAssoc** m_pHashTable = nullptr;
    UINT m_nHashTableSize = 17;
    INT_PTR m_nCount = 0;
    ZqNodePool m_pool;
};

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::AllocTable()
{
    m_pHashTable = new CAssoc*[m_nHashTableSize]();
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
typename CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::CAssoc* CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::Find(ARG_KEY key) const
{
    if (m_pHashTable == nullptr)
        return nullptr;
    const UINT nHash = HashKey<ARG_KEY>(key);
    for (CAssoc* p = m_pHashTable[nHash % m_nHashTableSize]; p != nullptr; p = p->pNext)
        if (p->nHashValue == nHash && CompareElements<KEY>(&p->key, &key))
            return p;
    return nullptr;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
BOOL CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::Lookup(ARG_KEY key, VALUE& rValue) const
{
    const CAssoc* p = Find(key);
    if (p == nullptr)
        return FALSE;
    rValue = p->value;
    return TRUE;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
VALUE& CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::operator[](ARG_KEY key)
{
    if (CAssoc* p = Find(key))
        return p->value;
    if (m_pHashTable == nullptr)
        AllocTable();
    const UINT nHash = HashKey<ARG_KEY>(key);
    void* mem = m_pool.Take();
    CAssoc* p;
    try {
        p = ::new (mem) CAssoc(key);
    } catch (...) {
        m_pool.Give(mem);
        throw;
    }
    CAssoc*& head = m_pHashTable[nHash % m_nHashTableSize];
    p->nHashValue = nHash;
    p->pNext = head;
    head = p;
    ++m_nCount;
    return p->value;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
BOOL CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::RemoveKey(ARG_KEY key)
{
    if (m_pHashTable == nullptr)
        return FALSE;
    const UINT nHash = HashKey<ARG_KEY>(key);
    for (CAssoc** pp = &m_pHashTable[nHash % m_nHashTableSize]; *pp != nullptr; pp = &(*pp)->pNext) {
        CAssoc* p = *pp;
        if (p->nHashValue == nHash && CompareElements<KEY>(&p->key, &key)) {
            *pp = p->pNext;
            p->~CAssoc();
            m_pool.Give(p);
            if (--m_nCount == 0)
                RemoveAll();
            return TRUE;
        }
    }
    return FALSE;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::RemoveAll()
{
    if (m_pHashTable != nullptr) {
        for (UINT i = 0; i < m_nHashTableSize; ++i) {
            for (CAssoc* p = m_pHashTable[i]; p != nullptr;) {
                CAssoc* next = p->pNext;
                p->~CAssoc();
                p = next;
            }
        }
        delete[] m_pHashTable;
        m_pHashTable = nullptr;
    }
    m_pool.FreeAll();
    m_nCount = 0;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
typename CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::CAssoc* CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::FirstFrom(UINT nBucket) const
{
    if (m_pHashTable == nullptr)
        return nullptr;
    for (; nBucket < m_nHashTableSize; ++nBucket)
        if (m_pHashTable[nBucket] != nullptr)
            return m_pHashTable[nBucket];
    return nullptr;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
typename CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::CAssoc* CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::NextOf(const CAssoc* pAssoc) const
{
    if (pAssoc == nullptr)
        ZqThrowBadPosition();
    if (pAssoc->pNext != nullptr)
        return pAssoc->pNext;
    return FirstFrom(pAssoc->nHashValue % m_nHashTableSize + 1);
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const
{
    if (rNextPosition == NULL)
        ZqThrowBadPosition();
    const CAssoc* p = rNextPosition == BEFORE_START_POSITION ? FirstFrom(0)
                                                              : reinterpret_cast<const CAssoc*>(rNextPosition);
    if (p == nullptr)
        ZqThrowBadPosition();
    // The next step is found before the caller sees this one, so that it may remove it.
    rNextPosition = reinterpret_cast<POSITION>(NextOf(p));
    rKey = p->key;
    rValue = p->value;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::InitHashTable(UINT hashSize, BOOL bAllocNow)
{
    if (hashSize == 0)
        hashSize = 1;
    CAssoc** pOld = m_pHashTable;
    const UINT nOldSize = m_nHashTableSize;
    m_pHashTable = nullptr;
    m_nHashTableSize = hashSize;
    if (bAllocNow || m_nCount > 0)
        AllocTable();
    if (pOld == nullptr)
        return;
    // Collect the associations in walk order, then link each at the head of its new bucket.
    CAssoc* pWalk = nullptr;
    CAssoc** ppTail = &pWalk;
    for (UINT i = 0; i < nOldSize; ++i) {
        *ppTail = pOld[i];
        while (*ppTail != nullptr)
            ppTail = &(*ppTail)->pNext;
    }
    delete[] pOld;
    while (pWalk != nullptr) {
        CAssoc* p = pWalk;
        pWalk = p->pNext;
        CAssoc*& head = m_pHashTable[p->nHashValue % m_nHashTableSize];
        p->pNext = head;
        head = p;
    }
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(m_nCount));
        for (CAssoc* p = FirstFrom(0); p != nullptr; p = NextOf(p)) {
            KEY key(p->key);
            SerializeElements<KEY>(ar, &key, 1);
            SerializeElements<VALUE>(ar, &p->value, 1);
        }
        return;
    }
    for (DWORD_PTR n = ar.ReadCount(); n > 0; --n) {
        KEY newKey{};
        VALUE newValue{};
        SerializeElements<KEY>(ar, &newKey, 1);
        SerializeElements<VALUE>(ar, &newValue, 1);
        SetAt(newKey, newValue);
    }
}
