// End to end: the tools command 浮动盈亏计算器 (30269) on Peltomark.exe opens the calculator;
// 选择>> opens the keyboard wizard, whose 600000 becomes the chosen security; a buy of 100 at
// 10.00 takes its floating profit from the server's latest price (11.00), and after the server's price
// jumps to 30.00 计算>> shows the new one. 股市计算器 (30025) opens the stock calculator beside it.
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"
#include "shared/market/tests/QuoteServerProcess.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include "PeltomarkProgram.h"
#include "ProgramWindows.h"

namespace {

// The limit for the waits that follow the server's start; only the report's first appearance gets
// longer, 60000.
constexpr ULONGLONG kWait = 30000;

constexpr DWORD kServerStart = 180000;  // its first start writes a demo market

// A line to quoteserver.exe's control port ("control N" of its output), and its answer.
std::string Control(QuoteServerProcess& server, const std::string& line)
{
    // Winsock is started on the first call only; later calls reuse the stored result, so a failed
    // start is reported by each of them.
    static const bool started = [] {
        WSADATA wsa;
        return WSAStartup(MAKEWORD(2, 2), &wsa) == 0;
    }();
    const std::string& output = server.Output();
    const size_t at = output.find("control ");
    if (!started)
        return "no sockets";
    if (at == std::string::npos)
        return "no control port";
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // "control " is 8 characters long, so atoi starts on the first digit and stops at the first
    // character that is not one: "control 5012" gives 5012.
    addr.sin_port = htons(static_cast<u_short>(std::atoi(output.c_str() + at + 8)));
    DWORD timeout = 10000;
    // The limit is in milliseconds and applies to each recv. A silent server ends the read loop
    // below after 10 seconds instead of hanging the test.
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
    std::string answer;
    if (connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
        const std::string text = line + "\n";
        send(s, text.data(), static_cast<int>(text.size()), 0);
        char c;
        // Reads until the newline, a closed connection or the timeout. The newline is dropped, so
        // the answer compares equal to a plain "ok"; a failed connect leaves it empty.
        while (recv(s, &c, 1, 0) == 1 && c != '\n')
            answer += c;
    }
    closesocket(s);
    return answer;
}

// Returns the first visible top-level window of the process that passes both filters; a null
// filter accepts any class or title. With no match the result is null, which lets callers poll it
// until the window appears.
HWND FindTopLevel(DWORD process, const char* windowClass, const char* titleStart)
{
    struct Search {
        DWORD process;
        const char* windowClass;
        const char* title;
        HWND found;
    } search{process, windowClass, titleStart, nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            char name[64] = {}, text[128] = {};
            GetClassNameA(window, name, sizeof name);
            GetWindowTextA(window, text, sizeof text);
            // rfind with position 0 can match only at the start, so the title filter is a prefix
            // test and text after it in the caption does no harm.
            if (owner == s.process && IsWindowVisible(window) &&
                (s.windowClass == nullptr || lstrcmpA(name, s.windowClass) == 0) &&
                (s.title == nullptr || std::string(text).rfind(s.title, 0) == 0)) {
                s.found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Reads a caption only: across processes GetWindowTextA does not fetch the text of a control,
// which is why the test sends WM_GETTEXT for those.
std::string Title(HWND window)
{
    char text[128] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// Sent, not posted: the control normally has its new text when this returns, so a click posted
// afterwards finds it in place. A hung program costs at most 10 seconds.
void SetText(HWND window, int id, const char* text)
{
    SendMessageTimeoutA(GetDlgItem(window, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 10000,
                        nullptr);
}

// Posted, not sent, so the test goes on at once; a send would wait for the handler to return, even
// while it runs a window of its own.
void Click(HWND window, int id)
{
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(window, id)));
}

}  // namespace

TEST(PeltomarkEndToEndFloatProfit, AChosenBuyTakesTheServersPriceAndCalculateAsksAgain)
{
    MarketTempFolder data, folder;
    QuoteServerProcess server;
    std::string dataFolder = data.Path();
    dataFolder.pop_back();  // a backslash before the closing quote would escape it
    // Port 0 leaves the choice to the system, so the real number must be read back before the
    // program is installed with it.
    ASSERT_TRUE(server.Start("--accept-any --seed 11 --port 0 --data \"" + dataFolder + "\""));
    const uint16_t port = server.WaitForPort(kServerStart);
    ASSERT_NE(port, 0) << server.Output();
    PeltomarkProgram program;
    std::string error;
    ASSERT_TRUE(PeltomarkProgram::Install(folder.Path(), port, error)) << error;
    ASSERT_TRUE(program.Start(folder.Path()));
    HWND report = nullptr;
    ASSERT_TRUE(WaitUntil([&] { server.Output(); return (report = program.FindChild("VELGridCtrl")) != nullptr; }, 60000));
    // The program has its markets once it asks for the report's quotes: the wizard finds codes.
    ASSERT_TRUE(WaitUntil([&] { server.Output(); return server.Output().find(": 0x0201") != std::string::npos; }, kWait))
        << server.Output();
    ASSERT_TRUE(WaitUntil([&] { server.Output(); return program.VisibleTopLevelCount() == 1; }, kWait));
    // Prices go to the server in thousandths, so 11000 is 11.00. It is set before the calculator
    // opens, so that its first answer already carries it.
    ASSERT_EQ(Control(server, "price 1101 600000 11000"), "ok");
    const HWND main = program.MainWindow();
    ASSERT_NE(main, nullptr);

    PostMessageA(main, WM_COMMAND, 30269, 0);
    HWND dialog = nullptr;
    ASSERT_TRUE(WaitUntil([&] { server.Output(); return (dialog = FindTopLevel(program.ProcessId(), nullptr, "浮动盈亏计算器")) != nullptr; }, kWait))
        << "30269 opened no calculator";
    Click(dialog, 10003);  // 选择>>
    HWND wizard = nullptr;
    ASSERT_TRUE(WaitUntil([&] { server.Output(); return (wizard = FindTopLevel(program.ProcessId(), "CWndKeyboard", nullptr)) != nullptr; }, kWait))
        << "选择>> opened no keyboard wizard";
    const HWND edit = GetDlgItem(wizard, 102);
    ASSERT_NE(edit, nullptr);
    SendMessageTimeoutA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("600000"), SMTO_ABORTIFHUNG, 5000, nullptr);
    // A posted key passes through the program's message loop, as a typed one does, and needs no
    // keyboard focus. The text before it was sent, so Enter finds the whole code.
    PostMessageA(edit, WM_KEYDOWN, VK_RETURN, 1);
    // The calculator shows the chosen code in its caption; price and quantity are entered only
    // once it is there.
    ASSERT_TRUE(WaitUntil([&] { server.Output(); return Title(dialog).find("[ 600000") != std::string::npos; }, kWait))
        << "the wizard's choice did not reach the calculator: " << Title(dialog);

    SetText(dialog, 1027, "10");
    SetText(dialog, 1034, "100");
    Click(dialog, 10009);  // 加入
    const HWND rows = GetDlgItem(dialog, 10158);
    // The price set holds on the server (the walk passes it by): the first answer is 11.00.
    std::string first;
    ASSERT_TRUE(WaitUntil(
        [&] {
            server.Output();
            first = RemoteCell(rows, program.ProcessId(), 0, 8);
            // An empty cell or "0.00" counts as no answer yet. This works because the set price
            // differs from the buying price; equal ones would wait until the limit.
            return !first.empty() && first != "0.00";
        },
        kWait))
        << "no floating profit from the server's answer\n" << server.Output();
    EXPECT_EQ(RemoteCell(rows, program.ProcessId(), 0, 0), "600000");
    EXPECT_EQ(RemoteCell(rows, program.ProcessId(), 0, 2), "10.00");
    EXPECT_EQ(RemoteCell(rows, program.ProcessId(), 0, 3), "100");
    EXPECT_EQ(first, "100.00") << "(11.00 - 10.00) x 100";

    ASSERT_EQ(Control(server, "price 1101 600000 30000"), "ok");
    Click(dialog, 1012);  // 计算>>
    std::string second;
    ASSERT_TRUE(WaitUntil(
        [&] {
            server.Output();
            second = RemoteCell(rows, program.ProcessId(), 0, 8);
            // The limit of 1000 lies between the old profit, 100.00, and the new one, 2000.00, so
            // the stale cell cannot end the wait. An empty cell reads as 0.
            return std::atof(second.c_str()) > 1000.0;
        },
        kWait))
        << "计算>> at about 30.00: " << second << "\n" << server.Output();
    std::printf("floating profit: %s, then %s\n", first.c_str(), second.c_str());
    EXPECT_EQ(second, "2000.00") << "(30.00 - 10.00) x 100";
    char result[64] = {};
    SendMessageTimeoutA(GetDlgItem(dialog, 1036), WM_GETTEXT, sizeof result, reinterpret_cast<LPARAM>(result),
                        SMTO_ABORTIFHUNG, 10000, nullptr);
    EXPECT_EQ(std::string(result), "0.00/" + second);
    PostMessageA(dialog, WM_COMMAND, 10081, 0);  // 退出
    ASSERT_TRUE(WaitUntil([&] { server.Output(); return !IsWindow(dialog); }, kWait));

    PostMessageA(main, WM_COMMAND, 30025, 0);
    HWND stock = nullptr;
    ASSERT_TRUE(WaitUntil([&] { server.Output(); return (stock = FindTopLevel(program.ProcessId(), nullptr, "股市计算器")) != nullptr; }, kWait))
        << "30025 opened no stock calculator";
    SetText(stock, 10231, "100");
    SetText(stock, 10233, "10");
    PostMessageA(stock, WM_COMMAND, IDOK, 0);
    char moneyIn[64] = {};
    ASSERT_TRUE(WaitUntil(
        [&] {
            server.Output();  // its log is read as it comes, or its pipe fills and it stalls
            SendMessageTimeoutA(GetDlgItem(stock, 10236), WM_GETTEXT, sizeof moneyIn, reinterpret_cast<LPARAM>(moneyIn),
                                SMTO_ABORTIFHUNG, 10000, nullptr);
            // 100 x 10 is 1000, and the calculator's result lies 10 above that. The text is read
            // again on each try, so a failure prints the last one seen.
            return std::string(moneyIn) == "1010.000";
        },
        kWait))
        << moneyIn;
}
