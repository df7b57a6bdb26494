/*
 * Tests the image cache with PNG and BMP files that the helpers build byte by byte in memory. The
 * fixture writes them to a temporary folder, and the tests load or draw them by path and read
 * pixels back through GDI+ or a memory picture. The cache outlives a single test, so the checks
 * compare its count before and after a load instead of expecting fixed totals. The switch that
 * turns GDI+ off is global as well and is put back around every test.
 */
#include <gtest/gtest.h>
#include <zlib.h>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "PainterFixture.h"
#include "chartlib/indicators/ImageCache.h"
#include "chartlib/settings/GdiPlusFlat.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Overwrites four bytes in the machine's little-endian order, as BMP headers want; the buffer must
// already reach at + 4.
void Put32(Bytes& b, size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); }
// Appends the high byte first, as PNG wants: 6 becomes 00 00 00 06.
void PutBE(Bytes& b, uint32_t v)
{
    for (int s = 24; s >= 0; s -= 8)
        b.push_back(static_cast<uint8_t>(v >> s));
}

// A 24-bit bottom-up BMP of w x h pixels, pixel(x, y) as COLORREF.
template <typename F>
Bytes MakeBmp(int w, int h, F pixel)
{
    // Rows are padded to a multiple of four bytes: for w = 6, 18 + 3 = 21 is cut down to 20.
    const int stride = (w * 3 + 3) & ~3;
    Bytes b(54 + static_cast<size_t>(stride) * h, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, static_cast<uint32_t>(b.size()));
    Put32(b, 10, 54);
    Put32(b, 14, 40);
    Put32(b, 18, static_cast<uint32_t>(w));
    Put32(b, 22, static_cast<uint32_t>(h));
    b[26] = 1;
    b[28] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const COLORREF c = pixel(x, y);
            // The file stores the bottom row first, so y = 0 lands in the last row, h - 1.
            uint8_t* p = &b[54 + static_cast<size_t>(h - 1 - y) * stride + static_cast<size_t>(x) * 3];
            p[0] = GetBValue(c);
            p[1] = GetGValue(c);
            p[2] = GetRValue(c);
        }
    return b;
}

void Chunk(Bytes& png, const char* type, const Bytes& data)
{
    PutBE(png, static_cast<uint32_t>(data.size()));
    // Type and data are joined first because the checksum covers both, while the length written
    // above counts the data alone.
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    png.insert(png.end(), body.begin(), body.end());
    PutBE(png, static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

// An 8-bit RGB PNG.
template <typename F>
Bytes MakePng(int w, int h, F pixel)
{
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    PutBE(header, static_cast<uint32_t>(w));
    PutBE(header, static_cast<uint32_t>(h));
    header.insert(header.end(), {8, 2, 0, 0, 0});
    Chunk(png, "IHDR", header);
    Bytes raw;
    for (int y = 0; y < h; ++y) {
        // Each row starts with a filter byte; 0 means the pixels follow unchanged.
        raw.push_back(0);
        for (int x = 0; x < w; ++x) {
            const COLORREF c = pixel(x, y);
            raw.insert(raw.end(), {GetRValue(c), GetGValue(c), GetBValue(c)});
        }
    }
    // size goes in as the capacity and comes back as the packed length. Without the resize the
    // chunk would carry unused bytes after the compressed data.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Bytes packed(size);
    compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 6);
    packed.resize(size);
    Chunk(png, "IDAT", packed);
    Chunk(png, "IEND", {});
    return png;
}

class ImageFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        char temp[MAX_PATH];
        ::GetTempPathA(MAX_PATH, temp);
        // The process id keeps test runs going on at the same time out of each other's folder.
        m_folder = std::string(temp) + "zq_images_" + std::to_string(::GetCurrentProcessId()) + "\\";
        ::CreateDirectoryA(m_folder.c_str(), nullptr);
        SetGdiPlusFlatDisabled(false);
    }
    // Files go before the folder, since RemoveDirectory fails on one that is not empty. A file the
    // test has already deleted does no harm here.
    void TearDown() override
    {
        SetGdiPlusFlatDisabled(false);
        for (const std::string& f : m_files)
            ::DeleteFileA(f.c_str());
        ::RemoveDirectoryA(m_folder.c_str());
    }
    CString Write(const std::string& name, const Bytes& bytes)
    {
        const std::string path = m_folder + name;
        HANDLE f = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        if (!bytes.empty())
            ::WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        ::CloseHandle(f);
        m_files.push_back(path);
        return CString(path.c_str());
    }
    std::string m_folder;
    std::vector<std::string> m_files;
};

// Locks a single pixel and copies it before unlocking, as the pointer is valid only during the
// lock. The failure value has the alpha byte 0xDE, which matches neither the clear nor the opaque
// pixel expected below. GDI+ must be available.
uint32_t PixelArgb(void* bitmap, int x, int y)
{
    const GdiPlusFlat* g = GetGdiPlusFlat();
    GdipRect r{x, y, 1, 1};
    GdipBitmapData data{};
    if (g->lockBits(bitmap, &r, kGdipLockRead, kGdipPixelFormat32bppArgb, &data) != 0)
        return 0xDEADBEEF;
    const uint32_t v = *static_cast<uint32_t*>(data.scan0);
    g->unlockBits(bitmap, &data);
    return v;
}

TEST_F(ImageFiles, OneBitmapPerPathWithTheTransparentColourCleared)
{
    ASSERT_NE(nullptr, GetGdiPlusFlat());
    const COLORREF key = RGB(255, 0, 255);
    const auto pattern = [key](int x, int) { return x < 2 ? key : RGB(10, 200, 30); };
    for (const auto& [name, bytes] : {std::pair{std::string("a.png"), MakePng(4, 3, pattern)},
                                      std::pair{std::string("a.bmp"), MakeBmp(4, 3, pattern)}}) {
        const CString path = Write(name, bytes);
        const size_t before = CachedImageCount();
        void* bitmap = LoadCachedImage(path, key);
        ASSERT_NE(nullptr, bitmap) << name;
        EXPECT_EQ(bitmap, LoadCachedImage(path, key)) << name;
        EXPECT_EQ(before + 1, CachedImageCount());
        EXPECT_EQ(0u, PixelArgb(bitmap, 0, 0) >> 24) << name;
        // 10, 200 and 30 are 0A, C8 and 1E, with red ahead of blue, the reverse of a COLORREF.
        EXPECT_EQ(0xFF0AC81Eu, PixelArgb(bitmap, 3, 2)) << name;
    }
}

TEST_F(ImageFiles, AnAllTransparentImageDrawsNothingButIsCached)
{
    const CString path = Write("clear.png", MakePng(8, 8, [](int, int) { return RGB(1, 2, 3); }));
    MemoryPicture pic(40, 40);
    const size_t before = CachedImageCount();
    EXPECT_EQ(8, DrawImageFile(path, pic.dc(), 10, 10, RGB(1, 2, 3), 1, nullptr));
    EXPECT_TRUE(pic.Pixels().empty());
    EXPECT_EQ(before + 1, CachedImageCount());
    const CString solid = Write("solid.png", MakePng(8, 8, [](int, int) { return RGB(250, 250, 250); }));
    EXPECT_EQ(8, DrawImageFile(solid, pic.dc(), 10, 10, RGB(1, 2, 3), 1, nullptr));
    // Eight pixels from 10 on cover 10 to 17, so 18 is the first one outside.
    EXPECT_TRUE(pic.Set(10, 10));
    EXPECT_TRUE(pic.Set(17, 17));
    EXPECT_FALSE(pic.Set(18, 18));
}

TEST_F(ImageFiles, MissingOversizedAndBrokenFilesCacheNothing)
{
    const size_t before = CachedImageCount();
    EXPECT_EQ(nullptr, LoadCachedImage(CString((m_folder + "none.png").c_str()), RGB(0, 0, 0)));
    EXPECT_EQ(nullptr, LoadCachedImage(Write("empty.png", {}), RGB(0, 0, 0)));
    // A sparse file above the bound is refused before its bytes are read.
    const CString big = Write("big.png", MakePng(2, 2, [](int, int) { return RGB(9, 9, 9); }));
    HANDLE f = ::CreateFileA(big, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    LARGE_INTEGER at;
    // One byte past the bound, while the start of the file remains a well-formed PNG, so the size
    // is what is being tested.
    at.QuadPart = kMaxCachedImageBytes + 1;
    ::SetFilePointerEx(f, at, nullptr, FILE_BEGIN);
    ::SetEndOfFile(f);
    ::CloseHandle(f);
    EXPECT_EQ(nullptr, LoadCachedImage(big, RGB(0, 0, 0)));
    EXPECT_EQ(before, CachedImageCount());

    SetGdiPlusFlatDisabled(true);
    const CString png = Write("off.png", MakePng(2, 2, [](int, int) { return RGB(9, 9, 9); }));
    MemoryPicture pic(20, 20);
    EXPECT_EQ(nullptr, LoadCachedImage(png, RGB(0, 0, 0)));
    EXPECT_EQ(0, DrawImageFile(png, pic.dc(), 5, 5, RGB(0, 0, 0), 1, nullptr)) << "without GDI+";
    EXPECT_EQ(before, CachedImageCount());
}

TEST_F(ImageFiles, MutatedPicturesNeverCrashAndUnreadableOnesCacheNothing)
{
    // The fixed seed gives the same mutations on each run, so the round number shown on failure is
    // enough to find a bad file again.
    std::mt19937 random(20261219);
    const Bytes seeds[2] = {MakePng(6, 5, [](int x, int y) { return RGB(x * 40, y * 50, 7); }),
                            MakeBmp(6, 5, [](int x, int y) { return RGB(x * 40, y * 50, 7); })};
    int loaded = 0;
    for (int i = 0; i < 1500; ++i) {
        Bytes b = seeds[i % 2];
        switch (random() % 4) {
        case 0: b.resize(random() % b.size()); break;  // truncated, headers included
        case 1:
            // The bound is drawn anew on each pass, which gives one to six changed bytes, mostly
            // few.
            for (int k = 0; k < 1 + static_cast<int>(random() % 6); ++k)
                b[random() % b.size()] = static_cast<uint8_t>(random());
            break;
        case 2: {  // huge sizes in the headers
            // Both offsets hold the width. Put32 writes little-endian, so the BMP reads 0x7FFFFFF0
            // and the PNG reads 0xF0FFFF7F, with a header checksum that no longer fits.
            const size_t at = i % 2 == 0 ? 16 : 18;
            Put32(b, at, 0x7FFFFFF0u);
            break;
        }
        default:
            b.insert(b.begin() + static_cast<ptrdiff_t>(random() % b.size()), static_cast<uint8_t>(random()));
        }
        const size_t before = CachedImageCount();
        // A new name per round is needed: the cache goes by path and would hand back the bitmap of
        // an earlier round.
        const CString path = Write("m" + std::to_string(i) + (i % 2 == 0 ? ".png" : ".bmp"), b);
        void* bitmap = LoadCachedImage(path, RGB(0, 0, 0));
        EXPECT_EQ(before + (bitmap != nullptr ? 1 : 0), CachedImageCount()) << i;
        loaded += bitmap != nullptr;
        ::DeleteFileA(path);
    }
    // Makes sure some mutated files still decode; otherwise the loop would have tested refusals
    // alone.
    EXPECT_GT(loaded, 0);
}

}  // namespace
