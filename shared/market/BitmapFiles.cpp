/*
 * Turns a bitmap or a window's client area into a packed DIB in global memory and writes it as a
 * BMP file. A window is first copied into a memory bitmap, which SaveBitmapFile converts with
 * BitmapToDib and hands to SaveDibToFile. The conversion runs in a screen context with a palette
 * selected, and the file is built under a temporary name. Failure comes back as a null handle or
 * 0, with the global block released.
 */
#include "shared/market/BitmapFiles.h"
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "platform/classlib/Bitmap.h"
#include "platform/classlib/ClientDC.h"
#include "platform/classlib/Palette.h"
#include "platform/classlib/Wnd.h"

namespace {

constexpr WORD kBmpSignature = 0x4D42;  // "BM"
constexpr WORD kDibBits = 32;
constexpr int kSystemPaletteEntries = 255;

// Rows are padded to 4 bytes: 3 pixels of 24 bits are 72 bits, rounded up to 96, so 12 bytes.
DWORD RowBytes(LONG width, WORD bits) { return ((static_cast<DWORD>(width) * bits + 31) & ~31u) / 8; }

DWORD ColourTableBytes(const BITMAPINFOHEADER& header)
{
    // A full table of 4-byte entries is assumed, so 8 bits give 4 << 8 = 1024 bytes; deeper images
    // have none.
    return header.biBitCount <= 8 ? 4u << header.biBitCount : 0;
}

// Bytes of the pixels a header describes.
DWORD ImageBytes(const BITMAPINFOHEADER& header)
{
    if (header.biSizeImage != 0)
        return header.biSizeImage;
    // A negative height marks a top-down image, and its magnitude is the row count.
    const LONG height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    return RowBytes(header.biWidth, header.biBitCount) * static_cast<DWORD>(height);
}

// Selects and realises a palette in the screen context for the conversion, restoring the
// old one and releasing the context at the end.
class ScreenPalette {
public:
    // The null window makes screen_ a context for the whole screen. Without a palette the stock
    // default one is selected.
    explicit ScreenPalette(CPalette* palette) : screen_(nullptr)
    {
        HPALETTE use = palette != nullptr ? static_cast<HPALETTE>(palette->m_hObject)
                                          : static_cast<HPALETTE>(::GetStockObject(DEFAULT_PALETTE));
        old_ = ::SelectPalette(screen_, use, FALSE);
        ::RealizePalette(screen_);
    }
    ~ScreenPalette()
    {
        // The destructor body runs before screen_ is destroyed, so the context still exists when
        // the old palette goes back.
        if (old_ != nullptr)
            ::SelectPalette(screen_, old_, FALSE);
    }
    HDC dc() const { return screen_; }

private:
    CClientDC screen_;
    HPALETTE old_;
};

// Holds a global block locked for one scope. It does not own the block, and data() is null when
// the handle is null or the lock fails.
class LockedBlock {
public:
    explicit LockedBlock(HGLOBAL block) : block_(block), data_(block != nullptr ? ::GlobalLock(block) : nullptr) {}
    ~LockedBlock()
    {
        if (data_ != nullptr)
            ::GlobalUnlock(block_);
    }
    void* data() const { return data_; }

private:
    HGLOBAL block_;
    void* data_;
};

bool WriteAll(HANDLE file, const void* data, DWORD size)
{
    DWORD written = 0;
    // WriteFile can succeed with fewer bytes than asked, so the count is compared as well.
    return ::WriteFile(file, data, size, &written, nullptr) && written == size;
}

// Writes to a file beside the target and moves it over the target once complete.
bool WriteFileReplacing(const char* path, const void* head, DWORD headSize, const void* body, DWORD bodySize)
{
    // The temporary file lies in the target's own directory, and an existing target stays
    // untouched until the move.
    std::string temporary = std::string(path) + ".tmp";
    HANDLE file = ::CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const bool written = WriteAll(file, head, headSize) && WriteAll(file, body, bodySize);
    // The file was opened without sharing, so it has to be closed before it can be moved or
    // deleted.
    const bool closed = ::CloseHandle(file) != 0;
    if (!written || !closed || !::MoveFileExA(temporary.c_str(), path, MOVEFILE_REPLACE_EXISTING)) {
        ::DeleteFileA(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace

// The caller owns the returned block and frees it with GlobalFree. The result is 32 bits deep
// whatever the bitmap's own depth, so it carries no colour table.
HGLOBAL BitmapToDib(CBitmap* bitmap, DWORD compression, CPalette* palette)
{
    // BI_BITFIELDS would need colour masks after the header, and the block below has room only for
    // header and pixels.
    if (compression == BI_BITFIELDS || bitmap == nullptr || bitmap->m_hObject == nullptr)
        return nullptr;
    BITMAP bm{};
    if (bitmap->GetBitmap(&bm) == 0 || bm.bmWidth <= 0 || bm.bmHeight <= 0)
        return nullptr;
    ScreenPalette screen(palette);
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = bm.bmWidth;
    header.biHeight = bm.bmHeight;
    header.biPlanes = 1;
    header.biBitCount = kDibBits;
    header.biCompression = compression;
    // The query writes into its header, so it works on a copy and the original stays as it was set
    // up.
    BITMAPINFOHEADER asked = header;
    HBITMAP hBitmap = static_cast<HBITMAP>(bitmap->m_hObject);
    ::GetDIBits(screen.dc(), hBitmap, 0, static_cast<UINT>(bm.bmHeight), nullptr,
                reinterpret_cast<BITMAPINFO*>(&asked), DIB_RGB_COLORS);
    // A call without a pixel buffer only fills in the header, including the image size. If that
    // stays 0, the size is computed from the rows, with half as much again for compressed output:
    // 100 x 10 pixels give 4000 bytes, or 6000 when compressed.
    DWORD size = asked.biSizeImage;
    if (size == 0) {
        size = RowBytes(bm.bmWidth, kDibBits) * static_cast<DWORD>(bm.bmHeight);
        if (compression != BI_RGB)
            size += size / 2;
    }
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, sizeof(BITMAPINFOHEADER) + size);
    if (block == nullptr)
        return nullptr;
    bool ok = false;
    {
        // The inner scope unlocks the block before it is freed or returned below.
        LockedBlock locked(block);
        if (auto* info = static_cast<BITMAPINFOHEADER*>(locked.data())) {
            *info = header;
            ok = ::GetDIBits(screen.dc(), hBitmap, 0, static_cast<UINT>(bm.bmHeight), info + 1,
                             reinterpret_cast<BITMAPINFO*>(info), DIB_RGB_COLORS) != 0;
            // The file writer sizes the image from this field, so a missing value is filled with
            // the size that was allocated.
            if (ok && info->biSizeImage == 0)
                info->biSizeImage = size;
        }
    }
    if (!ok) {
        ::GlobalFree(block);
        return nullptr;
    }
    return block;
}

// Returns 1 when the file is in place and 0 otherwise. The block is only locked here and stays the
// caller's to free.
int SaveDibToFile(const char* path, HGLOBAL dib)
{
    if (dib == nullptr || path == nullptr || path[0] == '\0')
        return 0;
    const SIZE_T allocated = ::GlobalSize(dib);
    LockedBlock locked(dib);
    const auto* info = static_cast<const BITMAPINFOHEADER*>(locked.data());
    // The block must hold a complete header before the fields used for the size sum are read.
    if (info == nullptr || allocated < sizeof(BITMAPINFOHEADER) || info->biSize < sizeof(BITMAPINFOHEADER) ||
        info->biSize > allocated)
        return 0;
    // Exactly the image: header, colour table and pixels, never past the block.
    const SIZE_T wanted = static_cast<SIZE_T>(info->biSize) + ColourTableBytes(*info) + ImageBytes(*info);
    // The second limit also leaves room for the file header in the 32-bit file size.
    if (wanted > allocated || wanted > 0x7FFFFFFF)
        return 0;
    const DWORD bodySize = static_cast<DWORD>(wanted);
    BITMAPFILEHEADER head{};
    head.bfType = kBmpSignature;
    head.bfSize = static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + bodySize);
    // Pixels start after both headers and the table; for a 40-byte header at 32 bits that is 14 +
    // 40 = 54.
    head.bfOffBits = static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + info->biSize + ColourTableBytes(*info));
    return WriteFileReplacing(path, &head, sizeof(head), info, bodySize) ? 1 : 0;
}

namespace {

// The first entries of the system palette, for palette devices.
std::unique_ptr<CPalette> SystemPaletteCopy(HDC screen)
{
    // LOGPALETTE already contains one entry, so the buffer has room for one more than is
    // requested.
    std::vector<BYTE> buffer(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * kSystemPaletteEntries);
    auto* logPalette = reinterpret_cast<LOGPALETTE*>(buffer.data());
    logPalette->palVersion = 0x300;
    logPalette->palNumEntries = kSystemPaletteEntries;
    ::GetSystemPaletteEntries(screen, 0, kSystemPaletteEntries, logPalette->palPalEntry);
    auto palette = std::make_unique<CPalette>();
    if (!palette->CreatePalette(logPalette))
        return nullptr;
    return palette;
}

}  // namespace

int SaveWindowImage(const char* path, CWnd* window)
{
    if (window == nullptr || !window->IsWindow())
        return 0;
    RECT client{};
    ::GetClientRect(window->m_hWnd, &client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    if (width <= 0 || height <= 0)
        return 0;
    CClientDC windowDC(window);
    CDC memory;
    CBitmap image;
    // The bitmap is made compatible with the window's context, because a new memory context holds
    // only a monochrome bitmap and would give a monochrome image.
    if (!memory.CreateCompatibleDC(&windowDC) || !image.CreateCompatibleBitmap(&windowDC, width, height))
        return 0;
    CBitmap* old = memory.SelectObject(&image);
    memory.BitBlt(0, 0, width, height, &windowDC, 0, 0, SRCCOPY);
    // GetDIBits requires that the bitmap is not selected into a context, so the old one goes back
    // before saving.
    memory.SelectObject(old);
    return SaveBitmapFile(path, &image, windowDC);
}

int SaveBitmapFile(const char* path, CBitmap* bitmap, HDC reference)
{
    std::unique_ptr<CPalette> palette;
    // Only palette devices need the copy; elsewhere the pointer stays null and the conversion uses
    // the default palette.
    if (reference != NULL && (::GetDeviceCaps(reference, RASTERCAPS) & RC_PALETTE) != 0)
        palette = SystemPaletteCopy(reference);
    HGLOBAL dib = BitmapToDib(bitmap, BI_RGB, palette.get());
    if (dib == nullptr)
        return 0;
    // The result is kept so that the block is freed whether or not the save succeeded.
    const int saved = SaveDibToFile(path, dib);
    ::GlobalFree(dib);
    return saved;
}
