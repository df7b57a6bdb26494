#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include <vector>
#include "platform/classlib/Bitmap.h"
#include "platform/classlib/Brush.h"
#include "platform/classlib/ClientDC.h"
#include "platform/classlib/Font.h"
#include "platform/classlib/Wnd.h"
#include "shared/market/BitmapFiles.h"
#include "shared/market/DrawingResources.h"
#include "shared/market/MenuDrawPalette.h"
#include "shared/market/ScreenProbes.h"

namespace {

class TempFolder {
public:
    TempFolder()
    {
        char base[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, base);
        path_ = std::string(base) + "market2-dib-" + std::to_string(GetCurrentProcessId()) + "\\";
        CreateDirectoryA(path_.c_str(), nullptr);
    }
    ~TempFolder()
    {
        WIN32_FIND_DATAA found;
        HANDLE find = FindFirstFileA((path_ + "*").c_str(), &found);
        if (find != INVALID_HANDLE_VALUE) {
            do
                DeleteFileA((path_ + found.cFileName).c_str());
            while (FindNextFileA(find, &found));
            FindClose(find);
        }
        RemoveDirectoryA(path_.c_str());
    }
    std::string File(const char* name) const { return path_ + name; }

private:
    std::string path_;
};

std::vector<uint8_t> ReadFileBytes(const std::string& path)
{
    std::vector<uint8_t> bytes;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    bytes.resize(GetFileSize(file, nullptr));
    DWORD read = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    bytes.resize(read);
    return bytes;
}

template <typename T>
T At(const std::vector<uint8_t>& bytes, size_t offset)
{
    T value{};
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

// A 2 x 2 bitmap: red, green / blue, white (top row first).
void MakeTwoByTwo(CBitmap& bitmap)
{
    CClientDC screen(nullptr);
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 2, 2));
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(&screen));
    CBitmap* old = memory.SelectObject(&bitmap);
    memory.SetPixel(0, 0, RGB(255, 0, 0));
    memory.SetPixel(1, 0, RGB(0, 255, 0));
    memory.SetPixel(0, 1, RGB(0, 0, 255));
    memory.SetPixel(1, 1, RGB(255, 255, 255));
    memory.SelectObject(old);
}

TEST(DibTest, TwoByTwoBitmapMakesA70ByteBmp)
{
    TempFolder folder;
    CBitmap bitmap;
    MakeTwoByTwo(bitmap);
    HGLOBAL dib = BitmapToDib(&bitmap, BI_RGB, nullptr);
    ASSERT_NE(dib, nullptr);
    const std::string path = folder.File("two.bmp");
    EXPECT_EQ(SaveDibToFile(path.c_str(), dib), 1);
    GlobalFree(dib);

    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    ASSERT_EQ(bytes.size(), 70u);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(At<uint32_t>(bytes, 2), 70u);   // file size
    EXPECT_EQ(At<uint32_t>(bytes, 6), 0u);    // reserved words
    EXPECT_EQ(At<uint32_t>(bytes, 10), 54u);  // pixel offset
    EXPECT_EQ(At<uint32_t>(bytes, 14), 40u);  // header size
    EXPECT_EQ(At<int32_t>(bytes, 18), 2);
    EXPECT_EQ(At<int32_t>(bytes, 22), 2);
    EXPECT_EQ(At<uint16_t>(bytes, 26), 1);
    EXPECT_EQ(At<uint16_t>(bytes, 28), 32);
    EXPECT_EQ(At<uint32_t>(bytes, 30), static_cast<uint32_t>(BI_RGB));
    // Bottom-up rows of blue, green, red, unused bytes.
    const uint32_t bottomLeft = At<uint32_t>(bytes, 54) & 0xFFFFFF;
    const uint32_t bottomRight = At<uint32_t>(bytes, 58) & 0xFFFFFF;
    const uint32_t topLeft = At<uint32_t>(bytes, 62) & 0xFFFFFF;
    const uint32_t topRight = At<uint32_t>(bytes, 66) & 0xFFFFFF;
    EXPECT_EQ(bottomLeft, 0x0000FFu);
    EXPECT_EQ(bottomRight, 0xFFFFFFu);
    EXPECT_EQ(topLeft, 0xFF0000u);
    EXPECT_EQ(topRight, 0x00FF00u);

    // A standard reader opens it and sees the same pixels.
    HBITMAP loaded = static_cast<HBITMAP>(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    ASSERT_NE(loaded, nullptr);
    BITMAP info{};
    GetObjectA(loaded, sizeof(info), &info);
    EXPECT_EQ(info.bmWidth, 2);
    EXPECT_EQ(info.bmHeight, 2);
    CClientDC screen(nullptr);
    CDC memory;
    memory.CreateCompatibleDC(&screen);
    HGDIOBJ old = SelectObject(memory, loaded);
    EXPECT_EQ(memory.GetPixel(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(memory.GetPixel(1, 1), RGB(255, 255, 255));
    SelectObject(memory, old);
    DeleteObject(loaded);
}

TEST(DibTest, RefusalsAndFailures)
{
    TempFolder folder;
    CBitmap bitmap;
    MakeTwoByTwo(bitmap);
    EXPECT_EQ(BitmapToDib(&bitmap, BI_BITFIELDS, nullptr), nullptr);
    EXPECT_EQ(BitmapToDib(nullptr, BI_RGB, nullptr), nullptr);
    CBitmap empty;
    EXPECT_EQ(BitmapToDib(&empty, BI_RGB, nullptr), nullptr);
    EXPECT_EQ(SaveDibToFile(folder.File("none.bmp").c_str(), nullptr), 0);

    // A block too small for its header writes nothing.
    HGLOBAL tiny = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 20);
    EXPECT_EQ(SaveDibToFile(folder.File("tiny.bmp").c_str(), tiny), 0);
    GlobalFree(tiny);
    EXPECT_TRUE(ReadFileBytes(folder.File("tiny.bmp")).empty());

    // A header that claims more pixels than the block holds writes nothing and keeps an old file.
    const std::string kept = folder.File("kept.bmp");
    HGLOBAL dib = BitmapToDib(&bitmap, BI_RGB, nullptr);
    ASSERT_EQ(SaveDibToFile(kept.c_str(), dib), 1);
    HGLOBAL liar = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 60);
    auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(liar));
    header->biSize = 40;
    header->biWidth = 1000;
    header->biHeight = 1000;
    header->biBitCount = 32;
    GlobalUnlock(liar);
    EXPECT_EQ(SaveDibToFile(kept.c_str(), liar), 0);
    GlobalFree(liar);
    EXPECT_EQ(ReadFileBytes(kept).size(), 70u);
    // A folder that does not exist.
    EXPECT_EQ(SaveDibToFile(folder.File("no\\such\\x.bmp").c_str(), dib), 0);
    GlobalFree(dib);
}

LRESULT CALLBACK PaintRed(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hWnd, &ps);
        RECT r;
        GetClientRect(hWnd, &r);
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(dc, &r, red);
        DeleteObject(red);
        EndPaint(hWnd, &ps);
        return 0;
    }
    return DefWindowProcA(hWnd, message, wParam, lParam);
}

TEST(DibTest, WindowImageOfTheClientArea)
{
    TempFolder folder;
    WNDCLASSA wc{};
    wc.lpfnWndProc = PaintRed;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "Market2ImageTest";
    RegisterClassA(&wc);
    HWND window = CreateWindowExA(WS_EX_TOPMOST, wc.lpszClassName, "image", WS_POPUP | WS_VISIBLE, 10, 10, 30, 20,
                                  nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(window, nullptr);
    UpdateWindow(window);
    const std::string path = folder.File("window.bmp");
    EXPECT_EQ(SaveWindowImage(path.c_str(), CWnd::FromHandle(window)), 1);
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    ASSERT_EQ(bytes.size(), 14u + 40u + 30u * 20u * 4u);
    EXPECT_EQ(At<int32_t>(bytes, 18), 30);
    EXPECT_EQ(At<int32_t>(bytes, 22), 20);
    CWnd attached;
    attached.Attach(window);
    DestroyWindow(window);
    EXPECT_EQ(SaveWindowImage(path.c_str(), nullptr), 0);
    EXPECT_EQ(SaveWindowImage(path.c_str(), &attached), 0);  // destroyed
    attached.Detach();
    UnregisterClassA(wc.lpszClassName, wc.hInstance);
}

TEST(DrawingResourcesTest, FontsByName)
{
    struct Case {
        const char* face;
        int size;
        int flags;
        const char* wantFace;
        int height;
        LONG weight;
        BYTE italic, underline;
    };
    const Case cases[] = {
        {"", 30, 6, "宋体", -16, FW_NORMAL, 0, 0},
        {nullptr, 30, 14, "宋体", -16, FW_NORMAL, 0, 0},
        {"Arial", 12, 6, "Arial", -12, FW_BOLD, 1, 0},
        {"Arial", 20, 8, "Arial", -20, FW_NORMAL, 0, 1},
        {"A face name far longer than the thirty-one bytes a font face may hold", 10, 0, nullptr, -10, FW_NORMAL, 0, 0},
    };
    for (const Case& c : cases) {
        CFont* font = CreateFontByName(c.face, c.size, c.flags);
        ASSERT_NE(font, nullptr);
        LOGFONTA lf{};
        font->GetLogFont(&lf);
        if (c.wantFace != nullptr) {
            EXPECT_STREQ(lf.lfFaceName, c.wantFace);
        }
        EXPECT_EQ(lf.lfHeight, c.height);
        EXPECT_EQ(lf.lfWeight, c.weight);
        EXPECT_EQ(lf.lfItalic, c.italic);
        EXPECT_EQ(lf.lfUnderline, c.underline);
        EXPECT_EQ(lf.lfCharSet, DEFAULT_CHARSET);
        delete font;
    }
}

TEST(DrawingResourcesTest, BrushColour)
{
    CBrush brush(RGB(1, 2, 3));
    SetBrushColor(&brush, RGB(10, 20, 30));
    LOGBRUSH lb{};
    brush.GetLogBrush(&lb);
    EXPECT_EQ(lb.lbColor, RGB(10, 20, 30));
    EXPECT_EQ(lb.lbStyle, static_cast<UINT>(BS_SOLID));
    CBrush none;
    SetBrushColor(&none, RGB(5, 5, 5));
    ASSERT_NE(none.m_hObject, nullptr);
    SetBrushColor(nullptr, RGB(5, 5, 5));
}

TEST(DrawingResourcesTest, MenuPalette)
{
    MenuDrawPalette& palette = GetMenuDrawPalette();
    EXPECT_EQ(&palette, &GetMenuDrawPalette());
    EXPECT_EQ(palette.faceColour, GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(palette.selectionTextColour, GetSysColor(COLOR_HIGHLIGHTTEXT));
    EXPECT_EQ(palette.itemColours[0].back, GetSysColor(COLOR_BTNFACE));
    for (int i = 1; i < MenuDrawPalette::kItemColourSets; ++i) {
        EXPECT_EQ(palette.itemColours[i].back, 0xFFFFFFu);
        EXPECT_EQ(palette.itemColours[i].text, GetSysColor(COLOR_BTNTEXT));
        ASSERT_NE(palette.itemColours[i].brush.m_hObject, nullptr);
    }
    ASSERT_NE(palette.halftoneBrush.m_hObject, nullptr);
    ASSERT_NE(palette.menuFont.m_hObject, nullptr);
    LOGFONTA normal{}, bold{}, underlined{}, down{}, up{};
    palette.menuFont.GetLogFont(&normal);
    palette.menuFontBold.GetLogFont(&bold);
    palette.menuFontUnderlined.GetLogFont(&underlined);
    palette.verticalFontDown.GetLogFont(&down);
    palette.verticalFontUp.GetLogFont(&up);
    EXPECT_EQ(bold.lfWeight, FW_BOLD);
    EXPECT_FALSE(bold.lfUnderline);
    EXPECT_TRUE(underlined.lfUnderline);
    EXPECT_STREQ(bold.lfFaceName, normal.lfFaceName);
    EXPECT_EQ(down.lfEscapement, 2700);
    EXPECT_EQ(down.lfOrientation, 900);
    EXPECT_EQ(up.lfEscapement, 900);
    EXPECT_STREQ(down.lfFaceName, "Arial");
    EXPECT_GT(palette.menuTextHeight, 2);
    EXPECT_GT(palette.verticalTextHeight, 2);
    CClientDC screen(nullptr);
    EXPECT_EQ(palette.colourDepth, screen.GetDeviceCaps(BITSPIXEL));
    LOGBRUSH halftone{};
    palette.halftoneBrush.GetLogBrush(&halftone);
    if (palette.colourDepth > 8) {
        EXPECT_EQ(halftone.lbStyle, static_cast<UINT>(BS_SOLID));
        EXPECT_EQ(halftone.lbColor, MenuDrawPalette::HalftoneColour(palette.faceColour, palette.highlightColour));
    } else {
        EXPECT_NE(halftone.lbStyle, static_cast<UINT>(BS_SOLID));
    }
    EXPECT_TRUE(MenuDrawPalette::UsesPatternHalftone(8));
    EXPECT_FALSE(MenuDrawPalette::UsesPatternHalftone(16));
    EXPECT_EQ(MenuDrawPalette::HalftoneColour(RGB(100, 0, 200), RGB(200, 255, 100)), RGB(150, 127, 150));
}

TEST(ScreenProbesTest, ResolutionAndFamily)
{
    EXPECT_EQ(IsLowResolutionWidth(800), 1);
    EXPECT_EQ(IsLowResolutionWidth(640), 1);
    EXPECT_EQ(IsLowResolutionWidth(1024), 0);
    EXPECT_EQ(IsLowResolutionScreen(), IsLowResolutionWidth(GetSystemMetrics(SM_CXSCREEN)));
    EXPECT_EQ(MatchesWindowsFamily(kWindowsNt, VER_PLATFORM_WIN32_NT, 6), 1);
    EXPECT_EQ(MatchesWindowsFamily(kWindows95, VER_PLATFORM_WIN32_NT, 6), 0);
    EXPECT_EQ(MatchesWindowsFamily(kWindows95, VER_PLATFORM_WIN32_WINDOWS, 4), 1);
    EXPECT_EQ(MatchesWindowsFamily(kWindowsWin32s, VER_PLATFORM_WIN32_WINDOWS, 4), 0);
    EXPECT_EQ(MatchesWindowsFamily(kWindowsWin32s, VER_PLATFORM_WIN32s, 3), 1);
    EXPECT_EQ(CheckWindowsFamily(kWindowsNt), 1);  // every system this runs on
    EXPECT_EQ(CheckWindowsFamily(kWindows95), 0);
}

}  // namespace
