// The screen capture dialog under the virtual display: its layout, Escape and right click,
// the selection drawn with the mouse, the cut at the screen's edges, the title bands, the
// clipboard, and the ".bmp" file read back by the system and by our reader.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "platform/classlib/Bitmap.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "shared/skin/CatchScreenDlg.h"
#include "shared/skin/SkinPictures.h"

namespace {

// Replaces the two steps of a save that would wait for a user and counts how often each is
// reached, so a test can tell a cancelled save from a finished one.
class TestCatchDlg : public CCatchScreenDlg {
public:
    CString savePath;  // empty: the user cancels the save dialog
    int notices = 0;
    int asked = 0;

protected:
    BOOL ChooseSavePath(CString& path) override
    {
        ++asked;
        path = savePath;
        // FALSE stands for a cancelled dialog, so a test that leaves savePath unset takes the
        // cancel path.
        return !savePath.IsEmpty();
    }
    void ShowSavedNotice() override { ++notices; }
};

// Opens the dialog modeless and closes it again at scope end. The window check is needed because
// saving or Escape may already have destroyed it.
struct OpenDialog {
    TestCatchDlg dlg;
    OpenDialog() { EXPECT_TRUE(dlg.Create(kCatchScreenDialog, nullptr)); }
    ~OpenDialog()
    {
        if (::IsWindow(dlg.m_hWnd))
            dlg.DestroyWindow();
    }
    // IsWindowVisible also looks at the parents, so this is false for every control once the
    // dialog itself is hidden.
    bool Shown(int id) const { return ::IsWindowVisible(::GetDlgItem(dlg.m_hWnd, id)) != FALSE; }
    std::string HelpText() const
    {
        char text[512] = "";
        ::GetDlgItemTextA(dlg.m_hWnd, kCatchHelpEdit, text, sizeof(text));
        return text;
    }
    // Sent straight to the dialog, so the handler has finished when this returns. Moves carry no
    // button flag, hence a drag has to be remembered from the button-down message.
    void Mouse(UINT message, int x, int y) { dlg.SendMessage(message, message == WM_MOUSEMOVE ? 0 : MK_LBUTTON, MAKELPARAM(x, y)); }
};

// 32-bit top-down pixels of a bitmap.
std::vector<DWORD> PixelsOf(HBITMAP hBitmap, int& width, int& height)
{
    BITMAP info{};
    ::GetObjectA(hBitmap, sizeof(info), &info);
    width = info.bmWidth;
    height = info.bmHeight;
    // The negative height asks for the top row first, so pixel (x, y) lies at y * width + x. Rows
    // of 32-bit pixels need no padding.
    BITMAPINFOHEADER header{40, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<DWORD> pixels(static_cast<size_t>(width) * height);
    HDC hDC = ::GetDC(NULL);
    ::GetDIBits(hDC, hBitmap, 0, static_cast<UINT>(height), pixels.data(), reinterpret_cast<BITMAPINFO*>(&header),
                DIB_RGB_COLORS);
    ::ReleaseDC(NULL, hDC);
    // The top byte carries no colour and may differ between bitmaps, so it is cleared before
    // pixels are compared.
    for (DWORD& p : pixels)
        p &= 0xFFFFFF;
    return pixels;
}

HBITMAP ClipboardBitmap()
{
    if (!::OpenClipboard(NULL))
        return NULL;
    // The clipboard owns the handle it returns, so it is copied while the clipboard is still open.
    // The caller deletes the copy.
    HBITMAP copy = static_cast<HBITMAP>(::CopyImage(::GetClipboardData(CF_BITMAP), IMAGE_BITMAP, 0, 0, 0));
    ::CloseClipboard();
    return copy;
}

// Puts a known content in place, so a test can see whether a save replaced the file or left it
// alone.
void WriteOld(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fputs("old", f);
    std::fclose(f);
}

// Removes any earlier bitmap, which could otherwise pass for the result of the save under test.
void ClearClipboard()
{
    if (::OpenClipboard(NULL)) {
        ::EmptyClipboard();
        ::CloseClipboard();
    }
}

TEST(CatchScreenDlg, CoversTheScreenWithTheHelpWindowInTheCorner)
{
    OpenDialog open;
    CRect rect;
    open.dlg.GetWindowRect(&rect);
    EXPECT_EQ(rect, CRect(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)));
    EXPECT_TRUE(::GetWindowLongA(open.dlg.m_hWnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
    CRect help;
    ::GetWindowRect(::GetDlgItem(open.dlg.m_hWnd, kCatchHelpEdit), &help);
    EXPECT_EQ(help.TopLeft(), CPoint(10, 10));
    EXPECT_NE(open.HelpText().find("按ESC键退出"), std::string::npos);
    // These controls belong to a selection and stay hidden until one is confirmed by a double
    // click.
    for (int id : {kCatchTitleEdit, kCatchSourceEdit, kCatchPrompt, kCatchSaveButton})
        EXPECT_FALSE(open.Shown(id)) << id;
    int w = 0, h = 0;
    PixelsOf(open.dlg.GetScreenPicture(), w, h);
    EXPECT_EQ(w, open.dlg.GetScreenSize().cx);
    // The 50 extra rows are two bands of 25 pixels, the smallest height that BandHeight gives.
    EXPECT_EQ(h, open.dlg.GetScreenSize().cy + 50) << "the screen and two empty bands";
}

TEST(CatchScreenDlg, DrawingASelectionThenEscapeAndRightClick)
{
    OpenDialog open;
    open.Mouse(WM_LBUTTONDOWN, 100, 100);
    open.Mouse(WM_MOUSEMOVE, 300, 220);
    EXPECT_TRUE(open.dlg.HasSelection());
    // The drag starts at (100, 100), which becomes the outer corner; the selection proper begins
    // one pixel further in, at 101. Right and bottom are the end point itself.
    EXPECT_EQ(open.dlg.GetSelection(), CRect(101, 101, 300, 220));
    EXPECT_FALSE(open.Shown(kCatchHelpEdit)) << "hidden while the button is down";
    open.Mouse(WM_LBUTTONUP, 300, 220);
    EXPECT_TRUE(open.Shown(kCatchHelpEdit));
    EXPECT_NE(open.HelpText().find("点击鼠标右键重新选择"), std::string::npos);

    // A double click inside shows the fields around the selection.
    open.Mouse(WM_LBUTTONDBLCLK, 200, 160);
    EXPECT_TRUE(open.Shown(kCatchTitleEdit));
    EXPECT_TRUE(open.Shown(kCatchSaveButton));
    CRect title;
    ::GetWindowRect(::GetDlgItem(open.dlg.m_hWnd, kCatchTitleEdit), &title);
    // The outer corner is (100, 100), and 100 - 10 gives the top of 90.
    EXPECT_EQ(title.TopLeft(), CPoint(100, 90)) << "10 pixels above the outer top, at the outer left";

    // A right click removes the selection and the fields.
    open.Mouse(WM_RBUTTONDOWN, 5, 5);
    EXPECT_FALSE(open.dlg.HasSelection());
    EXPECT_FALSE(open.Shown(kCatchTitleEdit));
    EXPECT_FALSE(open.Shown(kCatchSourceEdit));

    // Escape with a selection clears it and stays; the second closes.
    open.dlg.SetSelection(CRect(10, 10, 50, 50));
    // IDCANCEL is the command a dialog receives for Escape.
    open.dlg.SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(open.dlg.HasSelection());
    EXPECT_TRUE(open.dlg.IsWindowVisible());
    open.dlg.SendMessage(WM_COMMAND, IDCANCEL, 0);
    // Accepts a destroyed window as well as a hidden one, since either counts as closed.
    EXPECT_FALSE(::IsWindow(open.dlg.m_hWnd) && open.dlg.IsWindowVisible());
}

TEST(CatchScreenDlg, TitleBands)
{
    // The results fit 25 pixels times one plus the whole quotient of length by width. 45 over 40
    // gives 1 and thus 50; 80 over 40 is exactly 2 and gives 75; length 0 still gets one row of
    // 25.
    struct Case { int length, width, band; };
    for (const Case c : {Case{10, 400, 25}, Case{45, 40, 50}, Case{0, 1, 25}, Case{80, 40, 75}})
        EXPECT_EQ(CCatchScreenDlg::BandHeight(c.length, c.width), c.band) << c.length << " over " << c.width;

    // Expected heights are title band, picture and source band. The second title has 45 characters
    // over a 40-pixel selection, hence 50 + 50 + 25. The third rectangle runs past the lower right
    // corner of the screen and is cut to 50 x 30.
    struct Save { const char* title; CRect rect; int width, height; };
    const int sw = ::GetSystemMetrics(SM_CXSCREEN), sh = ::GetSystemMetrics(SM_CYSCREEN);
    for (const Save s : {Save{"0123456789", CRect(10, 10, 410, 110), 400, 25 + 100 + 25},
                         Save{"012345678901234567890123456789012345678901234", CRect(10, 10, 50, 60), 40, 50 + 50 + 25},
                         Save{"", CRect(sw - 50, sh - 30, sw + 100, sh + 100), 50, 25 + 30 + 25}}) {
        // Needed in each pass, or the bitmap of the previous pass would satisfy the clipboard
        // check.
        ClearClipboard();
        OpenDialog open;
        open.dlg.SetSelection(s.rect);
        ::SetDlgItemTextA(open.dlg.m_hWnd, kCatchTitleEdit, s.title);
        open.dlg.SendMessage(WM_COMMAND, MAKEWPARAM(kCatchSaveButton, BN_CLICKED),
                             reinterpret_cast<LPARAM>(::GetDlgItem(open.dlg.m_hWnd, kCatchSaveButton)));
        EXPECT_EQ(open.dlg.asked, 1);
        EXPECT_EQ(open.dlg.notices, 0) << "the save was cancelled";
        EXPECT_FALSE(open.dlg.IsWindowVisible()) << "and the dialog closed anyway";
        HBITMAP clip = ClipboardBitmap();
        // The clipboard is filled even though no file was chosen.
        ASSERT_NE(clip, (HBITMAP)NULL) << "the annotated picture is on the clipboard";
        int w = 0, h = 0;
        const auto pixels = PixelsOf(clip, w, h);
        EXPECT_EQ(w, s.width) << s.title;
        EXPECT_EQ(h, s.height) << s.title;
        // The last pixel of the last row lies in the lower band, at index (h - 1) * w + w - 1.
        EXPECT_EQ(pixels[static_cast<size_t>(h - 1) * w + w - 1], 0xFFFFFFu) << "the source band is white";
        ::DeleteObject(clip);
    }
    OpenDialog open;
    // Only x from -50 to 0 was asked for, and the cut at the left edge leaves a width of 0. The
    // next rectangle is empty from the start. Both answer NULL instead of a bitmap of no size.
    EXPECT_EQ(open.dlg.CaptureRect(CRect(-50, 10, 0, 40), TRUE), (HBITMAP)NULL) << "nothing left after the cut";
    EXPECT_EQ(open.dlg.CaptureRect(CRect(10, 10, 10, 40), TRUE), (HBITMAP)NULL);
}

TEST(CatchScreenDlg, TheSavedFileReadsBackWithTheSamePixels)
{
    MarketTempFolder folder;
    const std::string path = folder.Path() + "shot.bmp";
    // The target already exists, so this save also has to replace a file.
    WriteOld(path);
    ClearClipboard();
    OpenDialog open;
    open.dlg.savePath = path.c_str();
    open.dlg.SetSelection(CRect(20, 30, 83, 71));  // 63 wide: rows need padding
    ::SetDlgItemTextA(open.dlg.m_hWnd, kCatchTitleEdit, "上证指数");
    ::SetDlgItemTextA(open.dlg.m_hWnd, kCatchSourceEdit, "来源: 本机");
    open.dlg.SendMessage(WM_COMMAND, MAKEWPARAM(kCatchSaveButton, BN_CLICKED), 0);
    EXPECT_EQ(open.dlg.notices, 1);
    // The clipboard copy is the reference: the file has to hold the same annotated picture, bands
    // included.
    HBITMAP clip = ClipboardBitmap();
    ASSERT_NE(clip, (HBITMAP)NULL);
    int w = 0, h = 0;
    const auto expected = PixelsOf(clip, w, h);
    ::DeleteObject(clip);

    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    // 64 KB is ample for this picture at 24 bits, with rows of 192 bytes. The vector is then cut
    // to the bytes really read, so its size can stand for the file's size.
    std::vector<BYTE> bytes(1 << 16);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    std::fclose(f);
    ASSERT_GE(bytes.size(), 54u);
    BITMAPFILEHEADER file;
    BITMAPINFOHEADER info;
    std::memcpy(&file, bytes.data(), 14);
    std::memcpy(&info, bytes.data() + 14, 40);
    EXPECT_EQ(file.bfType, 0x4D42);
    EXPECT_EQ(file.bfSize, bytes.size());
    HDC hScreen = ::GetDC(NULL);
    const int depth = ::GetDeviceCaps(hScreen, BITSPIXEL) * ::GetDeviceCaps(hScreen, PLANES);
    ::ReleaseDC(NULL, hScreen);
    // On a screen of 8 bits or fewer the file may have another depth and a palette, so these
    // checks apply only above that.
    if (depth > 8) {
        EXPECT_EQ(info.biBitCount, 24);
        EXPECT_EQ(file.bfOffBits, 54u) << "no palette";
        // 63 pixels take 189 bytes, rounded up to 192 as BMP rows end on a multiple of 4.
        EXPECT_EQ(bytes.size(), 54u + static_cast<size_t>((63 * 3 + 3) / 4 * 4) * h);
    }
    EXPECT_EQ(info.biWidth, 63);
    EXPECT_EQ(info.biHeight, h);

    // Read back by two independent readers, the system and LoadBitmapFile, so an error shared by
    // our writer and our reader would still show.
    HBITMAP system = static_cast<HBITMAP>(::LoadImageA(NULL, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    ASSERT_NE(system, (HBITMAP)NULL);
    int sw = 0, sh = 0;
    EXPECT_EQ(PixelsOf(system, sw, sh), expected);
    ::DeleteObject(system);
    CBitmap ours;
    ASSERT_TRUE(LoadBitmapFile(&ours, path.c_str(), nullptr));
    EXPECT_EQ(PixelsOf(static_cast<HBITMAP>(ours.GetSafeHandle()), sw, sh), expected);
    // The save writes to a ".part" name beside the target, which must be gone after success.
    EXPECT_EQ(::GetFileAttributesA((path + ".part").c_str()), INVALID_FILE_ATTRIBUTES) << "nothing left aside";
}

TEST(CatchScreenDlg, FileSizesAreComputedWithoutOverflow)
{
    // The sum is headers (54), palette (4 bytes per colour) and padded rows. At 1 bit that is 2
    // colours, 8 bytes, and one row of 4. At 4 bits it is 64 bytes of palette, and 3 pixels need
    // 12 bits, so 4 bytes in each of 2 rows. 24 bits has no palette.
    struct Case { int width, height, bits; uint64_t bytes; };
    for (const Case c : {Case{63, 41, 24, 54 + 192ull * 41}, Case{1, 1, 1, 54 + 8 + 4}, Case{3, 2, 4, 54 + 64 + 8},
                         Case{5, 1, 8, 54 + 1024 + 8},
                         Case{70000, 70000, 24, 54 + 210000ull * 70000}})  // past 4 GB: refused by the save
        EXPECT_EQ(CCatchScreenDlg::BitmapFileBytes(c.width, c.height, c.bits), c.bytes) << c.width;
    // The product has to be formed in 64 bits, because the size field of a BMP file holds only 32.
    EXPECT_GT(CCatchScreenDlg::BitmapFileBytes(70000, 70000, 24), 0xFFFFFFFFull);
}

TEST(CatchScreenDlg, AFailedSaveKeepsTheOldFile)
{
    MarketTempFolder folder;
    const std::string path = folder.Path() + "kept.bmp";
    WriteOld(path);
    HDC hDC = ::GetDC(NULL);
    HBITMAP bitmap = ::CreateCompatibleBitmap(hDC, 10, 10);
    ::ReleaseDC(NULL, hDC);
    // The aside file cannot be made: a folder holds its name.
    ASSERT_TRUE(::CreateDirectoryA((path + ".part").c_str(), NULL));
    // The save has to fail before it touches the target, which the read below confirms.
    EXPECT_FALSE(CCatchScreenDlg::SaveBitmapFile(bitmap, path.c_str()));
    FILE* f = std::fopen(path.c_str(), "rb");
    char text[8] = "";
    std::fgets(text, sizeof(text), f);
    std::fclose(f);
    EXPECT_EQ(std::string(text), "old");
    ::RemoveDirectoryA((path + ".part").c_str());
    // A target folder that doesn't exist is refused as well.
    EXPECT_FALSE(CCatchScreenDlg::SaveBitmapFile(bitmap, (folder.Path() + "missing\\x.bmp").c_str()));
    // With the blocking folder removed the same call succeeds, so the first failure came from the
    // ".part" name and not from the bitmap.
    EXPECT_TRUE(CCatchScreenDlg::SaveBitmapFile(bitmap, path.c_str()));
    ::DeleteObject(bitmap);
}

}  // namespace
