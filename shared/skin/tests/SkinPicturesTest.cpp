// Skin pictures: the folder layout, BMP files loaded whole or refused, and random and
// mutated files that must neither crash nor read past their bytes.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <random>
#include <vector>
#include "platform/classlib/Bitmap.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/Palette.h"
#include "shared/market/ProgramFolders.h"
#include "shared/skin/SkinPictures.h"

namespace {

// A BMP file of width x height pixels at the bit count, every pixel byte = fill.
std::vector<BYTE> MakeBmp(int width, int height, WORD bits, BYTE fill, int colours = -1)
{
    // Rows of a BMP are padded to a multiple of four bytes. For 25 pixels of 24 bits: (600 + 31) /
    // 32 = 19 whole units, so 76 bytes, not 75.
    const int stride = ((width * bits + 31) / 32) * 4;
    // Left at -1, the table is full for its depth (256 entries at 8 bits) and absent above 8 bits.
    // An explicit count is written at any depth, which is how the 24-bit file with 257 colours is
    // made.
    const int table = colours >= 0 ? colours : (bits <= 8 ? (1 << bits) : 0);
    const DWORD offset = 14 + 40 + table * 4;
    // A negative height marks a top-down bitmap, so its size without the sign is used for the byte
    // count. The whole file is first filled with the pixel byte; headers and table are then
    // written over the front.
    std::vector<BYTE> f(offset + static_cast<size_t>(stride) * (height < 0 ? -height : height), fill);
    BITMAPFILEHEADER fh = {};
    fh.bfType = 0x4D42;
    fh.bfSize = static_cast<DWORD>(f.size());
    fh.bfOffBits = offset;
    BITMAPINFOHEADER h = {};
    h.biSize = 40;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = bits;
    // Zero stands for the full table of the depth, so only an explicit count is recorded.
    h.biClrUsed = colours >= 0 ? static_cast<DWORD>(colours) : 0;
    std::memcpy(f.data(), &fh, 14);
    std::memcpy(f.data() + 14, &h, 40);
    for (int i = 0; i < table; ++i) {
        // A table entry is stored as blue, green, red, reserved. The three colour bytes follow
        // different rules, so a loader that swapped red and blue would be caught by the palette
        // test.
        const BYTE quad[4] = {static_cast<BYTE>(i), static_cast<BYTE>(255 - i), 0x40, 0};
        std::memcpy(f.data() + 54 + i * 4, quad, 4);
    }
    return f;
}

TEST(SkinPicturesTest, PathsFollowTheModuleFolder)
{
    const CString app = GetAppFolder();
    ASSERT_FALSE(app.IsEmpty());
    // The folder ends in a backslash, and the paths below are joined to it without adding one.
    EXPECT_EQ(app[app.GetLength() - 1], '\\');
    EXPECT_STREQ(GetSkinFolder(4), app + "Face\\4\\");
    EXPECT_STREQ(GetSkinImagePath("关闭.bmp", 4), app + "Face\\4\\images\\关闭.bmp");
}

TEST(SkinPicturesTest, LoadsWholeFilesAndRefusesBrokenOnes)
{
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
        BOOL ok;
        int width, height;
    };
    std::vector<Case> cases;
    cases.push_back({"24-bit", MakeBmp(25, 20, 24, 0x80), TRUE, 25, 20});
    // The height of -3 must come back as a size of 3.
    cases.push_back({"top-down 8-bit", MakeBmp(7, -3, 8, 1), TRUE, 7, 3});
    cases.push_back({"4-bit with 3 colours", MakeBmp(9, 2, 4, 0x12, 3), TRUE, 9, 2});
    std::vector<BYTE> magic = MakeBmp(4, 4, 24, 0);
    magic[0] = 'X';
    cases.push_back({"not BM", magic, FALSE, 0, 0});
    std::vector<BYTE> shortBits = MakeBmp(25, 20, 24, 0);
    // The whole file is 54 + 20 * 76 = 1574 bytes; one byte less must be enough for a refusal.
    shortBits.resize(shortBits.size() - 1);
    cases.push_back({"pixels cut short", shortBits, FALSE, 0, 0});
    std::vector<BYTE> shortTable = MakeBmp(4, 4, 8, 0);
    // Room for 25 of the 256 table entries, and no pixels at all.
    shortTable.resize(14 + 40 + 100);
    cases.push_back({"colour table cut short", shortTable, FALSE, 0, 0});
    std::vector<BYTE> header = MakeBmp(4, 4, 24, 0);
    // The 14-byte file header is whole, but only 16 of the 40 bytes after it are there.
    header.resize(30);
    cases.push_back({"header cut short", header, FALSE, 0, 0});
    std::vector<BYTE> huge = MakeBmp(4, 4, 24, 0);
    const LONG big = 0x7FFFFFFF;
    // Bytes 18 to 21 hold the width. Multiplied by 24 bits it no longer fits 32 bits, so a row
    // size worked out in 32 bits could wrap to something small and pass.
    std::memcpy(huge.data() + 14 + 4, &big, 4);
    cases.push_back({"width beyond the file", huge, FALSE, 0, 0});
    // All 257 entries really are in the file, so it is refused for the count and not for missing
    // bytes.
    std::vector<BYTE> manyColours = MakeBmp(4, 4, 24, 0, 257);
    cases.push_back({"257 colours", manyColours, FALSE, 0, 0});
    std::vector<BYTE> bigHeader = MakeBmp(4, 4, 24, 0);
    const DWORD headerSize = static_cast<DWORD>(bigHeader.size());  // more than the 40 the file holds
    std::memcpy(bigHeader.data() + 14, &headerSize, 4);
    cases.push_back({"header size beyond the file", bigHeader, FALSE, 0, 0});
    std::vector<BYTE> smallHeader = MakeBmp(4, 4, 24, 0);
    const DWORD tooSmall = 12;
    std::memcpy(smallHeader.data() + 14, &tooSmall, 4);
    cases.push_back({"header size below 40", smallHeader, FALSE, 0, 0});
    std::vector<BYTE> farPixels = MakeBmp(4, 4, 24, 0);
    // The file has 54 + 4 * 12 = 102 bytes, so an offset of 102 leaves no pixel to read.
    const DWORD beyond = static_cast<DWORD>(farPixels.size());
    std::memcpy(farPixels.data() + 10, &beyond, 4);
    cases.push_back({"pixel offset at the end", farPixels, FALSE, 0, 0});
    std::vector<BYTE> intoTable = MakeBmp(4, 4, 8, 0);
    const DWORD inside = 14 + 40 + 16;  // inside the 256-entry colour table
    std::memcpy(intoTable.data() + 10, &inside, 4);
    cases.push_back({"pixel offset inside the colour table", intoTable, FALSE, 0, 0});
    // Pixels that start later than the table ends (a gap) are taken from the offset.
    std::vector<BYTE> gap = MakeBmp(2, 1, 24, 0);
    gap.insert(gap.begin() + 54, 8, 0xEE);
    const DWORD later = 54 + 8;
    // The file grows from 62 to 70 bytes while its recorded size stays at 62, so loading must not
    // depend on those two being equal.
    std::memcpy(gap.data() + 10, &later, 4);
    cases.push_back({"gap before the pixels", gap, TRUE, 2, 1});
    for (const Case& c : cases) {
        // A new bitmap for each case: a refused file must leave it without a handle, which could
        // not be seen on one that an earlier case had filled.
        CBitmap bitmap;
        EXPECT_EQ(LoadDibBytes(&bitmap, c.bytes.data(), c.bytes.size(), nullptr), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(bitmap.GetSize().cx, c.width) << c.name;
            EXPECT_EQ(bitmap.GetSize().cy, c.height) << c.name;
        } else {
            EXPECT_EQ(bitmap.m_hObject, nullptr) << c.name;
        }
    }
}

TEST(SkinPicturesTest, LoadBitmapFileReadsOnlyWholeBitmapFiles)
{
    char dir[MAX_PATH] = "";
    ::GetTempPathA(MAX_PATH, dir);
    // The process id keeps test runs going on at the same time from writing each other's file.
    const std::string path = std::string(dir) + "skin_load_" + std::to_string(::GetCurrentProcessId()) + ".bmp";
    // Each call replaces the previous contents. A failed ASSERT in here leaves only the lambda,
    // and the test itself goes on.
    auto write = [&](const std::vector<BYTE>& bytes) {
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    };
    CBitmap bitmap;
    write(MakeBmp(6, 5, 8, 2));
    EXPECT_TRUE(LoadBitmapFile(&bitmap, path.c_str(), nullptr));
    EXPECT_EQ(bitmap.GetSize().cx, 6);
    std::vector<BYTE> notBm = MakeBmp(6, 5, 8, 2);
    notBm[1] = 'A';
    write(notBm);
    CBitmap refused;
    EXPECT_FALSE(LoadBitmapFile(&refused, path.c_str(), nullptr));
    EXPECT_EQ(refused.m_hObject, nullptr);
    std::vector<BYTE> lying = MakeBmp(6, 5, 8, 2);
    // A header size of 65536 in a file of 1118 bytes, so the claim has to be checked against what
    // was read.
    const DWORD huge = 0x10000;
    std::memcpy(lying.data() + 14, &huge, 4);
    write(lying);
    EXPECT_FALSE(LoadBitmapFile(&refused, path.c_str(), nullptr));
    ::DeleteFileA(path.c_str());
    // The file is gone by now. The same bitmap object can serve again because each refusal left it
    // empty.
    EXPECT_FALSE(LoadBitmapFile(&refused, path.c_str(), nullptr));
    EXPECT_EQ(refused.m_hObject, nullptr);
}

TEST(SkinPicturesTest, PaletteComesFromTheColourTable)
{
    const std::vector<BYTE> bmp = MakeBmp(4, 4, 4, 0, 5);
    CBitmap bitmap;
    CPalette palette;
    ASSERT_TRUE(LoadDibBytes(&bitmap, bmp.data(), bmp.size(), &palette));
    ASSERT_NE(palette.m_hObject, nullptr);
    PALETTEENTRY entries[8] = {};
    // Eight entries are asked for and five come back: the palette takes its length from the
    // recorded count, not from the 16 colours that 4 bits allow.
    EXPECT_EQ(::GetPaletteEntries(static_cast<HPALETTE>(palette.m_hObject), 0, 8, entries), 5u);
    // Entry 2 was written as the bytes 2, 253, 0x40, 0, so red is the third byte and blue the
    // first.
    EXPECT_EQ(entries[2].peRed, 0x40);
    EXPECT_EQ(entries[2].peGreen, 253);
    EXPECT_EQ(entries[2].peBlue, 2);
}

TEST(SkinPicturesTest, DrawsTheSkinPictureStretchedOrNothing)
{
    CDC screen;
    // A DC from GetDC must be released, not deleted, so it is detached again at the end before the
    // wrapper object goes.
    screen.Attach(::GetDC(NULL));
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(&screen));
    CBitmap target;
    ASSERT_TRUE(target.CreateCompatibleBitmap(&screen, 60, 40));
    CBitmap* old = mem.SelectObject(&target);
    mem.FillSolidRect(0, 0, 60, 40, RGB(1, 2, 3));
    // The close picture (25 x 20, a red face) stretched to 50 x 40.
    EXPECT_TRUE(DrawSkinBitmap(&mem, 0, 0, 50, 40, "关闭.bmp", 4));
    EXPECT_EQ(mem.GetPixel(4, 4), RGB(150, 52, 46));
    // The picture ends at x = 50, so this pixel keeps the fill. The missing picture below is asked
    // to cover 60 pixels, and the same pixel then shows that nothing was drawn.
    EXPECT_EQ(mem.GetPixel(55, 4), RGB(1, 2, 3));
    EXPECT_FALSE(DrawSkinBitmap(&mem, 0, 0, 60, 40, "missing.bmp", 4));
    EXPECT_EQ(mem.GetPixel(55, 4), RGB(1, 2, 3));
    mem.SelectObject(old);
    ::ReleaseDC(NULL, screen.Detach());
}

TEST(SkinPicturesTest, RandomAndMutatedFilesStayInBounds)
{
    // The seed is fixed and the values are reduced with %, so a run repeats the same files and a
    // reported round number can be reached again.
    std::mt19937 rng(20261217);
    const std::vector<BYTE> seeds[] = {MakeBmp(25, 20, 24, 0x55), MakeBmp(9, 7, 8, 3), MakeBmp(5, 5, 1, 0xAA),
                                      MakeBmp(3, 3, 32, 9)};
    for (int round = 0; round < 3000; ++round) {
        std::vector<BYTE> bytes;
        // One round in ten uses up to 199 random bytes. They get the two magic letters, or nearly
        // all would be refused there and the checks behind would go unused.
        if (round % 10 == 0) {
            bytes.resize(rng() % 200);
            for (BYTE& b : bytes)
                b = static_cast<BYTE>(rng());
            if (bytes.size() >= 2) {
                bytes[0] = 'B';
                bytes[1] = 'M';
            }
        } else {
            bytes = seeds[rng() % 4];
            // One to six bytes are overwritten in a file that starts out valid, so many of the
            // results get deep into the loader. A new byte may happen to equal the old one.
            const int flips = 1 + static_cast<int>(rng() % 6);
            for (int i = 0; i < flips; ++i) {
                // Mostly the headers, where the counts and sizes are.
                const size_t at = rng() % 3 ? rng() % 54 : rng() % bytes.size();
                bytes[at] = static_cast<BYTE>(rng());
            }
            if (rng() % 4 == 0)
                bytes.resize(rng() % (bytes.size() + 1));
        }
        // An exact-size heap copy, so reading past it is caught by the checked build's neighbours.
        std::vector<BYTE> exact(bytes);
        CBitmap bitmap;
        if (LoadDibBytes(&bitmap, exact.data(), exact.size(), nullptr)) {
            // Either answer is acceptable here; a file that is taken must give a bitmap with a
            // real size, even if its height was changed to a negative one.
            EXPECT_GT(bitmap.GetSize().cx, 0) << round;
            EXPECT_GT(bitmap.GetSize().cy, 0) << round;
        }
    }
}

}  // namespace
