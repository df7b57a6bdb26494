// CBitmap: a GDI bitmap.
#pragma once
#include "platform/classlib/GdiObject.h"
#include "platform/classlib/Size.h"

class CDC;

class CBitmap : public CGdiObject {
    DECLARE_DYNAMIC(CBitmap)
public:
    CBitmap() = default;

    BOOL CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits);
    BOOL CreateBitmapIndirect(const BITMAP* lpBitmap);
    BOOL CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);
    // A bitmap resource of the program.
    BOOL LoadBitmap(UINT nIDResource);
    BOOL LoadBitmap(LPCSTR lpszResourceName);
    // A device-independent section of nWidth x nHeight pixels (rows bottom-up) whose pixels
    // the caller reaches through *ppBits (when given).
    BOOL CreateDIBSection(int nWidth, int nHeight, WORD nBitcount, void** ppBits);
    int GetBitmap(BITMAP* pBitMap) const { return GetObject(sizeof(BITMAP), pBitMap); }
    // Width and height in pixels; (0, 0) without a bitmap.
    CSize GetSize() const;

    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
};
