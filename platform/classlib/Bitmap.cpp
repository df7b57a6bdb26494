/*
 * Wraps the GDI calls that make or load a bitmap. Each creator passes the new handle to AttachNew
 * and returns its result, so the object holds the bitmap from then on. GetSize reads the
 * dimensions back from GDI, not from stored values.
 */
#include "platform/classlib/Bitmap.h"
#include "platform/classlib/DC.h"

IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)

BOOL CBitmap::CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits)
{
    return AttachNew(::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits));
}

BOOL CBitmap::CreateBitmapIndirect(const BITMAP* lpBitmap)
{
    return lpBitmap != nullptr && AttachNew(::CreateBitmapIndirect(lpBitmap));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight)
{
    return pDC != nullptr && AttachNew(::CreateCompatibleBitmap(pDC->m_hDC, nWidth, nHeight));
}

BOOL CBitmap::CreateDIBSection(int nWidth, int nHeight, WORD nBitcount, void** ppBits)
{
    // Depths of 16 bits and up need no colour table, so a plain BITMAPINFO is enough. A negative
    // height, which GDI reads as rows stored top-down, is refused too.
    if (nWidth <= 0 || nHeight <= 0 || (nBitcount != 16 && nBitcount != 24 && nBitcount != 32))
        return FALSE;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = nWidth;
    info.bmiHeader.biHeight = nHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = nBitcount;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    if (!AttachNew(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0)))
        return FALSE;
    // Rows are padded to 4 bytes: 3 pixels at 24 bits take 9 bytes, stored as 12.
    if (ppBits != nullptr)
        *ppBits = bits;
    return TRUE;
}

BOOL CBitmap::LoadBitmap(UINT nIDResource) { return LoadBitmap(MAKEINTRESOURCEA(nIDResource)); }

BOOL CBitmap::LoadBitmap(LPCSTR lpszResourceName)
{
    return AttachNew(::LoadBitmapA(::GetModuleHandleA(nullptr), lpszResourceName));
}

CSize CBitmap::GetSize() const
{
    BITMAP bm{};
    if (GetBitmap(&bm) == 0)
        return CSize(0, 0);
    return CSize(bm.bmWidth, bm.bmHeight);
}
