// End to end: Peltomark.exe's data maintenance window on a day K-line against the loopback
// server. 修改数据 opens it, 上传到服务器... asks about the server of the quote channel, and Yes
// sends the day bars as one 0x0C01, which the server logs with its count, kind and key.
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"

#include <cstdio>
#include <string>
#include <vector>
#include "PeltomarkProgram.h"
#include "ProgramWindows.h"

namespace {

constexpr char kGridWindowClass[] = "VELGridCtrl";
constexpr char kMaintainCaption[] = "数据维护 （鼠标双击后面选中指定日期K线）";

bool Logged(InProcessServer& server, const std::string& part, std::string* line = nullptr)
{
    // The first matching line is the one handed out. Without a match *line keeps its old value, so
    // it is valid only after a true result.
    for (const std::string& text : server.Log())
        if (text.find(part) != std::string::npos) {
            if (line != nullptr)
                *line = text;
            return true;
        }
    return false;
}

std::string LastMinuteKey(InProcessServer& server)
{
    std::string key;
    for (const std::string& line : server.Log()) {
        const size_t at = line.find(" minutes: key ");
        // " minutes: key " has 14 characters, so the key is the rest of the line: "... minutes:
        // key ABC" gives "ABC". Later lines overwrite earlier ones, and without such a line the
        // key is empty.
        if (at != std::string::npos)
            key = line.substr(at + 14);
    }
    return key;
}

std::string AllLog(InProcessServer& server)
{
    std::string lines;
    for (const std::string& line : server.Log())
        lines += line + "\n";
    return lines;
}

// The captions of the process's visible top-level windows, for a failure's message.
std::string ShownCaptions(DWORD process)
{
    struct Search {
        DWORD process;
        std::string texts;
    } search{process, {}};
    EnumWindows(
        [](HWND top, LPARAM lp) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lp);
            DWORD owner = 0;
            GetWindowThreadProcessId(top, &owner);
            char text[128] = {};
            GetWindowTextA(top, text, sizeof text);
            if (owner == s->process && IsWindowVisible(top))
                s->texts += std::string("[") + text + "] ";
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.texts;
}

class PeltomarkEndToEndDataMaintain : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse, so the program goes first and the
    // server last.
    InProcessServer server{[](QuoteServerConfig& c) { c.acceptAny = true; }};
    MarketTempFolder folder;
    PeltomarkProgram program;
};

}  // namespace

TEST_F(PeltomarkEndToEndDataMaintain, TheUploadReachesTheServerAsOneBarPacket)
{
    ASSERT_TRUE(server.Started());
    ASSERT_TRUE(program.InstallAndStart(folder.Path(), server.Port()));
    HWND report = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (report = program.FindChild(kGridWindowClass)) != nullptr; }, 60000));
    // A login alone is not enough: the report has something to open only after it has asked for
    // quotes, which shows as one of these two request types in a logged-in session.
    const auto askedForQuotes = [&] {
        for (const QuoteServer::SessionInfo& session : server.Server().Sessions())
            if (session.loggedIn)
                for (uint16_t type : session.requestTypes)
                    if (type == 0x0201 || type == 0x0203)
                        return true;
        return false;
    };
    ASSERT_TRUE(WaitUntil(askedForQuotes, 30000)) << "the quote report asked for nothing";
    // Exactly one visible window means that the main window stands alone, with no other window of
    // the program still open when the clicks and keys are posted.
    ASSERT_TRUE(WaitUntil([&] { return program.VisibleTopLevelCount() == 1; }, 30000));
    HWND client = MdiClientOf(report);
    ASSERT_NE(client, nullptr);
    // Remembered so that the page opened by Return can be told from the report: the wait below
    // ends when a different page is active.
    const HWND reportPage = ActivePage(client);
    const LPARAM firstRow = MAKELPARAM(40, 27 + 10);
    PostMessageA(report, WM_LBUTTONDOWN, MK_LBUTTON, firstRow);
    PostMessageA(report, WM_LBUTTONUP, 0, firstRow);
    PostMessageA(report, WM_KEYDOWN, VK_RETURN, 1);
    HWND page = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (page = ActivePage(client)) != nullptr && page != reportPage; }, 20000));
    // The key comes from the server's log, so the test needn't know which stock stands in the
    // first row. The day bars and the upload are later checked against it.
    ASSERT_TRUE(WaitUntil([&] { return !LastMinuteKey(server).empty(); }, 20000)) << AllLog(server);
    const std::string key = LastMinuteKey(server);
    HWND view = LargestChild(page);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(PeltomarkProgram::KeepOnTop(view));
    // 技术分析: the day K-line of the stock.
    PostMessageA(page, WM_COMMAND, 30222, 0);
    ASSERT_TRUE(WaitUntil([&] { return Logged(server, "kind 16 key " + key); }, 15000)) << AllLog(server);
    // The cursor on a bar once the bars came; then the page menu's 修改数据, which the frame
    // hands to its page.
    HWND window = nullptr;
    // Key and command are repeated because those posted before the bars arrive may have no effect.
    // The pause gives the window time to appear before the next try.
    ASSERT_TRUE(WaitUntil([&] {
        PostMessageA(view, WM_KEYDOWN, VK_LEFT, 1);
        PostMessageA(page, WM_COMMAND, 28729, 0);
        Sleep(200);
        return (window = VisibleWindowOf(program.ProcessId(), kMaintainCaption)) != nullptr;
    }, 20000)) << "修改数据 opened no window; shown: " << ShownCaptions(program.ProcessId());
    char date[32] = {};
    // The window can open before it shows a bar, so the cursor is moved on until the date field
    // has text; GetDlgItemTextA returns 0 for an empty one.
    ASSERT_TRUE(WaitUntil([&] {
        PostMessageA(view, WM_KEYDOWN, VK_LEFT, 1);
        Sleep(100);
        return GetDlgItemTextA(window, 10132, date, sizeof date) > 0;
    }, 20000)) << "the window shows no bar";

    PostMessageA(window, WM_COMMAND, MAKEWPARAM(10067, BN_CLICKED), 0);
    HWND question = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (question = VisibleWindowOf(program.ProcessId(), "提示")) != nullptr; }, 15000));
    // 0xFFFF is the control id of a message box's text, -1 in 16 bits. The rfind from position 0
    // tests for a prefix, so the question may go on after the address.
    char text[256] = {};
    GetDlgItemTextA(question, 0xFFFF, text, sizeof text);
    const std::string asked = "向服务器 127.0.0.1:" + std::to_string(server.Port()) + " 更新数据。";
    EXPECT_EQ(std::string(text).rfind(asked, 0), 0u) << text;
    PostMessageA(question, WM_COMMAND, IDYES, 0);

    std::string line;
    ASSERT_TRUE(WaitUntil([&] { return Logged(server, " bar upload: ", &line); }, 15000)) << AllLog(server);
    unsigned count = 0, kind = 0, length = 0;
    char logged[32] = {};
    const size_t at = line.find(" bar upload: ");
    // sscanf returns the number of fields read, so 4 means that the line had all of them. %31s
    // leaves room for the terminator in the 32 bytes of logged.
    ASSERT_EQ(std::sscanf(line.c_str() + at, " bar upload: %u bars kind %u key %31s length %u", &count, &kind, logged,
                          &length),
              4)
        << line;
    EXPECT_GT(count, 30u) << "the day bars of the chart";
    EXPECT_EQ(kind, 16u);
    EXPECT_EQ(std::string(logged), key);
    // With 31 bars this is 20 + 20 + 1240 = 1280, already a multiple of 8. As 40 + 40 * count
    // always is one, the rounding adds nothing with these sizes.
    EXPECT_EQ(length, (20u + 20u + 40u * count + 7u) / 8u * 8u) << "head, bars, rounded up to 8";
    EXPECT_EQ(line.find(" in the bytes"), std::string::npos) << "every bar came";
}
