// The move button as the title bar uses it: clicks reflected from its parent move the
// owner's position within 0 .. total - visible; the tag is set once.
#include <gtest/gtest.h>
#include <windows.h>
#include <fstream>
#include <string>
#include "shared/market/ProgramFolders.h"
#include "tickdesk/shell/ToolbarMoveButton.h"

namespace {

// Puts a real button on a parent window that stays hidden and checks it from outside, through the
// position it moves, its rectangle, its tag and whether it has pictures. A click is a command
// message sent to the parent, which reflects it to the button; the button then changes the
// caller's own variable through the pointers it was given. The picture test builds a small program
// folder under the temp path, and adds the files step by step to see when loading succeeds.
class ToolbarMoveButtonTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "move owner", WS_POPUP, 0, 0, 200, 40, NULL, NULL));
        ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 10, 10), &parent, 301));
    }
    void TearDown() override
    {
        button.DestroyWindow();
        parent.DestroyWindow();
    }
    // Sent, not posted, so the move is done when this returns. The 301 must match the id given to
    // Create.
    void Click() { parent.SendMessage(WM_COMMAND, MAKEWPARAM(301, BN_CLICKED), reinterpret_cast<LPARAM>(button.m_hWnd)); }
    CWnd parent;
    CToolbarMoveButton button;
};

TEST_F(ToolbarMoveButtonTest, ClicksStayWithinTheRow)
{
    Click();  // no position yet: nothing to move
    int position = 2;
    int visible = 3;
    // The button keeps the two addresses, so both locals must outlive the clicks, and a later
    // change to visible counts without another call.
    button.SetMoveTarget(&position, &visible, 7, &parent, TRUE);
    for (int i = 0; i < 5; ++i)
        Click();
    EXPECT_EQ(position, 0);
    button.SetMoveTarget(&position, &visible, 7, &parent, FALSE);
    // The upper end is 7 - 3 = 4; the surplus clicks press against it.
    for (int i = 0; i < 9; ++i)
        Click();
    EXPECT_EQ(position + visible, 7);
    visible = 8;  // more fit than there are: no move at all
    // The limit is now 7 - 8 = -1, so clamping to it alone would leave position at -1.
    position = 0;
    Click();
    EXPECT_EQ(position, 0);
}

TEST_F(ToolbarMoveButtonTest, TagOnceRectAndMissingPictures)
{
    button.SetTag(5);
    button.SetTag(9);
    EXPECT_EQ(button.GetTag(), 5);
    button.SetButtonRect(CRect(20, 4, 36, 20));
    CRect rc;
    button.GetWindowRect(&rc);
    // GetWindowRect answers in screen coordinates, while the rectangle was set in the parent's.
    parent.ScreenToClient(&rc);
    EXPECT_EQ(rc, CRect(20, 4, 36, 20));
    button.LoadPictures("LeftMove", "no-such-title-file.cfg");
    EXPECT_FALSE(button.HasPictures());
    button.UpdateWindow();  // painting without pictures draws nothing and does not fail
}

// A 2 x 1 bitmap file of one colour.
void WriteBitmap(const std::string& path, COLORREF colour)
{
    const unsigned char pixel[4] = {GetBValue(colour), GetGValue(colour), GetRValue(colour), 0};
    BITMAPFILEHEADER file = {0x4D42, sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + 8, 0, 0,
                             sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)};
    BITMAPINFOHEADER info = {sizeof info, 2, 1, 1, 24, BI_RGB, 8, 2835, 2835, 0, 0};
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof file);
    out.write(reinterpret_cast<const char*>(&info), sizeof info);
    // Two pixels take 6 bytes, and bitmap rows are padded to a multiple of four, hence the 8 in
    // both headers.
    const unsigned char row[8] = {pixel[0], pixel[1], pixel[2], pixel[0], pixel[1], pixel[2], 0, 0};
    out.write(reinterpret_cast<const char*>(row), sizeof row);
}

TEST_F(ToolbarMoveButtonTest, PicturesFromTheFirstKeyOfTheSection)
{
    char base[MAX_PATH] = "";
    ::GetTempPathA(MAX_PATH, base);
    const std::string folder = std::string(base) + "movebutton" + std::to_string(::GetCurrentProcessId()) + "\\";
    // CreateDirectory makes one level at a time, so each parent comes before its children.
    for (const char* sub : {"", "Setting", "Face", "Face\\3", "Face\\3\\images"})
        ::CreateDirectoryA((folder + sub).c_str(), nullptr);
    SetModuleFolder(folder.c_str());
    const std::string images = folder + "Face\\3\\images\\";
    ::DeleteFileA((images + "left.bmp.bmp").c_str());  // left by an earlier run
    const std::string cfg = folder + "Setting\\TopTitleButton.cfg";
    ::WritePrivateProfileStringA("LeftMove", "first", "left.bmp,3,4", cfg.c_str());
    ::WritePrivateProfileStringA("LeftMove", "second", "other.bmp", cfg.c_str());
    WriteBitmap(folder + "Face\\3\\images\\left.bmp", RGB(0, 0, 255));
    button.LoadPictures("LeftMove", "TopTitleButton.cfg");
    EXPECT_FALSE(button.HasPictures());  // the hover form is missing
    WriteBitmap(folder + "Face\\3\\images\\left.bmp.bmp", RGB(255, 0, 0));
    // Both files exist by now, so only the absent section can keep the pictures away.
    button.LoadPictures("RightMove", "TopTitleButton.cfg");  // no such section
    EXPECT_FALSE(button.HasPictures());
    button.LoadPictures("LeftMove", "TopTitleButton.cfg");
    EXPECT_TRUE(button.HasPictures());
    ::DeleteFileA((images + "left.bmp").c_str());
    ::DeleteFileA((images + "left.bmp.bmp").c_str());
    SetModuleFolder("");
}

}  // namespace
