// The move button as the title bar uses it: clicks reflected from its parent move the
// owner's position within 0 .. total - visible; the tag is set once.
#include <gtest/gtest.h>
#include <windows.h>
#include "tickdesk/shell/ToolbarMoveButton.h"

namespace {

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
    void Click() { parent.SendMessage(WM_COMMAND, MAKEWPARAM(301, BN_CLICKED), reinterpret_cast<LPARAM>(button.m_hWnd)); }
    CWnd parent;
    CToolbarMoveButton button;
};

TEST_F(ToolbarMoveButtonTest, ClicksStayWithinTheRow)
{
    Click();  // no position yet: nothing to move
    int position = 2;
    int visible = 3;
    button.SetMoveTarget(&position, &visible, 7, &parent, TRUE);
    for (int i = 0; i < 5; ++i)
        Click();
    EXPECT_EQ(position, 0);
    button.SetMoveTarget(&position, &visible, 7, &parent, FALSE);
    for (int i = 0; i < 9; ++i)
        Click();
    EXPECT_EQ(position + visible, 7);
    visible = 8;  // more fit than there are: no move at all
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
    parent.ScreenToClient(&rc);
    EXPECT_EQ(rc, CRect(20, 4, 36, 20));
    button.LoadPictures("LeftMove", "no-such-title-file.cfg");
    EXPECT_FALSE(button.HasPictures());
    button.UpdateWindow();  // painting without pictures draws nothing and does not fail
}

}  // namespace
