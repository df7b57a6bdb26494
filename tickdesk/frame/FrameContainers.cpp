/*
 * Holds raw bytes, owned menus and keyed pointers for the frame, and moves an integer map through
 * an archive in either direction. A null key never reaches the string map: each helper checks for
 * it first.
 */
#include "tickdesk/frame/FrameContainers.h"
#include <cstring>
#include "platform/classlib/Archive.h"
#include "platform/classlib/ArchiveException.h"
#include "platform/classlib/Menu.h"
#include "platform/classlib/OwnedElements.h"

void ByteBuffer::Append(const void* pData, int nLength)
{
    if (pData == nullptr || nLength <= 0)
        return;
    const auto* bytes = static_cast<const uint8_t*>(pData);
    m_bytes.insert(m_bytes.end(), bytes, bytes + nLength);
}

void MenuArray::FreeAll() { DeleteOwnedElements(*this); }

void SetMapValue(CMapStringToPtr& map, LPCSTR key, void* value)
{
    if (key != nullptr)
        map.SetAt(key, value);
}

void RemoveMapKey(CMapStringToPtr& map, LPCSTR key)
{
    if (key != nullptr)
        map.RemoveKey(key);
}

void* LookupOrInsert(CMapStringToPtr& map, LPCSTR key, void* value)
{
    // The offered value still comes back for a null key, but the map does not hold it.
    if (key == nullptr)
        return value;
    void* existing = nullptr;
    // Presence decides, not the value: a key stored with null returns null, and the offered value
    // is not entered.
    if (map.Lookup(key, existing))
        return existing;
    map.SetAt(key, value);
    return value;
}

bool SerializeIntMap(CArchive& ar, IntToIntMap& map)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(map.GetCount()));
        POSITION pos = map.GetStartPosition();
        while (pos != NULL) {
            int32_t key = 0;
            int32_t value = 0;
            map.GetNextAssoc(pos, key, value);
            ar << static_cast<LONG>(key) << static_cast<LONG>(value);
        }
        return true;
    }
    // Pairs are read into a local map so that a failure halfway cannot leave the caller's map
    // partly replaced. Repeated keys collapse: the pairs (5,1), (5,2), (7,3) load as two entries,
    // with 5 giving 2.
    IntToIntMap loaded;
    try {
        // Nothing is sized by the count: a count the bytes cannot hold ends at the
        // archive's end and is refused there.
        const DWORD_PTR count = ar.ReadCount();
        for (DWORD_PTR i = 0; i < count; ++i) {
            LONG key = 0;
            LONG value = 0;
            ar >> key >> value;
            loaded.SetAt(key, value);
        }
    } catch (CArchiveException* e) {
        e->Delete();  // the archive ended early
        return false;
    }
    map.RemoveAll();
    POSITION pos = loaded.GetStartPosition();
    while (pos != NULL) {
        int32_t key = 0;
        int32_t value = 0;
        loaded.GetNextAssoc(pos, key, value);
        map.SetAt(key, value);
    }
    return true;
}
