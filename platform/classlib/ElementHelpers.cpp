#include "platform/classlib/ElementHelpers.h"

UINT ZqHashText(LPCSTR key)
{
    UINT h = 0;
    if (key == nullptr)
        return h;
    for (; *key != '\0'; ++key)
        h = h * 33 + static_cast<UINT>(static_cast<int>(static_cast<signed char>(*key)));
    return h;
}

void ZqWriteElementBytes(CArchive& ar, const void* pData, size_t nBytes)
{
    const BYTE* p = static_cast<const BYTE*>(pData);
    while (nBytes > 0) {
        const UINT n = nBytes > 0x40000000u ? 0x40000000u : static_cast<UINT>(nBytes);
        ar.Write(p, n);
        p += n;
        nBytes -= n;
    }
}

void ZqReadElementBytes(CArchive& ar, void* pData, size_t nBytes)
{
    BYTE* p = static_cast<BYTE*>(pData);
    while (nBytes > 0) {
        const UINT n = nBytes > 0x40000000u ? 0x40000000u : static_cast<UINT>(nBytes);
        if (ar.Read(p, n) != n)
            AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
        p += n;
        nBytes -= n;
    }
}

template <>
void AFXAPI SerializeElements<CString>(CArchive& ar, CString* pElements, INT_PTR nCount)
{
    for (INT_PTR i = 0; i < nCount; ++i) {
        if (ar.IsStoring())
            ar << pElements[i];
        else
            ar >> pElements[i];
    }
}

template <>
void AFXAPI SerializeElements<CObject*>(CArchive& ar, CObject** pElements, INT_PTR nCount)
{
    for (INT_PTR i = 0; i < nCount; ++i) {
        if (ar.IsStoring())
            ar << pElements[i];
        else
            ar >> pElements[i];
    }
}
