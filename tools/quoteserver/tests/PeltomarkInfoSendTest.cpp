// End to end: the loopback server grants the demo login the maintenance right in its settings
// block; 资讯 → 发表地雷 (command 28694) opens "资讯录入" with the editor and its tool bar.
// A rule through 插入分割线 and 分割线属性, a bold word, a table through 插入表格 and its
// 表格属性 dialog, a title and 递交审核 store the item at the server; "return 1 TEXT" on the
// control port shows the row in the returned colour and "存在退回资讯  [个数:1]". A login the
// server grants nothing opens no window for the command. The block's star switch shows the star box.
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include "PeltomarkProgram.h"
#include "ProgramWindows.h"
#include "ScreenPixels.h"

namespace {

constexpr UINT kPublishCommand = 28694;
constexpr UINT kGradeCommand = 30244;
constexpr char kCaptionStart[] = "资讯录入    账号:[";
constexpr UINT kSubmit = 1;
constexpr UINT kColumn = 10042;
constexpr UINT kStar = 10045;
constexpr UINT kStarLabel = 10410;
constexpr UINT kTitleList = 10395;
constexpr UINT kRefresh = 10396;
constexpr UINT kReturnedLabel = 10399;
constexpr UINT kTitle = 10405;
constexpr UINT kBoldButton = 33375;
constexpr UINT kTableButton = 33384;
constexpr UINT kRuleButton = 33392;

std::string TextOf(HWND hWnd)
{
    char text[4096] = {};
    SendMessageTimeoutA(hWnd, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 10000,
                        nullptr);
    return text;
}

struct Search {
    DWORD process;
    std::string text;  // caption start, or window class
    HWND found = nullptr;
};

// The visible top-level window of the process whose caption starts with the text.
HWND TopLevelStartingWith(DWORD process, const std::string& start)
{
    Search search{process, start};
    EnumWindows(
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lParam);
            DWORD p = 0;
            GetWindowThreadProcessId(hWnd, &p);
            char text[256] = {};
            GetWindowTextA(hWnd, text, sizeof text);
            if (p == s->process && IsWindowVisible(hWnd) && std::string(text).rfind(s->text, 0) == 0) {
                s->found = hWnd;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

BOOL CALLBACK ClassIn(HWND hWnd, LPARAM lParam)
{
    auto* s = reinterpret_cast<Search*>(lParam);
    char name[128] = {};
    GetClassNameA(hWnd, name, sizeof name);
    if (s->text == name && IsWindowVisible(hWnd)) {
        s->found = hWnd;
        return FALSE;
    }
    return TRUE;
}

// A visible window of the class anywhere in the process: a top-level one or a descendant.
HWND WindowOfClass(DWORD process, const char* windowClass)
{
    Search search{process, windowClass};
    EnumWindows(
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lParam);
            DWORD p = 0;
            GetWindowThreadProcessId(hWnd, &p);
            if (p != s->process)
                return TRUE;
            ClassIn(hWnd, lParam);
            if (s->found == nullptr)
                EnumChildWindows(hWnd, ClassIn, lParam);
            return s->found == nullptr;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND DescendantOfClass(HWND root, const char* windowClass)
{
    Search search{0, windowClass};
    EnumChildWindows(root, ClassIn, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A message box of the process: its text, pressing the button; empty while there is none.
std::string AnswerMessageBox(DWORD process, WPARAM button)
{
    struct Box {
        DWORD process;
        WPARAM button;
        std::string text;
    } box{process, button, {}};
    EnumWindows(
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            auto* b = reinterpret_cast<Box*>(lParam);
            DWORD p = 0;
            GetWindowThreadProcessId(hWnd, &p);
            if (p != b->process || GetDlgItem(hWnd, 0xFFFF) == nullptr || !IsWindowVisible(hWnd))
                return TRUE;
            b->text = TextOf(GetDlgItem(hWnd, 0xFFFF));
            PostMessageA(hWnd, WM_COMMAND, b->button, 0);
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&box));
    return box.text;
}

// The captions of the process's top-level windows, the hidden ones in brackets.
std::string TopLevelCaptions(DWORD process)
{
    Search search{process, ""};
    EnumWindows(
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lParam);
            DWORD p = 0;
            GetWindowThreadProcessId(hWnd, &p);
            char text[256] = {};
            GetWindowTextA(hWnd, text, sizeof text);
            if (p == s->process && text[0] != '\0')
                s->text += IsWindowVisible(hWnd) ? std::string(text) + "; " : "[" + std::string(text) + "]; ";
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.text;
}

// A tool-bar button's pop-up menu of the dialog: the item so many steps down is chosen.
bool ChooseFromMenu(HWND dialog, DWORD process, UINT button, int steps)
{
    PostMessageA(dialog, WM_COMMAND, button, 0);
    HWND menu = nullptr;
    if (!WaitUntil([&] { return (menu = WindowOfClass(process, "ZqMenuDropDown")) != nullptr; }, 15000))
        return false;
    for (int i = 0; i < steps; ++i)
        PostMessageA(menu, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageA(menu, WM_KEYDOWN, VK_RETURN, 0);
    return WaitUntil([&] { return !IsWindow(menu) || !IsWindowVisible(menu); }, 15000);
}

void Click(HWND window, int x, int y, bool twice = false)
{
    PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    PostMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    if (twice) {
        PostMessageA(window, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(x, y));
        PostMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }
}

void Type(HWND window, const char* text)
{
    for (const char* c = text; *c != '\0'; ++c)
        PostMessageA(window, WM_CHAR, static_cast<unsigned char>(*c), 1);
}

// Waits for the program to have handled what was posted to the window before.
void Settle(HWND window)
{
    DWORD_PTR answer = 0;
    SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 10000, &answer);
}

bool CaptureClient(HWND window, ScreenPixels& pixels)
{
    RECT client{};
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    const RECT screen{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
    return pixels.Capture(screen);
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string RunLines(InProcessServer& server, const std::string& part)
{
    std::string lines;
    for (const std::string& line : server.Log())
        if (line.find(part) != std::string::npos)
            lines += line + "\n";
    return lines;
}

// A server over a data folder of the test's own (the publishing store writes into it), whose
// settings block carries the login's class word.
struct PublishingServer {
    explicit PublishingServer(const char* classText)
    {
        EXPECT_GT(DemoMarket(SmallDemo()).Write(data.Path()), 0);
        MarketTempFolder::WriteBytes(files.File("settings.ini"),
                                     std::string("[用户权限]\r\n限制查看=group=演示组|class=") + classText + "|star=1\r\n");
        server = std::make_unique<InProcessServer>([&](QuoteServerConfig& c) {
            c.acceptAny = true;
            c.dataFolder = data.Path();
            c.settingsFile = files.File("settings.ini");
        });
    }
    MarketTempFolder data;
    MarketTempFolder files;
    std::unique_ptr<InProcessServer> server;
};

// The program logged in against the server, its start-up windows closed and the settings
// block filed.
bool StartProgram(PeltomarkProgram& program, MarketTempFolder& folder, InProcessServer& server)
{
    std::string error;
    if (!PeltomarkProgram::Install(folder.Path(), server.Port(), error) || !program.Start(folder.Path()))
        return false;
    return program.WaitForReport() != nullptr && WaitUntil([&] { return server.LogCount(" logged in") > 0; }, 30000) &&
           WaitUntil([&] { return server.LogCount("settings block sent") > 0; }, 30000) &&
           WaitUntil([&] { return program.VisibleTopLevelCount() == 1; }, 30000);
}

TEST(PeltomarkEndToEndInfoSend, ThePublishersDialogWritesAnItemTheServerStoresAndReturns)
{
    PublishingServer publishing("$class");
    InProcessServer& server = *publishing.server;
    ASSERT_TRUE(server.Started());
    MarketTempFolder folder;
    PeltomarkProgram program;
    ASSERT_TRUE(StartProgram(program, folder, server)) << "the program did not come up logged in";
    const HWND main = program.MainWindow();
    const DWORD process = program.ProcessId();

    HWND dialog = nullptr;
    // The settings block is filed by a worker: the command opens the window once it is.
    ASSERT_TRUE(WaitUntil(
        [&] {
            PostMessageA(main, WM_COMMAND, kPublishCommand, 0);
            Settle(main);
            return (dialog = TopLevelStartingWith(process, kCaptionStart)) != nullptr ||
                   WaitUntil([&] { return (dialog = TopLevelStartingWith(process, kCaptionStart)) != nullptr; }, 5000);
        },
        30000))
        << "发表地雷 opened no 资讯录入 window; windows: " << TopLevelCaptions(process) << RunLines(server, "logged in")
        << RunLines(server, "settings");
    const std::string caption = TextOf(dialog);
    EXPECT_NE(caption.find("名称["), std::string::npos) << caption;
    // The columns come from the server's answer.
    const HWND column = GetDlgItem(dialog, kColumn);
    ASSERT_TRUE(WaitUntil([&] { return SendMessageA(column, CB_GETCOUNT, 0, 0) == 3; }, 30000))
        << "the column box holds " << SendMessageA(column, CB_GETCOUNT, 0, 0) << " columns";
    // The block's star switch offers the star ranks: their label and box are shown.
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, kStarLabel)));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, kStar)));
    EXPECT_GT(SendMessageA(GetDlgItem(dialog, kStar), CB_GETCOUNT, 0, 0), 0);
    const HWND editor = DescendantOfClass(dialog, "Internet Explorer_Server");
    ASSERT_NE(editor, nullptr) << "no editor";
    ASSERT_NE(DescendantOfClass(dialog, "ToolbarWindow32"), nullptr) << "no tool bar";

    // A rule first, at the top of the empty page; the page's first drawn row is the rule.
    ASSERT_TRUE(ChooseFromMenu(dialog, process, kRuleButton, 1)) << "插入分割线";
    Settle(editor);
    RedrawWindow(editor, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Settle(editor);
    int ruleY = -1;
    ScreenPixels page;
    ASSERT_TRUE(WaitUntil(
        [&] {
            if (!CaptureClient(editor, page))
                return false;
            for (int y = 0; y < std::min(page.Height(), 80) && ruleY < 0; ++y)
                if (page.At(page.Width() / 2, y) != 0xFFFFFF)
                    ruleY = y;
            return ruleY >= 0;
        },
        15000))
        << "no rule drawn";
    Click(editor, page.Width() / 2, ruleY);
    ASSERT_TRUE(ChooseFromMenu(dialog, process, kRuleButton, 2)) << "分割线属性";
    HWND rule = nullptr;
    std::string box;
    ASSERT_TRUE(WaitUntil(
        [&] {
            rule = TopLevelStartingWith(process, "分隔符属性");
            box = rule == nullptr ? AnswerMessageBox(process, IDOK) : std::string();
            return rule != nullptr || !box.empty();
        },
        15000));
    ASSERT_NE(rule, nullptr) << "the rule was not selected: " << box;
    EXPECT_EQ(TextOf(GetDlgItem(rule, 1012)), "100%");
    SendMessageA(GetDlgItem(rule, 1013), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("4"));
    PostMessageA(rule, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(rule); }, 15000));

    // A bold word, a line of text, then a table.
    Click(editor, 12, ruleY + 14);
    Type(editor, "Bold");
    Click(editor, 14, ruleY + 14, true);
    Settle(editor);
    PostMessageA(dialog, WM_COMMAND, kBoldButton, 0);
    PostMessageA(editor, WM_KEYDOWN, VK_END, 0);
    Type(editor, "\rplain text");
    Settle(editor);
    ASSERT_TRUE(ChooseFromMenu(dialog, process, kTableButton, 1)) << "插入表格";
    HWND table = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (table = TopLevelStartingWith(process, "表格属性")) != nullptr; }, 15000))
        << "no 表格属性 dialog";
    SendMessageA(GetDlgItem(table, 1008), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("2"));
    SendMessageA(GetDlgItem(table, 1009), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("3"));
    PostMessageA(table, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(table); }, 15000));

    SendMessageA(column, CB_SETCURSEL, 0, 0);
    const std::string columnName = TextOf(column);
    SendMessageA(GetDlgItem(dialog, kTitle), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("演示报告"));
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(kSubmit, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, kSubmit)));
    ASSERT_TRUE(WaitUntil([&] { return server.LogCount("publishing: item 1 in column") == 1; }, 30000))
        << "the server stored nothing: " << RunLines(server, "publishing") << AnswerMessageBox(process, IDOK);
    const std::string stored = RunLines(server, "publishing: item 1 in column ");
    const std::string columnNumber = stored.substr(stored.find("in column ") + 10, stored.find('\n') - stored.find("in column ") - 10);
    const std::string body =
        Lower(MarketTempFolder::ReadBytes(publishing.data.File("publish\\" + columnNumber + "\\0.body")));
    EXPECT_NE(body.find("<strong>bold</strong>"), std::string::npos) << body;
    EXPECT_NE(body.find("plain text"), std::string::npos) << body;
    EXPECT_NE(body.find("<hr"), std::string::npos) << body;
    EXPECT_NE(body.find("size=4"), std::string::npos) << "the rule's height from its dialog: " << body;
    EXPECT_NE(body.find("<table"), std::string::npos) << body;
    size_t cells = 0;
    for (size_t at = body.find("<td"); at != std::string::npos; at = body.find("<td", at + 1))
        ++cells;
    EXPECT_EQ(cells, 6u) << "2 × 3 cells: " << body;

    // The item is listed as the publisher's own under its title; returned, it turns red.
    const HWND titles = GetDlgItem(dialog, kTitleList);
    const std::string title = "[" + columnName + "] 演示报告";
    ASSERT_TRUE(WaitUntil([&] { return RowCount(titles) == 1 && RemoteCell(titles, process, 0, 0).find(title) != std::string::npos; }, 30000))
        << RowCount(titles) << " rows, " << RemoteCell(titles, process, 0, 0);
    EXPECT_EQ(server.Control("return 1 请补充数据来源"), "ok");
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(kRefresh, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, kRefresh)));
    EXPECT_TRUE(WaitUntil([&] { return TextOf(GetDlgItem(dialog, kReturnedLabel)) == "存在退回资讯  [个数:1]"; }, 30000))
        << TextOf(GetDlgItem(dialog, kReturnedLabel));
    ScreenPixels list;
    int red = 0;
    EXPECT_TRUE(WaitUntil(
        [&] {
            RedrawWindow(titles, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            Settle(titles);
            red = 0;
            if (CaptureClient(titles, list))
                for (int y = 0; y < list.Height(); ++y)
                    for (int x = 0; x < list.Width(); ++x)
                        red += list.At(x, y) == 0xFF0000;
            return red > 10;
        },
        15000))
        << "the returned row is not drawn in red";
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(2, BN_CLICKED), 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }, 15000));
    EXPECT_TRUE(IsWindow(main)) << "closing the dialog leaves the program running";
}

TEST(PeltomarkEndToEndInfoSend, WithoutTheServersRightTheCommandOpensNothing)
{
    PublishingServer publishing("1");  // a class word without the maintenance bits
    InProcessServer& server = *publishing.server;
    ASSERT_TRUE(server.Started());
    MarketTempFolder folder;
    PeltomarkProgram program;
    ASSERT_TRUE(StartProgram(program, folder, server)) << "the program did not come up logged in";
    const HWND main = program.MainWindow();
    const DWORD process = program.ProcessId();
    // The grade wizard's command after it: once its window is up, 28694 has been handled.
    ASSERT_TRUE(WaitUntil([&] { return server.LogCount("settings block sent") > 0; }, 30000));
    PostMessageA(main, WM_COMMAND, kPublishCommand, 0);
    PostMessageA(main, WM_COMMAND, kGradeCommand, 0);
    ASSERT_TRUE(WaitUntil([&] { return VisibleWindowOf(process, "用户等级申请向导") != nullptr; }, 30000));
    EXPECT_EQ(TopLevelStartingWith(process, "资讯录入"), nullptr);
    EXPECT_EQ(server.LogCount("publishing: getservicedetail"), 0u);
}

}  // namespace
