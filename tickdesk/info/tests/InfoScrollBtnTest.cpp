// The title bar's information strip: where its texts are drawn tick by tick, what it loads
// and what it leaves without its files, and the click's video window.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "platform/classlib/DC.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/UpdateSignature.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/info/DlgHtmlShow.h"
#include "tickdesk/info/InfoScrollBtn.h"

namespace {

// A 24-bit picture file of the size, all one colour.
std::string BmpFile(int width, int height)
{
    // Bitmap rows are padded to a multiple of 4 bytes: 160 pixels take 480 bytes and need none,
    // while 1 pixel would take 3 and be padded to 4.
    const int row = (width * 3 + 3) & ~3;
    BITMAPFILEHEADER file = {};
    BITMAPINFOHEADER info = {};
    file.bfType = 0x4D42;
    // A 24-bit picture has no palette, so the pixels start right after the two headers, at 14 + 40
    // = 54.
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + static_cast<DWORD>(row * height);
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    std::string bytes(reinterpret_cast<const char*>(&file), sizeof file);
    bytes.append(reinterpret_cast<const char*>(&info), sizeof info);
    bytes.append(static_cast<size_t>(row * height), '\x40');
    return bytes;
}

// Gives each test its own program folder, a host window and a button object without a window. A
// test calls Files before Make, because LoadSkin reads what Files wrote.
class InfoScrollBtnTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetModuleFolder(folder.Path().c_str());
        ::CreateDirectoryA((folder.Path() + "Setting").c_str(), nullptr);
        ::CreateDirectoryA((folder.Path() + "Face").c_str(), nullptr);
        ::CreateDirectoryA((folder.Path() + "Face\\3").c_str(), nullptr);
        ::CreateDirectoryA((folder.Path() + "Face\\3\\images").c_str(), nullptr);
        MarketTempFolder::WriteBytes(folder.Path() + "Face\\3\\images\\title_info.bmp", BmpFile(160, 22));
        host = ::CreateWindowA("STATIC", "host", WS_POPUP | WS_VISIBLE, 0, 0, 400, 40, nullptr, nullptr, nullptr, nullptr);
        // No bitmap is selected into this DC, so the tests judge the positions DrawTexts returns,
        // not pixels.
        memory = ::CreateCompatibleDC(nullptr);
        // The flag lives outside the fixture, so a value left by another test would change what a
        // click does here.
        HtmlShowOpenFlag() = 0;
    }
    void TearDown() override
    {
        // A test may have destroyed the button already, or never created it; otherwise it goes
        // before its parent, the host.
        if (button.GetSafeHwnd() != NULL)
            button.DestroyWindow();
        ::DeleteDC(memory);
        ::DestroyWindow(host);
        SetModuleFolder("");
    }
    // The default record names the picture, then left 6, top 4, width 148, height 14 and point
    // size 9, which gives the text area (6, 4, 154, 18).
    void Files(const std::string& info, const char* button = "[Info]\r\n1=title_info.bmp,6,4,148,14,9\r\n")
    {
        // Null only skips the write: a button file from an earlier call in the same test would
        // stay in place.
        if (button != nullptr)
            MarketTempFolder::WriteBytes(folder.Path() + "Setting\\TopTitleButton.cfg", button);
        MarketTempFolder::WriteBytes(folder.Path() + "Setting\\Info.cfg", info);
    }
    void Make()
    {
        // A failed ASSERT here leaves Make only, and the calling test goes on.
        ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 20, 20), CWnd::FromHandle(host), 1));
        button.LoadSkin("Info", "TopTitleButton.cfg");
    }
    MarketTempFolder folder;
    HWND host = nullptr;
    HDC memory = nullptr;
    CInfoScrollBtn button;
};

// Positions count from the left of the 148 pixel wide text area, so a text at 150 starts just
// outside its right edge.
TEST_F(InfoScrollBtnTest, OneTextEntersAt150AndIsFollowedTwentyPixelsBehind)
{
    Files("[Info]\r\n1=演示资讯\r\n");
    Make();
    EXPECT_TRUE(button.HasTimer());
    EXPECT_EQ(button.GetPictureSize(), CSize(160, 22));
    EXPECT_EQ(button.GetTextArea(), CRect(6, 4, 154, 18));
    EXPECT_EQ(button.GetPointSize(), 9);
    ASSERT_EQ(button.GetTexts().GetSize(), 1);
    const int areaWidth = button.GetTextArea().Width();
    auto frame = button.DrawTexts(memory, FALSE);
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_EQ(frame[0].x, 150);
    const int width = frame[0].width;
    ASSERT_GT(width, 20);
    // One pixel a tick until the end is 20 pixels left of the right edge.
    int ticks = 1;
    for (; ticks < 1000; ++ticks) {
        auto next = button.DrawTexts(memory, FALSE);
        EXPECT_EQ(next[0].x, frame[0].x - 1) << ticks;
        frame = next;
        if (frame.size() > 1)
            break;
    }
    ASSERT_EQ(frame.size(), 2u);
    // The end is now at 148 - 21 = 127. One tick ago it was at 128, exactly 20 from the edge, and
    // the follower had no room yet.
    EXPECT_EQ(frame[0].x + frame[0].width, areaWidth - 21);  // the gap was 20 one tick ago
    EXPECT_EQ(frame[1].index, 0);                           // the same text again
    // The follower enters at 127 + 20 = 147, the last pixel column of the area.
    EXPECT_EQ(frame[1].x, frame[0].x + width + 20);
    // Until the first has left: then the second becomes the first, with no jump.
    for (int guard = 0; guard < 1000 && button.GetFirstVisible() == 0 && frame[0].x >= -width; ++guard) {
        auto next = button.DrawTexts(memory, FALSE);
        ASSERT_GE(next.size(), 2u);
        EXPECT_EQ(next[1].x, frame[1].x - 1);
        frame = next;
    }
    // Read while the first text still leads the frame; the next draw drops it, and this one must
    // come back as after[0].
    const int secondX = frame[1].x;
    auto after = button.DrawTexts(memory, FALSE);
    EXPECT_EQ(after[0].x, secondX - 1) << "the second text went on without a jump";
    // The scroll position is already that of the next tick: the text was drawn at secondX - 1 and
    // the position then moved on by one.
    EXPECT_EQ(button.GetScrollPos(), secondX - 2);
    // Layout draws where scroll mode would, and moves nothing.
    const int pos = button.GetScrollPos();
    button.DrawTexts(memory, TRUE);
    EXPECT_EQ(button.GetScrollPos(), pos);
}

TEST_F(InfoScrollBtnTest, TwoTextsTakeTurnsAndEmptyOnesScrollAsGaps)
{
    Files("[Info]\r\nb=第二\r\na=\r\nc=\r\n");
    Make();
    ASSERT_EQ(button.GetTexts().GetSize(), 3);
    EXPECT_EQ(button.GetTexts()[0], "第二");  // in the order of the keys in the file
    std::vector<CInfoScrollBtn::DrawnText> frame;
    for (int i = 0; i < 400; ++i)
        frame = button.DrawTexts(memory, FALSE);
    ASSERT_GE(frame.size(), 2u);
    for (size_t i = 1; i < frame.size(); ++i) {
        // An empty text adds no width but keeps its gap: after a text ending at 50 the two empty
        // ones stand at 70 and 90, and the text returns at 110.
        EXPECT_EQ(frame[i].x, frame[i - 1].x + frame[i - 1].width + 20);
        EXPECT_EQ(frame[i].index, (frame[i - 1].index + 1) % 3);
        if (frame[i].index != 0)
            EXPECT_EQ(frame[i].width, 0);
    }
}

TEST_F(InfoScrollBtnTest, WithoutTheButtonFileNothingLoadsOrRuns)
{
    // Info.cfg is there with a text, yet no text is loaded, so the button file decides whether it
    // counts.
    Files("[Info]\r\n1=x\r\n", nullptr);
    Make();
    EXPECT_FALSE(button.HasTimer());
    EXPECT_EQ(button.GetPictureSize(), CSize(0, 0));
    EXPECT_EQ(button.GetTexts().GetSize(), 0);
    // A short record or a missing picture: no picture; a timer message then draws nothing.
    button.DestroyWindow();
    // This record stops before the point size; the next one is complete but names a picture that
    // is not on disk.
    Files("[Info]\r\n1=x\r\n", "[Info]\r\n1=title_info.bmp,6,4,148\r\n");
    Make();
    EXPECT_FALSE(button.HasTimer());
    button.DestroyWindow();
    Files("[Info]\r\n1=x\r\n", "[Info]\r\n1=nothere.bmp,6,4,148,14,9\r\n");
    Make();
    EXPECT_EQ(button.GetPictureSize(), CSize(0, 0));
    const int pos = button.GetScrollPos();
    // SendMessage returns after the handler has run, so the position can be compared at once.
    button.SendMessage(WM_TIMER, 0, 0);
    EXPECT_EQ(button.GetScrollPos(), pos);
    // The timer goes with the window.
    const HWND window = button.GetSafeHwnd();
    button.DestroyWindow();
    EXPECT_FALSE(button.HasTimer());
    EXPECT_FALSE(::KillTimer(window, 0));
}

TEST_F(InfoScrollBtnTest, LayoutCentresThePictureAndMovesTheWindowThere)
{
    Files("[Info]\r\n1=甲\r\n");
    Make();
    CDC dc;
    // The DC is borrowed from the host. It is detached before ReleaseDC so that the CDC destructor
    // does not delete it.
    dc.Attach(::GetDC(host));
    // Across, the 160 wide picture is centred from the rectangle's own left: 100 + 200 / 2 - 160 /
    // 2 = 120.
    button.DrawScroller(&dc, CRect(100, 5, 300, 35), TRUE);
    ::ReleaseDC(host, dc.Detach());
    CRect window;
    // The rectangle comes in screen coordinates; its two corners are converted one at a time,
    // since ScreenToClient takes a single point.
    button.GetWindowRect(&window);
    ::ScreenToClient(host, reinterpret_cast<POINT*>(&window.left));
    ::ScreenToClient(host, reinterpret_cast<POINT*>(&window.right));
    // Vertical halves measured from 0: 30 / 2 - 22 / 2 = 4, not 5 + 4.
    EXPECT_EQ(window, CRect(120, 4, 280, 26));
}

TEST_F(InfoScrollBtnTest, TheVideoAddressCarriesTheUsersDigestOnly)
{
    const CString address = CInfoScrollBtn::VideoAddress("https://video.example/", "zhang");
    // The digest is computed with Md5HexDigest here too, so this checks where it is placed in the
    // address, not the digest itself.
    EXPECT_EQ(std::string(address), "https://video.example/Video/ruanjian.html?usr=" + std::string(Md5HexDigest("zhang")));
    EXPECT_EQ(address.Find("psd="), -1);
    EXPECT_TRUE(CInfoScrollBtn::VideoAddress("", "zhang").IsEmpty());
    EXPECT_TRUE(CInfoScrollBtn::VideoAddress("file:///c:/x", "zhang").IsEmpty());
    EXPECT_TRUE(CInfoScrollBtn::VideoAddress("http://v", "").IsEmpty());
    // While the video window is open a click does nothing.
    Files("[Info]\r\n1=甲\r\n");
    Make();
    // Setting the flag by hand stands for an open video window, so none has to be created.
    HtmlShowOpenFlag() = 1;
    button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(::FindWindowA(nullptr, "视频展示"), nullptr);
    HtmlShowOpenFlag() = 0;
}

TEST_F(InfoScrollBtnTest, RandomFilesNeverTrap)
{
    std::mt19937 random(206);
    const std::string base = "[Info]\r\n1=title_info.bmp,6,4,148,14,9\r\n";
    for (int round = 0; round < 300; ++round) {
        std::string button_file = base, info = "[Info]\r\n1=甲乙丙\r\n2=\r\n3=丁\r\n";
        for (std::string* s : {&button_file, &info})
            for (char& c : *s)
                if (random() % 12 == 0)
                    c = static_cast<char>(random());
        // The button text passes as a C string, so a random zero byte cuts it short there, while
        // the info text keeps its full length.
        Files(info, button_file.c_str());
        // Each round loads into a new object, so no texts or position carry over from the last
        // damaged files.
        CInfoScrollBtn fresh;
        ASSERT_TRUE(fresh.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 20, 20), CWnd::FromHandle(host), 1));
        fresh.LoadSkin("Info", "TopTitleButton.cfg");
        for (int tick = 0; tick < 50; ++tick)
            fresh.DrawTexts(memory, FALSE);
        EXPECT_GE(fresh.GetVisibleCount(), 0);
        // Even empty texts stand 20 pixels apart, which bounds the count: 148 / 20 + 2 = 9 for the
        // undamaged area. The 1 covers a damaged record whose width is negative.
        EXPECT_LE(fresh.GetVisibleCount(), std::max(1, fresh.GetTextArea().Width() / 20 + 2));
        fresh.DestroyWindow();
    }
}

}  // namespace
