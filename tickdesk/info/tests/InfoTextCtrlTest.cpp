// The information text view under the display: plain text only, its automatic scrolling,
// colours, margins, clipboard and context menu.
#include <gtest/gtest.h>
#include <windows.h>
#include <richedit.h>
#include <string>
#include "chartlib/settings/DisplayItems.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/MDIFrameWnd.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/info/InfoTextCtrl.h"

namespace {

// A page frame made without the program's start-up.
class PlainFrame : public CZqChildFrame {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CREATE)
            return DefWindowProc(message, wParam, lParam);
        return CZqChildFrame::WindowProc(message, wParam, lParam);
    }
};

class InfoTextCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetModuleFolder(folder.Path().c_str());
        app = new CWinApp("infotext");
        free(const_cast<char*>(app->m_pszProfileName));
        app->m_pszProfileName = _strdup(folder.File("Peltomark.ini").c_str());
        static const bool loaded = GetPublicData()->LoadDefaults() >= 0;
        ASSERT_TRUE(loaded);
        main = new CMDIFrameWnd;
        ASSERT_TRUE(main->Create(NULL, "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 500, 400)));
        frame = new PlainFrame;
        ASSERT_TRUE(frame->Create(NULL, "page", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 480, 360), main));
        frame->m_nPageType = 28491;
        text = MakeText();
    }
    void TearDown() override
    {
        if (main->IsWindow())
            main->DestroyWindow();
        delete app;
        SetModuleFolder("");
    }
    CInfoTextCtrl* MakeText()
    {
        auto* made = new CInfoTextCtrl;  // deletes itself with its window
        if (!made->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), frame, kInfoTextControlId))
            return nullptr;
        return made;
    }
    static std::string Lines(int n)
    {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += "第" + std::to_string(i) + "行\r\n";
        return s;
    }
    int FirstLine() const { return static_cast<int>(text->SendMessage(EM_GETFIRSTVISIBLELINE, 0, 0)); }

    MarketTempFolder folder;
    CWinApp* app = nullptr;
    CMDIFrameWnd* main = nullptr;
    PlainFrame* frame = nullptr;
    CInfoTextCtrl* text = nullptr;
};

TEST_F(InfoTextCtrlTest, TextsAreShownAsTheirCharacters)
{
    ASSERT_NE(text, nullptr);
    text->SetText("{\\rtf1 x}");
    EXPECT_STREQ(text->GetText(), "{\\rtf1 x}");
    EXPECT_NE(text->GetStyle() & ES_READONLY, 0u);
    EXPECT_EQ(static_cast<DWORD>(::GetWindowLongPtrA(text->GetSafeHwnd(), GWL_EXSTYLE)), static_cast<DWORD>(WS_EX_CLIENTEDGE));
    // The formatting rectangle follows the size.
    text->MoveWindow(0, 0, 260, 150);
    CRect format;
    text->SendMessage(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    CRect client;
    text->GetClientRect(&client);
    EXPECT_EQ(format.left, 10);
    EXPECT_EQ(format.top, 5);
}

TEST_F(InfoTextCtrlTest, PageStepsAndIntervals)
{
    EXPECT_EQ(InfoPageStep(300, {150, 50}), 300 / 20 + 1);
    EXPECT_EQ(InfoPageStep(300, {5, 4}), 10) << "no division by a zero line";
    EXPECT_EQ(InfoPageStep(5, {150, 50}), 10) << "a zero quotient";
    struct Case {
        const char* option;
        int ms;
        bool reset;
    } cases[] = {{"0.5", 500, false}, {"0", 1000, true}, {nullptr, 1000, true}, {"", 1000, true},
                 {"-3", 1000, true},  {"7200", 1000, true}, {"2", 2000, false}};
    for (const Case& c : cases) {
        bool reset = false;
        EXPECT_EQ(InfoPageInterval(c.option, &reset), c.ms) << (c.option ? c.option : "(none)");
        EXPECT_EQ(reset, c.reset) << (c.option ? c.option : "(none)");
    }
    OptionItem* option = GetPublicData()->FindOptionByKey(kAutoPageSecondsOption);
    ASSERT_NE(option, nullptr);
    const CString saved = option->value;
    option->value = "0";
    text->StartAutoScroll(kAutoPageDown);
    EXPECT_EQ(text->GetScrollInterval(), 1000);
    EXPECT_STREQ(option->value, "1") << "an unusable value is reset";
    option->value = "0.5";
    text->StartAutoScroll(kAutoPageUp);
    EXPECT_EQ(text->GetScrollInterval(), 500);
    EXPECT_LT(text->GetScrollStep(), 0);
    text->StartAutoScroll(kAutoLineDown);
    EXPECT_EQ(text->GetScrollInterval(), 1000);
    EXPECT_EQ(text->GetScrollStep(), 1);
    option->value = saved;
}

TEST_F(InfoTextCtrlTest, AutomaticScrollingStopsAtTheEdges)
{
    text->SetText("短文\r\n");
    text->StartAutoScroll(kAutoPageDown);
    ASSERT_NE(text->GetScrollStep(), 0);
    text->OnAutoScrollTick();
    EXPECT_EQ(text->GetScrollStep(), 0) << "a short text is at its end at once";

    text->SetText(Lines(200).c_str());
    text->SendMessage(EM_LINESCROLL, 0, 1000);
    ASSERT_GT(FirstLine(), 0);
    EXPECT_TRUE(text->IsAtEnd());
    text->StartAutoScroll(kAutoLineUp);
    int ticks = 0;
    while (text->GetScrollStep() != 0 && ticks < 1000) {
        text->OnAutoScrollTick();
        ++ticks;
    }
    EXPECT_EQ(FirstLine(), 0);
    EXPECT_GT(ticks, 50) << "one line a tick";
}

TEST_F(InfoTextCtrlTest, ColoursComeFromTheProfileOnlyInTheInformationPage)
{
    ColorItem* back = GetPublicData()->FindColorItem(83);
    ASSERT_NE(back, nullptr);
    struct Case {
        const char* value;
        COLORREF color;
    } cases[] = {{"255", RGB(255, 0, 0)}, {"0,0", RGB(0, 0, 0)}, {"", back->color}, {"300,-5,12", RGB(255, 0, 12)}};
    for (const Case& c : cases) {
        app->WriteProfileString("system", "F10背景颜色", c.value);
        text->ApplyBackColor(FALSE);
        EXPECT_EQ(text->GetBackColor(), c.color) << c.value;
    }
    text->ApplyBackColor(TRUE);
    EXPECT_EQ(text->GetBackColor(), RGB(255, 255, 255)) << "the preview prints on white";
    app->WriteProfileString("system", "F10背景颜色", "255");
    frame->m_nPageType = 26022;
    text->ApplyBackColor(FALSE);
    EXPECT_EQ(text->GetBackColor(), back->color) << "another page's frame reads no profile";
}

TEST_F(InfoTextCtrlTest, MarginsNeedSixteenBytes)
{
    int32_t margins[4] = {};
    const uint8_t fifteen[15] = {1};
    DecodeInfoMargins(fifteen, sizeof fifteen, margins);
    EXPECT_EQ(std::vector<int32_t>(margins, margins + 4), (std::vector<int32_t>{612, 1440, 1179, 1440}));
    const int32_t stored[4] = {100, 200, 300, 400};
    DecodeInfoMargins(reinterpret_cast<const uint8_t*>(stored), 16, margins);
    EXPECT_EQ(std::vector<int32_t>(margins, margins + 4), (std::vector<int32_t>{100, 200, 300, 400}));
    // What a view writes at its end the next one reads.
    app->WriteProfileBinary("信息浏览-设置", "szPageMargin", reinterpret_cast<LPBYTE>(const_cast<int32_t*>(stored)), 16);
    CInfoTextCtrl* next = MakeText();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetMargins()[2], 300);
    app->WriteProfileBinary("信息浏览-设置", "szPageMargin", reinterpret_cast<LPBYTE>(const_cast<uint8_t*>(fifteen)), 15);
    CInfoTextCtrl* defaults = MakeText();
    ASSERT_NE(defaults, nullptr);
    EXPECT_EQ(defaults->GetMargins()[2], 1179);
}

TEST_F(InfoTextCtrlTest, CopiesButTakesNothingIn)
{
    text->SetText("复制这段");
    text->SetFocus();
    text->GetRichEditCtrl().SetSel(0, -1);
    ASSERT_TRUE(::OpenClipboard(NULL));
    ::EmptyClipboard();
    ::CloseClipboard();
    MSG copy{text->GetSafeHwnd(), WM_KEYDOWN, 'C', 0, 0, {0, 0}};
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    ::SetKeyboardState(keys);
    EXPECT_TRUE(text->PreTranslateMessage(&copy));
    keys[VK_CONTROL] = 0;
    ::SetKeyboardState(keys);
    ASSERT_TRUE(::OpenClipboard(NULL));
    HANDLE data = ::GetClipboardData(CF_TEXT);
    const std::string copied = data != NULL ? static_cast<const char*>(::GlobalLock(data)) : "";
    if (data != NULL)
        ::GlobalUnlock(data);
    ::CloseClipboard();
    EXPECT_EQ(copied, "复制这段");

    text->SendMessage(WM_PASTE, 0, 0);
    text->GetRichEditCtrl().SetSel(0, 0);
    text->SendMessage(WM_PASTE, 0, 0);
    EXPECT_STREQ(text->GetText(), "复制这段") << "nothing is pasted";
}

TEST_F(InfoTextCtrlTest, ContextMenuGreysWhatCannotRun)
{
    auto state = [](HMENU menu, UINT id) { return (::GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED) != 0; };
    text->SetText(Lines(200).c_str());
    HMENU top = text->BuildContextMenu();
    ASSERT_NE(top, nullptr);
    char label[32] = "";
    ::GetMenuStringA(top, 6, label, sizeof label, MF_BYPOSITION);
    EXPECT_STREQ(label, "翻屏");
    EXPECT_TRUE(state(top, kInfoTextCopy)) << "nothing selected";
    EXPECT_TRUE(state(top, kAutoLineUp));
    EXPECT_TRUE(state(top, kAutoPageUp));
    EXPECT_FALSE(state(top, kAutoLineDown));
    EXPECT_FALSE(state(top, kAutoPageDown));
    ::DestroyMenu(top);

    text->GetRichEditCtrl().SetSel(0, 3);
    text->SendMessage(EM_LINESCROLL, 0, 1000);
    HMENU end = text->BuildContextMenu();
    EXPECT_FALSE(state(end, kInfoTextCopy));
    EXPECT_FALSE(state(end, kAutoLineUp));
    EXPECT_TRUE(state(end, kAutoLineDown));
    EXPECT_TRUE(state(end, kAutoPageDown));
    ::DestroyMenu(end);
}

// The page's message carries an address: a sender of another process is not heard.
TEST_F(InfoTextCtrlTest, PageMessagesOnlyFromThisProcess)
{
    text->SetText("保留");
    text->SendMessage(kInfoTextMessage, kInfoTextClear, 0);  // a plain send: not entered as in-process
    EXPECT_STREQ(text->GetText(), "保留");
}

}  // namespace
