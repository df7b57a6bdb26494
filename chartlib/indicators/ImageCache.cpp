/*
 * Loads pictures through GDI+ into a cache keyed by path and draws them on a device context. A
 * first load reads the file into a memory block, checks the bytes, decodes them through a stream
 * on that block, copies the result to 32-bit ARGB and clears the alpha of the transparent colour.
 * Only a picture that passes every step is cached, with its block and stream kept beside the
 * bitmap. Drawing goes through the same load and falls back to a plain GDI bitmap when that gives
 * nothing.
 */
#include "chartlib/indicators/ImageCache.h"
#include <zlib.h>
#include <cstring>
#include <map>
#include <string>
#include "chartlib/settings/GdiPlusFlat.h"
#include "platform/classlib/Bitmap.h"
#include "platform/classlib/DC.h"
#include "shared/skin/SkinPictures.h"

namespace {

// Built by the program's static initialisation; entries live until the program ends.
std::map<std::string, ImageCacheEntry>& Cache()
{
    static std::map<std::string, ImageCacheEntry> cache;
    return cache;
}

// Takes an entry filled to any stage. The order matters: the bitmap may still read from the
// stream, and the stream lies on the block, so each goes before what it depends on.
void Release(const GdiPlusFlat* gdip, ImageCacheEntry& entry)
{
    if (entry.bitmap != nullptr)
        gdip->disposeImage(entry.bitmap);
    if (entry.stream != nullptr)
        entry.stream->Release();
    if (entry.block != nullptr)
        ::GlobalFree(entry.block);
    entry = ImageCacheEntry();
}

// The whole file in a movable block; null for a missing or oversized file or one that gives
// fewer bytes than its size said.
HGLOBAL ReadFileBlock(const CString& path)
{
    HANDLE file = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return nullptr;
    HGLOBAL block = nullptr;
    LARGE_INTEGER size{};
    // The size limit also makes the narrowing to DWORD below lossless.
    if (::GetFileSizeEx(file, &size) && size.QuadPart > 0 && size.QuadPart <= kMaxCachedImageBytes) {
        const DWORD bytes = static_cast<DWORD>(size.QuadPart);
        // CreateStreamOnHGlobal requires a movable block.
        block = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
        if (block != nullptr) {
            auto* p = static_cast<BYTE*>(::GlobalLock(block));
            DWORD total = 0, got = 0;
            // ReadFile may deliver less than was asked for, so reading goes on until the size is
            // reached; a read of 0 bytes means the file ended early.
            while (total < bytes && ::ReadFile(file, p + total, bytes - total, &got, nullptr) && got > 0)
                total += got;
            ::GlobalUnlock(block);
            if (total != bytes) {
                ::GlobalFree(block);
                block = nullptr;
            }
        }
    }
    ::CloseHandle(file);
    return block;
}

// PNG stores its numbers with the highest byte first: 00 00 01 00 gives 256.
uint32_t BigEndian(const BYTE* p) { return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]; }

// A PNG whose chunks all lie in the file with their checksums right, starting with a sane
// header and ending with IEND.
bool IsWholePng(const BYTE* data, size_t size)
{
    static const BYTE kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size < 8 || std::memcmp(data, kSignature, 8) != 0)
        return false;
    size_t at = 8;
    bool first = true, pixels = false;
    // A chunk has 12 bytes besides its body: length, type and checksum, 4 each. The offset never
    // passes the size, so the unsigned subtraction cannot wrap. IHDR with its 13 bytes moves the
    // offset from 8 to 33.
    while (size - at >= 12) {
        const uint32_t length = BigEndian(data + at);
        // Compared with the room left rather than added to the offset, so that a huge length
        // cannot overflow the sum.
        if (length > size - at - 12)
            return false;
        const BYTE* type = data + at + 4;
        const BYTE* body = type + 4;
        // The checksum covers type and body but not the length field, hence length + 4 bytes from
        // the type.
        if (static_cast<uint32_t>(crc32(0, type, length + 4)) != BigEndian(body + length))
            return false;
        if (first) {
            if (std::memcmp(type, "IHDR", 4) != 0 || length != 13)
                return false;
            const uint32_t w = BigEndian(body), h = BigEndian(body + 4);
            const BYTE depth = body[8], colour = body[9];
            if (w == 0 || h == 0 || w > 32768 || h > 32768 || body[10] != 0 || body[11] != 0 || body[12] > 1)
                return false;
            if ((depth != 1 && depth != 2 && depth != 4 && depth != 8 && depth != 16) ||
                (colour != 0 && colour != 2 && colour != 3 && colour != 4 && colour != 6))
                return false;
            first = false;
        }
        pixels = pixels || std::memcmp(type, "IDAT", 4) == 0;
        at += 12 + length;
        // IEND counts only after at least one IDAT chunk; bytes behind it are not looked at.
        if (std::memcmp(type, "IEND", 4) == 0)
            return pixels;
    }
    return false;
}

// The file's bytes are checked before a decoder sees them where their format is known: a
// broken PNG or BMP is refused here rather than left to the system's decoders.
bool IsDecodable(HGLOBAL block)
{
    const SIZE_T size = ::GlobalSize(block);
    const auto* data = static_cast<const BYTE*>(::GlobalLock(block));
    // Data starting with neither mark passes and is left to GDI+ to accept or refuse.
    bool ok = true;
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') {
        CBitmap probe;
        ok = LoadDibBytes(&probe, data, size, nullptr) != FALSE;
    } else if (size >= 1 && data[0] == 0x89) {
        ok = IsWholePng(data, size);
    }
    ::GlobalUnlock(block);
    return ok;
}

// Every pixel of the colour gets alpha 0; false when the pixels cannot be reached.
bool MakeTransparent(const GdiPlusFlat* gdip, void* bitmap, COLORREF colour)
{
    UINT w = 0, h = 0;
    if (gdip->getImageWidth(bitmap, &w) != 0 || gdip->getImageHeight(bitmap, &h) != 0)
        return false;
    if (colour == kNoTransparentColour || w == 0 || h == 0)
        return true;
    const GdipRect all{0, 0, static_cast<INT>(w), static_cast<INT>(h)};
    GdipBitmapData data{};
    if (gdip->lockBits(bitmap, &all, kGdipLockRead | kGdipLockWrite, kGdipPixelFormat32bppArgb, &data) != 0)
        return false;
    // A COLORREF holds red in its lowest byte, an ARGB pixel holds blue there, so the two are
    // swapped: RGB(1, 2, 3) is 0x030201 and becomes 0x010203.
    const DWORD rgb = (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
    for (UINT y = 0; y < data.height; ++y) {
        // The stride is signed and may be negative for a bottom-up bitmap; the cast keeps the
        // product signed.
        auto* row = reinterpret_cast<DWORD*>(static_cast<BYTE*>(data.scan0) + static_cast<ptrdiff_t>(y) * data.stride);
        for (UINT x = 0; x < data.width; ++x)
            if ((row[x] & 0xFFFFFF) == rgb)
                row[x] = rgb;
    }
    gdip->unlockBits(bitmap, &data);
    return true;
}

}  // namespace

void* LoadCachedImage(const CString& path, COLORREF transparent)
{
    const GdiPlusFlat* gdip = GetGdiPlusFlat();
    if (gdip == nullptr || path.IsEmpty())
        return nullptr;
    const std::string key(static_cast<LPCSTR>(path));
    auto found = Cache().find(key);
    if (found != Cache().end())
        return found->second.bitmap;
    ImageCacheEntry entry;
    entry.block = ReadFileBlock(path);
    if (entry.block == nullptr)
        return nullptr;
    if (!IsDecodable(entry.block)) {
        Release(gdip, entry);
        return nullptr;
    }
    // FALSE leaves the block with the entry: releasing the stream does not free it, Release does.
    if (::CreateStreamOnHGlobal(entry.block, FALSE, &entry.stream) != S_OK || entry.stream == nullptr) {
        Release(gdip, entry);
        return nullptr;
    }
    void* decoded = nullptr;
    if (gdip->createBitmapFromStream(entry.stream, &decoded) != 0 || decoded == nullptr) {
        if (decoded != nullptr)
            gdip->disposeImage(decoded);
        Release(gdip, entry);
        return nullptr;
    }
    // A copy with an alpha channel: the decoded format may have none to make transparent.
    UINT w = 0, h = 0;
    gdip->getImageWidth(decoded, &w);
    gdip->getImageHeight(decoded, &h);
    // The sizes start at 0, so a failed size query is caught here too.
    if (w == 0 || h == 0 || w > 32768 || h > 32768 ||
        gdip->cloneBitmapArea(0, 0, static_cast<INT>(w), static_cast<INT>(h), kGdipPixelFormat32bppArgb, decoded,
                              &entry.bitmap) != 0) {
        // Makes sure that Release does not dispose of whatever a failed clone left behind.
        entry.bitmap = nullptr;
    }
    gdip->disposeImage(decoded);
    if (entry.bitmap == nullptr || !MakeTransparent(gdip, entry.bitmap, transparent)) {
        Release(gdip, entry);
        return nullptr;
    }
    // From here the cache owns the bitmap; callers draw with it but must not dispose of it.
    // Failures are not entered, so the next call tries the file again.
    Cache()[key] = entry;
    return entry.bitmap;
}

size_t CachedImageCount() { return Cache().size(); }

int DrawImageFile(const CString& path, CDC* dc, int x, int y, COLORREF transparent, int mode, void* graphics)
{
    if (dc == nullptr)
        return 0;
    const GdiPlusFlat* gdip = GetGdiPlusFlat();
    if (void* bitmap = LoadCachedImage(path, transparent)) {
        UINT w = 0, h = 0;
        gdip->getImageWidth(bitmap, &w);
        gdip->getImageHeight(bitmap, &h);
        void* g = graphics;
        if (g == nullptr && gdip->createFromHdc(dc->GetSafeHdc(), &g) != 0)
            return 0;
        // For x = 100 and a width of 60 outside mode 1, the left edge is 100 - 30 - 10 + 1 = 61.
        const int left = mode == 1 ? x : x - static_cast<int>(w) / 2 - static_cast<int>(w) / 6 + 1;
        const int status = gdip->drawImageRectI(g, bitmap, left, y, static_cast<INT>(w), static_cast<INT>(h));
        // Only a graphics made here is deleted; one passed in stays the caller's.
        if (graphics == nullptr)
            gdip->deleteGraphics(g);
        return status == 0 ? static_cast<int>(h) : 0;
    }
    // Reached without GDI+ or when the load failed, not when drawing a loaded picture failed.
    // TransparentBlt needs some colour, so magenta stands in when none was given.
    CBitmap picture;
    if (!LoadBitmapFile(&picture, path, nullptr))
        return 0;
    BITMAP info{};
    ::GetObjectA(picture.m_hObject, sizeof info, &info);
    HDC memory = ::CreateCompatibleDC(dc->GetSafeHdc());
    // The previous object is selected back before the DC is deleted, so that the picture is free
    // of it when its destructor runs.
    HGDIOBJ old = ::SelectObject(memory, picture.m_hObject);
    ::TransparentBlt(dc->GetSafeHdc(), x - info.bmWidth / 2 + 1, y, info.bmWidth, info.bmHeight, memory, 0, 0,
                     info.bmWidth, info.bmHeight, transparent == kNoTransparentColour ? RGB(255, 0, 255) : transparent);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    return info.bmHeight;
}
