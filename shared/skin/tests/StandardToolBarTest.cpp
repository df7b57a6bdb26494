// The command tool bar under the virtual display: clicks reach the main window, prompts are cut
// at the line break and at 79 bytes, customisation saves and restores the arrangement.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <cstring>
#include <vector>
#include "platform/classlib/MsgMap.h"
#include "platform/classlib/WinApp.h"
#include "shared/skin/StandardToolBarCtrl.h"

namespace {

constexpr UINT kStrip = 28601;  // 16 x 16 images

class CommandSink : public CWnd {
public:
    std::vector<WPARAM> commands;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND)
            commands.push_back(wParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A separator behind every button, so there is room between buttons.
class SpacedToolBar : public CStandardToolBarCtrl {
public:
    BOOL OnButtonAdded(UINT, int, TBBUTTON* separator) override { return AddButtons(1, separator); }
};

struct Fixture {
    CWinApp app{"ToolBarTest"};
    CommandSink main;
    CommandSink parent;
    SpacedToolBar bar;

    Fixture()
    {
        main.CreateEx(0, nullptr, "main", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr);
        parent.CreateEx(0, nullptr, "parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 100, nullptr, nullptr);
        app.m_pMainWnd = &main;
        for (UINT id : {41001u, 41002u, 41003u, 41004u})
            bar.CommandIds().Add(id);
        bar.CreateAndLoad(WS_CHILD | WS_VISIBLE | CCS_ADJUSTABLE | TBSTYLE_TOOLTIPS, CRect(0, 0, 400, 30), &parent,
                          77, kStrip, 16, 16, 24, 22);
    }
    ~Fixture()
    {
        app.m_pMainWnd = nullptr;
        bar.DestroyWindow();
        parent.DestroyWindow();
        main.DestroyWindow();
    }
    void Click(CPoint p)
    {
        bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
        bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    }
    CRect ItemRect(int index)
    {
        CRect r;
        bar.GetItemRect(index, &r);
        return r;
    }
};

TEST(StandardToolBar, ClickSendsTheButtonsCommandToTheMainWindow)
{
    Fixture f;
    ASSERT_TRUE(f.bar.GetSafeHwnd());
    ASSERT_EQ(f.bar.GetButtonCount(), 8) << "four buttons, each followed by its separator";
    const CRect third = f.ItemRect(4);
    EXPECT_EQ(f.bar.HitTest(third.CenterPoint().x, third.CenterPoint().y), 41003);
    f.Click(third.CenterPoint());
    ASSERT_EQ(f.main.commands.size(), 1u);
    EXPECT_EQ(f.main.commands[0], 41003u);

    const CRect gap = f.ItemRect(3);
    ASSERT_GT(gap.Width(), 0);
    f.Click(gap.CenterPoint());
    f.Click(CPoint(395, 10));
    EXPECT_EQ(f.main.commands.size(), 1u) << "a separator or the empty end sends nothing";
    EXPECT_EQ(f.bar.HitTest(395, 10), -1);
}

TEST(StandardToolBar, PromptTable)
{
    Fixture f;  // the string resources load through the app's resource module
    EXPECT_STREQ(CStandardToolBarCtrl::GetCommandPrompt(41004), "");
    EXPECT_STREQ(CStandardToolBarCtrl::GetCommandPrompt(41002), "a");
    EXPECT_STREQ(CStandardToolBarCtrl::GetCommandPrompt(41001), "打开");
    const CString longPrompt = CStandardToolBarCtrl::GetCommandPrompt(41003);
    EXPECT_EQ(longPrompt.GetLength(), 78) << "the pair at bytes 78 and 79 stays whole";
    EXPECT_STREQ(longPrompt, CString('x', 78));

    NMTTDISPINFOA tip = {};
    EXPECT_TRUE(f.bar.GetTipText(41001, &tip));
    EXPECT_STREQ(tip.lpszText, "打开");
    NMTTDISPINFOW wide = {};
    f.bar.GetTipTextW(41001, &wide);
    EXPECT_EQ(wide.szText[0], 0);
}

LRESULT Notify(Fixture& f, NMTOOLBARA& info, UINT code)
{
    info.hdr.hwndFrom = f.bar.GetSafeHwnd();
    info.hdr.idFrom = 77;
    info.hdr.code = code;
    return f.parent.SendMessage(WM_NOTIFY, 77, reinterpret_cast<LPARAM>(&info));
}

TEST(StandardToolBar, ButtonInfoIsCutToTheRequestsBuffer)
{
    Fixture f;
    struct Case { int item; int size; LRESULT answer; const char* text; int command; };
    const Case cases[] = {
        {0, 64, TRUE, "打开\n打开文件", 41001},
        {0, 4, TRUE, "打", 41001},    // three bytes fit, the second character would split
        {0, 5, TRUE, "打开", 41001},
        {0, 6, TRUE, "打开\n", 41001},
        {2, 80, TRUE, nullptr, 41003},
        {3, 16, TRUE, "", 41004},
        {4, 16, FALSE, "unchanged", 0},
    };
    for (const Case& c : cases) {
        char buffer[128] = "unchanged";
        NMTOOLBARA info = {};
        info.iItem = c.item;
        info.pszText = buffer;
        info.cchText = c.size;
        EXPECT_EQ(Notify(f, info, TBN_GETBUTTONINFOA), c.answer) << c.item;
        if (c.text)
            EXPECT_STREQ(buffer, c.text) << c.item << " " << c.size;
        else
            EXPECT_EQ(std::strlen(buffer), 78u) << "79 bytes would split the pair at 78 and 79";
        EXPECT_EQ(info.tbButton.idCommand, c.command);
    }
}

TEST(StandardToolBar, ResetRestoresTheArrangementSavedAtTheBegin)
{
    ::RegDeleteKeyA(HKEY_CURRENT_USER, CStandardToolBarCtrl::kStateKey);
    Fixture f;
    NMTOOLBARA info = {};
    Notify(f, info, TBN_BEGINADJUST);
    HKEY key;
    ASSERT_EQ(::RegOpenKeyExA(HKEY_CURRENT_USER, CStandardToolBarCtrl::kStateKey, 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(::RegQueryValueExA(key, "Standard Tool Bar", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    ::RegCloseKey(key);

    f.bar.DeleteButton(0);
    f.bar.DeleteButton(0);
    ASSERT_EQ(f.bar.GetButtonCount(), 6);
    TBBUTTON moved = {};
    f.bar.GetButton(0, &moved);
    ASSERT_EQ(moved.idCommand, 41002);
    EXPECT_EQ(Notify(f, info, TBN_QUERYDELETE), TRUE);
    EXPECT_EQ(Notify(f, info, TBN_RESET), TRUE);
    std::vector<int> commands;
    for (int i = 0; i < f.bar.GetButtonCount(); ++i) {
        TBBUTTON button = {};
        f.bar.GetButton(i, &button);
        if (!(button.fsStyle & BTNS_SEP))
            commands.push_back(button.idCommand);
    }
    EXPECT_EQ(commands, (std::vector<int>{41001, 41002, 41003, 41004}));
    ::RegDeleteKeyA(HKEY_CURRENT_USER, CStandardToolBarCtrl::kStateKey);
}

} // namespace
