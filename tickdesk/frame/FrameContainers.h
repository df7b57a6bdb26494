// Small containers of the page frame's services: a growing byte buffer, the array of pop-up
// menus it makes, string and integer map helpers, and the integer map's archive form.
#pragma once
#include <windows.h>
#include <cstdint>
#include <vector>
#include "platform/classlib/Map.h"
#include "platform/classlib/MapStringToPtr.h"
#include "platform/classlib/PtrArray.h"
#include "platform/classlib/TypedPtrArray.h"

class CArchive;
class CMenu;

class ByteBuffer {
public:
    // Nothing for null data or a length of 0 or less; otherwise the data goes after the
    // bytes held.
    void Append(const void* pData, int nLength);
    const uint8_t* GetData() const { return m_bytes.data(); }
    int GetSize() const { return static_cast<int>(m_bytes.size()); }

private:
    std::vector<uint8_t> m_bytes;
};

// Menus owned by the array; FreeAll (also at destruction) deletes them.
class MenuArray : public CTypedPtrArray<CPtrArray, CMenu*> {
public:
    MenuArray() = default;
    ~MenuArray() override { FreeAll(); }
    MenuArray(const MenuArray&) = delete;
    MenuArray& operator=(const MenuArray&) = delete;
    void FreeAll();
};

// String-to-pointer map helpers.
void SetMapValue(CMapStringToPtr& map, LPCSTR key, void* value);
void RemoveMapKey(CMapStringToPtr& map, LPCSTR key);
// The value of the key, else the given value, entered and returned.
void* LookupOrInsert(CMapStringToPtr& map, LPCSTR key, void* value);

using IntToIntMap = CMap<int32_t, int32_t, int32_t, int32_t>;
// The map's archive form: the count (archive count), then per entry the 32-bit key and
// value. Loading refuses a count that the bytes left cannot hold and leaves the map as it
// was: false then.
bool SerializeIntMap(CArchive& ar, IntToIntMap& map);

// The value of a key that is present (with bDelete the offered object is destroyed), else
// the offered value entered and returned.
template <class T>
T* LookupOrSetInt(CMap<int32_t, int32_t, T*, T*>& map, int32_t key, T* value, bool bDelete)
{
    T* existing = nullptr;
    if (map.Lookup(key, existing)) {
        if (bDelete && value != existing)
            delete value;
        return existing;
    }
    map.SetAt(key, value);
    return value;
}
