#include "shared/skin/SkinPictures.h"
#include <cstdio>
#include <cstring>
#include <vector>
#include "platform/classlib/Bitmap.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/Palette.h"
#include "shared/market/ProgramFolders.h"

CString GetAppFolder() { return GetModuleFolder(); }

CString GetSkinFolder(int skin)
{
    CString folder;
    folder.Format("%sFace\\%i\\", (LPCSTR)GetAppFolder(), skin);
    return folder;
}

CString GetSkinImagePath(const char* name, int skin)
{
    CString path;
    path.Format("%simages\\%s", (LPCSTR)GetSkinFolder(skin), name ? name : "");
    return path;
}

namespace {

// Bytes of the pixel rows a header describes; 0 when it describes none or too many.
size_t PixelBytes(const BITMAPINFOHEADER& h)
{
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biPlanes != 1)
        return 0;
    const long long height = h.biHeight < 0 ? -static_cast<long long>(h.biHeight) : h.biHeight;
    if (h.biCompression == BI_RLE8 || h.biCompression == BI_RLE4)
        return h.biSizeImage;
    if (h.biCompression != BI_RGB && h.biCompression != BI_BITFIELDS)
        return 0;
    switch (h.biBitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return 0;
    }
    const long long stride = ((static_cast<long long>(h.biWidth) * h.biBitCount + 31) / 32) * 4;
    const long long total = stride * height;
    return total > 0x40000000LL ? 0 : static_cast<size_t>(total);
}

}  // namespace

BOOL LoadDibBytes(CBitmap* bitmap, const BYTE* data, size_t size, CPalette* palette)
{
    if (bitmap == nullptr || data == nullptr || size < sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER))
        return FALSE;
    if (data[0] != 'B' || data[1] != 'M')
        return FALSE;
    const BYTE* info = data + sizeof(BITMAPFILEHEADER);
    const size_t infoSize = size - sizeof(BITMAPFILEHEADER);
    BITMAPINFOHEADER h;
    std::memcpy(&h, info, sizeof(h));
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > infoSize)
        return FALSE;
    // The colour table (and bit-field masks) follow the header and must lie in the file.
    size_t colours = h.biClrUsed;
    if (colours == 0 && h.biBitCount <= 8)
        colours = size_t(1) << h.biBitCount;
    if (h.biBitCount > 8 && h.biClrUsed == 0)
        colours = 0;
    const size_t masks = h.biCompression == BI_BITFIELDS && h.biSize == sizeof(BITMAPINFOHEADER) ? 12 : 0;
    if (colours > 256)
        return FALSE;
    const size_t tableEnd = h.biSize + masks + colours * sizeof(RGBQUAD);
    if (tableEnd > infoSize)
        return FALSE;
    BITMAPFILEHEADER fh;
    std::memcpy(&fh, data, sizeof(fh));
    // The pixels start where the file header says, behind the colour table.
    if (fh.bfOffBits < sizeof(BITMAPFILEHEADER) + tableEnd || fh.bfOffBits >= size)
        return FALSE;
    const size_t bitsOffset = fh.bfOffBits - sizeof(BITMAPFILEHEADER);
    const size_t need = PixelBytes(h);
    if (need == 0 || bitsOffset > infoSize || infoSize - bitsOffset < need)
        return FALSE;

    // Copy the header aligned, with the pixels right behind the table where GDI reads them.
    std::vector<BYTE> dib(tableEnd);
    std::memcpy(dib.data(), info, tableEnd);
    const BITMAPINFO* bmi = reinterpret_cast<const BITMAPINFO*>(dib.data());
    std::vector<BYTE> bits(info + bitsOffset, info + bitsOffset + need);

    HDC hScreen = ::GetDC(NULL);
    if (hScreen == NULL)
        return FALSE;
    if (palette != nullptr && colours > 0 && colours <= 256) {
        std::vector<BYTE> store(sizeof(LOGPALETTE) + colours * sizeof(PALETTEENTRY));
        LOGPALETTE* lp = reinterpret_cast<LOGPALETTE*>(store.data());
        lp->palVersion = 0x300;
        lp->palNumEntries = static_cast<WORD>(colours);
        const RGBQUAD* table = reinterpret_cast<const RGBQUAD*>(dib.data() + h.biSize + masks);
        for (size_t i = 0; i < colours; ++i) {
            lp->palPalEntry[i].peRed = table[i].rgbRed;
            lp->palPalEntry[i].peGreen = table[i].rgbGreen;
            lp->palPalEntry[i].peBlue = table[i].rgbBlue;
            lp->palPalEntry[i].peFlags = 0;
        }
        if (palette->CreatePalette(lp)) {
            HPALETTE hOld = ::SelectPalette(hScreen, static_cast<HPALETTE>(palette->m_hObject), FALSE);
            ::RealizePalette(hScreen);
            ::SelectPalette(hScreen, hOld, FALSE);
        }
    }
    HBITMAP hBitmap = ::CreateDIBitmap(hScreen, &bmi->bmiHeader, CBM_INIT, bits.data(), bmi, DIB_RGB_COLORS);
    ::ReleaseDC(NULL, hScreen);
    if (hBitmap == NULL)
        return FALSE;
    bitmap->DeleteObject();
    return bitmap->Attach(hBitmap);
}

BOOL LoadBitmapFile(CBitmap* bitmap, const char* path, CPalette* palette)
{
    if (path == nullptr)
        return FALSE;
    FILE* f = std::fopen(path, "rb");
    if (f == nullptr)
        return FALSE;
    std::vector<BYTE> data;
    BYTE buf[8192];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0) {
        data.insert(data.end(), buf, buf + n);
        if (data.size() > 0x40000000u)
            break;
    }
    const bool bad = std::ferror(f) != 0;
    std::fclose(f);
    return !bad && LoadDibBytes(bitmap, data.data(), data.size(), palette);
}

BOOL DrawSkinBitmap(CDC* dc, int x, int y, int width, int height, const char* name, int skin)
{
    if (dc == nullptr || dc->m_hDC == NULL)
        return FALSE;
    CBitmap bitmap;
    if (!LoadBitmapFile(&bitmap, GetSkinImagePath(name, skin), nullptr))
        return FALSE;
    CDC mem;
    if (!mem.CreateCompatibleDC(dc))
        return FALSE;
    const CSize size = bitmap.GetSize();
    CBitmap* old = mem.SelectObject(&bitmap);
    dc->StretchBlt(x, y, width, height, &mem, 0, 0, size.cx, size.cy, SRCCOPY);
    mem.SelectObject(old);
    return TRUE;
}

BOOL DrawBitmapAt(CBitmap* bitmap, CDC* dc, int x, int y)
{
    if (!bitmap || !bitmap->GetSafeHandle() || !dc)
        return FALSE;
    BITMAP info = {};
    bitmap->GetBitmap(&info);
    HDC memory = ::CreateCompatibleDC(dc->GetSafeHdc());
    if (!memory)
        return FALSE;
    HGDIOBJ old = ::SelectObject(memory, bitmap->GetSafeHandle());
    ::BitBlt(dc->GetSafeHdc(), x, y, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    return TRUE;
}
