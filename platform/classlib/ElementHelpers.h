// What the collection templates do with one element or key: compare it, hash it, and
// store or load it through an archive. Specialise these for an element type of your own,
// as the templates call them by the element type.
#pragma once
#include <windows.h>
#include <type_traits>
#include "platform/classlib/Archive.h"
#include "platform/classlib/ArchiveException.h"
#include "platform/classlib/NotSupportedException.h"
#include "platform/classlib/Object.h"
#include "platform/classlib/String.h"

#ifndef AFXAPI
#define AFXAPI
#endif

template <class TYPE, class ARG_TYPE>
BOOL AFXAPI CompareElements(const TYPE* pElement1, const ARG_TYPE* pElement2)
{
    return *pElement1 == *pElement2;
}

// The bucket hash of a key: the value shifted right by four bits, as the platform's maps
// do. Integers hash by their 32-bit value (the platform's keys are 32-bit), pointers by
// their address.
template <class ARG_KEY>
UINT AFXAPI HashKey(ARG_KEY key)
{
    using Key = std::remove_cv_t<std::remove_reference_t<ARG_KEY>>;
    if constexpr (std::is_pointer_v<Key>)
        return static_cast<UINT>(reinterpret_cast<DWORD_PTR>(key) >> 4);
    else
        return static_cast<UINT>(static_cast<DWORD>(key)) >> 4;
}

// Texts: h = h * 33 + byte over the bytes taken as signed chars, 32-bit wrap-around.
UINT ZqHashText(LPCSTR key);

template <>
inline UINT AFXAPI HashKey<LPCSTR>(LPCSTR key)
{
    return ZqHashText(key);
}
template <>
inline UINT AFXAPI HashKey<LPSTR>(LPSTR key)
{
    return ZqHashText(key);
}
template <>
inline UINT AFXAPI HashKey<const CString&>(const CString& key)
{
    return ZqHashText(key);
}
template <>
inline UINT AFXAPI HashKey<CString&>(CString& key)
{
    return ZqHashText(key);
}
template <>
inline UINT AFXAPI HashKey<CString>(CString key)
{
    return ZqHashText(key);
}

// Raw little-endian bytes of plain values; an archive that ends early raises end of file.
void ZqWriteElementBytes(CArchive& ar, const void* pData, size_t nBytes);
void ZqReadElementBytes(CArchive& ar, void* pData, size_t nBytes);

template <class TYPE>
void AFXAPI SerializeElements(CArchive& ar, TYPE* pElements, INT_PTR nCount)
{
    if (nCount <= 0)
        return;
    // Addresses and objects with a life of their own have no stored form of bytes.
    if constexpr (std::is_trivially_copyable_v<TYPE> && !std::is_pointer_v<TYPE>) {
        const size_t nBytes = static_cast<size_t>(nCount) * sizeof(TYPE);
        if (ar.IsStoring())
            ZqWriteElementBytes(ar, pElements, nBytes);
        else
            ZqReadElementBytes(ar, pElements, nBytes);
    } else {
        AfxThrowNotSupportedException();
    }
}

template <>
void AFXAPI SerializeElements<CString>(CArchive& ar, CString* pElements, INT_PTR nCount);
template <>
void AFXAPI SerializeElements<CObject*>(CArchive& ar, CObject** pElements, INT_PTR nCount);
