// CArray: a growable array of TYPE, passed in as ARG_TYPE. Elements are contiguous
// (GetData) and default-constructed when the array grows; an index outside the array
// raises an exception instead of touching memory outside it.
#pragma once
#include <windows.h>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>
#include "platform/classlib/CollectionChecks.h"
#include "platform/classlib/ElementHelpers.h"
#include "platform/classlib/Object.h"

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
public:
    typedef TYPE BASE_TYPE;
    typedef ARG_TYPE BASE_ARG_TYPE;

    CArray() = default;
    CArray(const CArray&) = delete;
    CArray& operator=(const CArray&) = delete;
    ~CArray() override { Free(); }

    INT_PTR GetSize() const { return m_nSize; }
    INT_PTR GetCount() const { return m_nSize; }
    BOOL IsEmpty() const { return m_nSize == 0; }
    INT_PTR GetUpperBound() const { return m_nSize - 1; }

    // New elements are default-constructed; nGrowBy -1 keeps the current step, 0 lets the
    // step follow the size.
    void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1);
    void FreeExtra();
    void RemoveAll() { SetSize(0, -1); }

    const TYPE& GetAt(INT_PTR nIndex) const { return m_pData[Checked(nIndex)]; }
    TYPE& GetAt(INT_PTR nIndex) { return m_pData[Checked(nIndex)]; }
    void SetAt(INT_PTR nIndex, ARG_TYPE newElement) { m_pData[Checked(nIndex)] = newElement; }
    const TYPE& ElementAt(INT_PTR nIndex) const { return m_pData[Checked(nIndex)]; }
    TYPE& ElementAt(INT_PTR nIndex) { return m_pData[Checked(nIndex)]; }
    const TYPE& operator[](INT_PTR nIndex) const { return m_pData[Checked(nIndex)]; }
    TYPE& operator[](INT_PTR nIndex) { return m_pData[Checked(nIndex)]; }
    const TYPE* GetData() const { return m_pData; }
    TYPE* GetData() { return m_pData; }

    // Grows the array to hold nIndex when needed.
    void SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement);
    INT_PTR Add(ARG_TYPE newElement);
    // Appends a copy of src's elements; returns the index of the first one.
    INT_PTR Append(const CArray& src);
    void Copy(const CArray& src);

    // nCount copies at nIndex; past the end the gap is filled with default elements.
    void InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount = 1);
    void InsertAt(INT_PTR nStartIndex, const CArray* pNewArray);
    void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1);

    // The count (WriteCount), then the elements (SerializeElements).
    void Serialize(CArchive& ar) override;

protected:
    INT_PTR Checked(INT_PTR nIndex) const
    {
        if (nIndex < 0 || nIndex >= m_nSize)
            ZqThrowBadIndex();
        return nIndex;
    }
    // Moves the elements into a buffer of nNewMax slots.
    void Reallocate(INT_PTR nNewMax);
    void Free();

    TYPE* m_pData = nullptr;
    INT_PTR m_nSize = 0;
    INT_PTR m_nMaxSize = 0;
    INT_PTR m_nGrowBy = 0;
};

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Free()
{
    for (INT_PTR i = 0; i < m_nSize; ++i)
        m_pData[i].~TYPE();
    ::operator delete(m_pData);
    m_pData = nullptr;
    m_nSize = 0;
    m_nMaxSize = 0;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Reallocate(INT_PTR nNewMax)
{
    if (nNewMax < 0 || static_cast<size_t>(nNewMax) > static_cast<size_t>(PTRDIFF_MAX) / sizeof(TYPE))
        ZqThrowTooLarge();
    TYPE* pNew = static_cast<TYPE*>(::operator new(static_cast<size_t>(nNewMax) * sizeof(TYPE)));
    for (INT_PTR i = 0; i < m_nSize; ++i) {
        ::new (static_cast<void*>(pNew + i)) TYPE(std::move(m_pData[i]));
        m_pData[i].~TYPE();
    }
    ::operator delete(m_pData);
    m_pData = pNew;
    m_nMaxSize = nNewMax;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::SetSize(INT_PTR nNewSize, INT_PTR nGrowBy)
{
    if (nNewSize < 0)
        ZqThrowBadIndex();
    if (nGrowBy >= 0)
        m_nGrowBy = nGrowBy;
    if (nNewSize == 0) {
        Free();
        return;
    }
    if (nNewSize > m_nMaxSize) {
        INT_PTR nNewMax;
        if (m_pData == nullptr) {
            nNewMax = nNewSize > m_nGrowBy ? nNewSize : m_nGrowBy;
        } else {
            INT_PTR nGrow = m_nGrowBy;
            if (nGrow == 0) {
                // A step of an eighth of the size, between 4 and 1024 elements.
                nGrow = m_nSize / 8;
                nGrow = nGrow < 4 ? 4 : (nGrow > 1024 ? 1024 : nGrow);
            }
            nNewMax = m_nMaxSize > PTRDIFF_MAX - nGrow ? PTRDIFF_MAX : m_nMaxSize + nGrow;
            if (nNewMax < nNewSize)
                nNewMax = nNewSize;
        }
        Reallocate(nNewMax);
    }
    for (INT_PTR i = m_nSize; i < nNewSize; ++i)
        ::new (static_cast<void*>(m_pData + i)) TYPE();
    for (INT_PTR i = nNewSize; i < m_nSize; ++i)
        m_pData[i].~TYPE();
    m_nSize = nNewSize;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::FreeExtra()
{
    if (m_nSize == m_nMaxSize)
        return;
    if (m_nSize == 0)
        Free();
    else
        Reallocate(m_nSize);
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement)
{
    if (nIndex < 0)
        ZqThrowBadIndex();
    if (nIndex >= m_nSize) {
        // The element may live in this array: copy it before the storage moves.
        TYPE copy(newElement);
        SetSize(nIndex + 1, -1);
        m_pData[nIndex] = std::move(copy);
    } else {
        m_pData[nIndex] = newElement;
    }
}

template <class TYPE, class ARG_TYPE>
INT_PTR CArray<TYPE, ARG_TYPE>::Add(ARG_TYPE newElement)
{
    const INT_PTR nIndex = m_nSize;
    SetAtGrow(nIndex, newElement);
    return nIndex;
}

template <class TYPE, class ARG_TYPE>
INT_PTR CArray<TYPE, ARG_TYPE>::Append(const CArray& src)
{
    const INT_PTR nOldSize = m_nSize;
    const INT_PTR nSrcSize = src.m_nSize;
    if (nSrcSize > PTRDIFF_MAX - nOldSize)
        ZqThrowTooLarge();
    SetSize(nOldSize + nSrcSize, -1);
    // src may be this array: its first nSrcSize elements are unchanged by the growth.
    for (INT_PTR i = 0; i < nSrcSize; ++i)
        m_pData[nOldSize + i] = src.m_pData[i];
    return nOldSize;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Copy(const CArray& src)
{
    if (&src == this)
        return;
    SetSize(src.m_nSize, -1);
    for (INT_PTR i = 0; i < src.m_nSize; ++i)
        m_pData[i] = src.m_pData[i];
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount)
{
    if (nIndex < 0 || nCount < 0)
        ZqThrowBadIndex();
    if (nCount == 0)
        return;
    TYPE copy(newElement);
    const INT_PTR nOldSize = m_nSize;
    if (nIndex >= nOldSize) {
        if (nCount > PTRDIFF_MAX - nIndex)
            ZqThrowTooLarge();
        SetSize(nIndex + nCount, -1);
    } else {
        if (nCount > PTRDIFF_MAX - nOldSize)
            ZqThrowTooLarge();
        SetSize(nOldSize + nCount, -1);
        for (INT_PTR i = nOldSize; i-- > nIndex;)
            m_pData[i + nCount] = std::move(m_pData[i]);
    }
    for (INT_PTR i = 0; i < nCount; ++i)
        m_pData[nIndex + i] = copy;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(INT_PTR nStartIndex, const CArray* pNewArray)
{
    if (pNewArray == nullptr || nStartIndex < 0)
        ZqThrowBadIndex();
    const INT_PTR nCount = pNewArray->m_nSize;
    if (nCount == 0)
        return;
    if (pNewArray == this) {
        CArray copy;
        copy.Copy(*this);
        InsertAt(nStartIndex, &copy);
        return;
    }
    InsertAt(nStartIndex, pNewArray->m_pData[0], nCount);
    for (INT_PTR i = 1; i < nCount; ++i)
        m_pData[nStartIndex + i] = pNewArray->m_pData[i];
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::RemoveAt(INT_PTR nIndex, INT_PTR nCount)
{
    if (nIndex < 0 || nCount < 0 || nIndex > m_nSize || nCount > m_nSize - nIndex)
        ZqThrowBadIndex();
    if (nCount == 0)
        return;
    for (INT_PTR i = nIndex + nCount; i < m_nSize; ++i)
        m_pData[i - nCount] = std::move(m_pData[i]);
    for (INT_PTR i = m_nSize - nCount; i < m_nSize; ++i)
        m_pData[i].~TYPE();
    m_nSize -= nCount;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(m_nSize));
        SerializeElements<TYPE>(ar, m_pData, m_nSize);
        return;
    }
    // The stored count is not trusted with memory: the array grows a bounded step at a
    // time as elements actually arrive, so a damaged count ends in end of file.
    const DWORD_PTR nCount = ar.ReadCount();
    RemoveAll();
    // Plain values are read a few kilobytes at a time, other elements one by one; an
    // element that fails to load is dropped with the rest.
    const INT_PTR nStep = !std::is_trivially_copyable_v<TYPE> || sizeof(TYPE) >= 4096
                              ? 1
                              : static_cast<INT_PTR>(4096 / sizeof(TYPE));
    for (DWORD_PTR nDone = 0; nDone < nCount;) {
        const DWORD_PTR nLeft = nCount - nDone;
        const INT_PTR n = nLeft < static_cast<DWORD_PTR>(nStep) ? static_cast<INT_PTR>(nLeft) : nStep;
        const INT_PTR nNewSize = static_cast<INT_PTR>(nDone) + n;
        if (nNewSize > m_nMaxSize)
            Reallocate(nNewSize > m_nMaxSize * 2 ? nNewSize : m_nMaxSize * 2);
        SetSize(nNewSize, -1);
        try {
            SerializeElements<TYPE>(ar, m_pData + nDone, n);
        } catch (...) {
            SetSize(static_cast<INT_PTR>(nDone), -1);
            throw;
        }
        nDone += static_cast<DWORD_PTR>(n);
    }
}
