// The single windows the frame's module keeps, the view's context-menu items, window
// placement, the error prompt and the data plug-ins' file names.
#include "FrameFixture.h"
#include <memory>
#include "platform/classlib/Menu.h"
#include "shared/market/OutDataPlugin.h"
#include "tickdesk/frame/FrameDialogs.h"
#include "tickdesk/frame/FrameServices.h"

namespace {

// The record lives outside the dialog because the test gets only a StockDialog pointer back.
// Nothing resets it, so the exact counts expected below hold because a single test uses it.
struct DialogLog {
    int made = 0;
    int shown = 0;
    int refreshed = 0;
    StockKey stock{};
};
DialogLog g_dialogLog;

// SetStock reads through its argument, so a null stock handed on to it would crash the test rather
// than pass unnoticed.
class StandInDialog : public StockDialog {
public:
    void SetStock(const StockKey* stock) override { g_dialogLog.stock = *stock; }
    void RefreshList() override { ++g_dialogLog.refreshed; }
    void ShowAnimated() override { ++g_dialogLog.shown; }
};

StockDialog* MakeDialog(CWnd*)
{
    ++g_dialogLog.made;
    return new StandInDialog;
}

struct BarLog {
    int made = 0;
    UINT templateId = 0;
    DWORD style = 0;
    UINT id = 0;
    int builds = 0;
    std::vector<BOOL> shows;
};
BarLog g_barLog;

// GetSubMenu answers null for index 0 until BuildMenus raises built from 0 to 3; after that,
// indexes 0 to 2 give the menu. A caller can thus tell from index 0 whether the menus are still to
// be built. FindMenuOf knows the single command 24100, built or not.
class StandInBar : public FunctionBar {
public:
    CWnd* GetWindow() override { return nullptr; }
    CMenu* FindMenuOf(UINT command) override { return command == 24100 ? &menu : nullptr; }
    CMenu* GetSubMenu(int index) override { return index < built ? &menu : nullptr; }
    void BuildMenus() override
    {
        ++g_barLog.builds;
        built = 3;
    }
    void Show(BOOL show) override { g_barLog.shows.push_back(show); }
    CMenu menu;
    int built = 0;
};

FunctionBar* MakeBar(CWnd*, UINT templateId, DWORD style, UINT id)
{
    ++g_barLog.made;
    g_barLog.templateId = templateId;
    g_barLog.style = style;
    g_barLog.id = id;
    return new StandInBar;
}

StockKey Key(MarketType type, const char* code)
{
    StockKey key{};
    key.type = type;
    key.SetCode(code);
    return key;
}

}  // namespace

TEST(FrameDialogs, OneBlockIncludeDialogShowsTheLatestStock)
{
    SetBlockIncludeDialogMaker(MakeDialog);
    const StockKey first = Key(0x1101, "600000");
    const StockKey second = Key(0x1201, "000001");
    // The first call makes the dialog and the next two get the same pointer, yet each of the three
    // shows it and refreshes its list: 1 made, 3 shown, 3 refreshed.
    StockDialog* a = ShowBlockIncludeDialog(&first, World().main);
    StockDialog* b = ShowBlockIncludeDialog(&second, World().main);
    StockDialog* c = ShowBlockIncludeDialog(nullptr, World().main);
    EXPECT_EQ(a, b);
    EXPECT_EQ(b, c);
    EXPECT_EQ(g_dialogLog.made, 1);
    EXPECT_EQ(g_dialogLog.shown, 3);
    EXPECT_EQ(g_dialogLog.refreshed, 3);
    EXPECT_EQ(g_dialogLog.stock, second) << "a null stock keeps the dialog's";
    // With the kept dialog released and the maker cleared, the last call has neither a dialog to
    // reuse nor a way to make one.
    ReleaseSingleDialogs();
    SetBlockIncludeDialogMaker(nullptr);
    EXPECT_EQ(ShowBlockIncludeDialog(&first, World().main), nullptr) << "no dialog class, no dialog";
}

TEST(FrameDialogs, TheFunctionBarIsMadeOnceAndItsMenusBuiltOnce)
{
    // Both null results are checked before ShowFunctionBar makes the bar, first without a maker
    // and then with one but without the flag.
    EXPECT_EQ(GetFunctionBar(TRUE), nullptr) << "no maker yet";
    SetFunctionBarMaker(MakeBar);
    EXPECT_EQ(GetFunctionBar(FALSE), nullptr) << "without the flag nothing is made";
    // The second argument decides here between showing and hiding. The log keeps whole BOOL
    // values, so the 5 must reach Show as TRUE, that is 1, and the 0 as FALSE.
    ShowFunctionBar(0, 5, 0);
    ShowFunctionBar(0, 0, 0);
    EXPECT_EQ(g_barLog.made, 1);
    EXPECT_EQ(g_barLog.templateId, 30848u);
    EXPECT_EQ(g_barLog.style, 0x1408u);
    EXPECT_EQ(g_barLog.id, 4112u);
    EXPECT_EQ(g_barLog.builds, 1);
    EXPECT_EQ(g_barLog.shows, (std::vector<BOOL>{TRUE, FALSE}));
    EXPECT_NE(GetFunctionMenuById(24100), nullptr);
    EXPECT_EQ(GetFunctionMenuById(24101), nullptr);
    ReleaseFunctionBar();
    SetFunctionBarMaker(nullptr);
    EXPECT_EQ(GetFunctionMenuById(24100), nullptr);
}

TEST(FrameDialogs, ContextMenuItemsNeedSplittingAllowedAndAMultiChartView)
{
    // Writing a null value deletes the key, so the test starts from the default whatever the file
    // held before.
    const CString profile = GetFolderPath(kFolderSetting) + "Peltomark.ini";
    ::WritePrivateProfileStringA("拆分许可", "不许可", nullptr, profile);
    SetInsertContentMenuMaker([]() -> HMENU {
        HMENU menu = ::CreatePopupMenu();
        ::AppendMenuA(menu, MF_STRING, 31001, "文本");
        return menu;
    });
    TestPageFrame* frame = MakeFrame("");
    RecordingView* view = AddRecordingView(frame);
    ASSERT_NE(view, nullptr);
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    // A result of 0 means that splitting is forbidden or that there is no menu. Once the profile
    // allows splitting the result is 1 even when nothing is appended, so the item count has to be
    // checked as well.
    EXPECT_EQ(AddViewContextMenuItems(&menu, view, TRUE), 0) << "the default forbids splitting";
    EXPECT_EQ(AddViewContextMenuItems(nullptr, view, TRUE), 0);
    EXPECT_EQ(::GetMenuItemCount(menu.GetSafeHmenu()), 0);
    ::WritePrivateProfileStringA("拆分许可", "不许可", "0", profile);
    EXPECT_EQ(AddViewContextMenuItems(&menu, view, FALSE), 1) << "not a multi-chart page";
    EXPECT_EQ(::GetMenuItemCount(menu.GetSafeHmenu()), 0);
    // Flag 0x2 alone gets the items further down. With kZqFlagInSplit beside it the menu must stay
    // empty, which shows that the split state overrules the chart flag.
    view->m_dwFlags = 0x2 | kZqFlagInSplit;
    EXPECT_EQ(AddViewContextMenuItems(&menu, view, FALSE), 1) << "already split";
    EXPECT_EQ(::GetMenuItemCount(menu.GetSafeHmenu()), 0);
    view->m_dwFlags = 0x2;
    EXPECT_EQ(AddViewContextMenuItems(&menu, view, FALSE), 1);
    const int count = ::GetMenuItemCount(menu.GetSafeHmenu());
    // The separator is read at position 0 and the new entry at count - 1, so two items are the
    // least that keeps them apart. Stopping here also keeps count - 1 from going negative before
    // the cast to UINT.
    ASSERT_GE(count, 2);
    EXPECT_EQ(::GetMenuState(menu.GetSafeHmenu(), 0, MF_BYPOSITION) & MF_SEPARATOR, static_cast<UINT>(MF_SEPARATOR));
    char text[64] = "";
    ::GetMenuStringA(menu.GetSafeHmenu(), static_cast<UINT>(count - 1), text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "插入内容");
    ::WritePrivateProfileStringA("拆分许可", "不许可", nullptr, profile);
    // The key is deleted and the maker cleared because both outlive this test and would change
    // what a later one sees.
    SetInsertContentMenuMaker(nullptr);
    frame->DestroyWindow();
}

TEST(FrameDialogs, WindowsArePlacedByTheMainFrame)
{
    CWnd* main = World().main;
    CRect mainRect;
    main->GetWindowRect(&mainRect);
    CWnd popup;
    ASSERT_TRUE(popup.CreateEx(0, NULL, "placed", WS_POPUP, 5, 5, 100, 60, NULL, NULL));
    struct Case {
        int placement;
        CPoint expected;
    };
    // The expected corners come from the live window rectangle. With the main window at (0, 0) to
    // (800, 600) and a popup of 100 by 60, they are (0, 0), (350, 270) and (800, 600); the last
    // leaves the popup starting at the main window's far corner.
    const Case cases[] = {
        {0, mainRect.TopLeft()},
        {1, CPoint(mainRect.left + (mainRect.Width() - 100) / 2, mainRect.top + (mainRect.Height() - 60) / 2)},
        {2, mainRect.BottomRight()},
    };
    // The same popup goes through all cases, so each placement has to be absolute and not relative
    // to where the previous one left it.
    for (const Case& c : cases) {
        EXPECT_EQ(PlaceWindowByMainFrame(&popup, c.placement), 1);
        CRect rect;
        popup.GetWindowRect(&rect);
        EXPECT_EQ(rect.TopLeft(), c.expected) << c.placement;
        EXPECT_EQ(rect.Width(), 100) << "the size stays";
    }
    EXPECT_EQ(PlaceWindowByMainFrame(nullptr, 0), 0);
    popup.DestroyWindow();
}

namespace {

// Records error prompts instead of letting the base frame handle them; all other messages go on to
// TestPageFrame.
class PromptFrame : public TestPageFrame {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        static const UINT download = AfxRegisterWindowMessage("VEL_DOWNLOADDATA_MSG");
        // The order of the tests matters: lParam is treated as a pointer only after the message,
        // the wParam and the in-process check have all matched.
        if (message == download && wParam == kDownloadPromptText && AfxCameFromThisProcess(m_hWnd, message, wParam, lParam)) {
            const auto* prompt = reinterpret_cast<const PromptMessage*>(lParam);
            // Kind and text are copied while the message is being handled, so the test doesn't
            // depend on the sender's record afterwards.
            prompts.emplace_back(prompt->kind, prompt->text.GetString());
            return 0;
        }
        return TestPageFrame::WindowProc(message, wParam, lParam);
    }
    std::vector<std::pair<int, std::string>> prompts;
};

}  // namespace

TEST(FrameDialogs, AnErrorPromptGoesToTheActivePageFrame)
{
    auto* frame = new PromptFrame;
    ASSERT_TRUE(frame->Create(NULL, "page", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200),
                              World().main));
    // The fixture's first frame exists as well, so this one is activated to become the prompt's
    // target.
    World().main->MDIActivate(frame);
    EXPECT_EQ(ShowErrorPrompt("磁盘已满"), 1);
    ASSERT_EQ(frame->prompts.size(), 1u);
    EXPECT_EQ(frame->prompts[0].first, 0);
    EXPECT_EQ(frame->prompts[0].second, std::string("错误提示...\r\n\r\n磁盘已满"));
    frame->DestroyWindow();
}

// Plug-in names come from settings and information items: only plain names of the program
// folder are loaded.
TEST(FrameDialogs, DataPluginsAreLoadedOnlyFromTheProgramFolder)
{
    // Each name fails for its path: a separator, a drive colon, the parent folder or no name at
    // all.
    for (const char* name : {"..\\evil.dll", "C:\\windows\\system32\\x.dll", "sub/x.dll", "..", "", "d:x.dll"})
        EXPECT_EQ(GetOutDataPlugin(name), nullptr) << name;
    EXPECT_EQ(GetOutDataPlugin(nullptr), nullptr);
    // A refused name gives null, while a plain name without a file gives an entry whose module is
    // null. Callers have to tell the two apart. The lookup ignores case, so both spellings lead to
    // the same entry.
    OutDataPlugin* missing = GetOutDataPlugin("NoSuchPlugin.dll");
    ASSERT_NE(missing, nullptr) << "a plain name is kept even before its file exists";
    EXPECT_EQ(missing->module, nullptr);
    EXPECT_EQ(GetOutDataPlugin("nosuchplugin.DLL"), missing) << "one entry per file";
    ReleaseOutDataPlugins();
}

TEST(FrameDialogs, ThePageBoxIsMadeOncePerFrameAndGoesWithIt)
{
    // Being static, the counter can be used by the lambda without a capture.
    static int made = 0;
    SetPageBoxMaker([](CZqChildFrame* frame) -> CWnd* {
        ++made;
        auto* box = new CWnd;
        // The frame is a child window, so Windows makes its top-level ancestor the owner of this
        // popup. Destroying the frame therefore doesn't remove the box through ownership; the
        // frame has to see to that itself.
        box->CreateEx(0, NULL, "CCutPageBox", WS_POPUP, 0, 0, 10, 10, frame->GetSafeHwnd(), NULL);
        return box;
    });
    TestPageFrame* frame = MakeFrame("");
    ASSERT_NE(frame, nullptr);
    CWnd* box = CZqChildFrame::GetCutPageBox(frame);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(CZqChildFrame::GetCutPageBox(frame), box);
    EXPECT_EQ(made, 1);
    // The handle is saved first because the box object may no longer be usable once the frame is
    // destroyed.
    const HWND boxWindow = box->GetSafeHwnd();
    frame->DestroyWindow();
    EXPECT_FALSE(::IsWindow(boxWindow));
    SetPageBoxMaker(nullptr);
    EXPECT_EQ(CZqChildFrame::GetCutPageBox(nullptr), nullptr);
}
