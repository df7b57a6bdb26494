// End to end: the server's commentary pushes open the floating window 实时解盘 at the bottom
// right and add to it, a closed one makes way for a new empty one; a notice the server pushes
// lands in the user's ring and the status bar's information icon lists it in 信息列表.
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"
#include <windows.h>
#include <commctrl.h>
#include <string>
#include <vector>
#include "PeltomarkProgram.h"
#include "ProgramWindows.h"
#include "ScreenPixels.h"

namespace {

// Compared for exact equality with pixels read off the screen, so a shade that differs by one step
// does not count.
constexpr uint32_t kConnectedGreen = 0x28C83C;  // con_sucess.bmp's plug

// Carries the query into the EnumWindows callback and the result back out through its one LPARAM.
// A null found after the enumeration means that no window matched.
struct Search {
    DWORD process;
    std::string title;
    HWND found;
};

BOOL CALLBACK FindWindowTitled(HWND window, LPARAM data)
{
    auto& search = *reinterpret_cast<Search*>(data);
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    // A title of more than 127 bytes arrives cut short, so only shorter titles can be matched
    // whole.
    char text[128] = "";
    ::GetWindowTextA(window, text, sizeof text);
    // The process check keeps a window of the same title in another program from matching, and the
    // visibility check makes a hidden window count as absent.
    if (process == search.process && ::IsWindowVisible(window) && search.title == text) {
        search.found = window;
        // FALSE ends the enumeration, so the first match stands and no later window replaces it.
        return FALSE;
    }
    return TRUE;
}

HWND Titled(DWORD process, const char* title)
{
    Search search{process, title, nullptr};
    ::EnumWindows(FindWindowTitled, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Reads the first column of a row in another process's list view. Windows does not marshal the
// pointers of LVM_GETITEMTEXTA between processes, so both the LVITEMA and its text buffer have to
// live in the target's memory. A failure to open the process or allocate there comes back as a
// bracketed text, which then shows in the failed expectation.
std::string ListViewRow(DWORD processId, HWND list, int row)
{
    HANDLE process = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
    if (process == nullptr)
        return "(no access)";
    // One block holds both parts: the LVITEMA at its start and 260 bytes of text directly behind
    // it.
    const SIZE_T size = sizeof(LVITEMA) + 260;
    auto* remote = static_cast<uint8_t*>(::VirtualAllocEx(process, nullptr, size, MEM_COMMIT, PAGE_READWRITE));
    std::string text = "(no memory)";
    if (remote != nullptr) {
        LVITEMA item{};
        item.cchTextMax = 260;
        // An address in the target process. It must not be dereferenced here, only handed over and
        // read with ReadProcessMemory.
        item.pszText = reinterpret_cast<LPSTR>(remote + sizeof(LVITEMA));
        ::WriteProcessMemory(process, remote, &item, sizeof item, nullptr);
        ::SendMessageA(list, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(remote));
        // One byte more than is ever read, so the last stays zero and the text is terminated even
        // if all 260 bytes are filled.
        char buffer[261] = "";
        ::ReadProcessMemory(process, remote + sizeof(LVITEMA), buffer, 260, nullptr);
        text = buffer;
        ::VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    }
    ::CloseHandle(process);
    return text;
}

bool LoggedIn(InProcessServer& server)
{
    for (const QuoteServer::SessionInfo& s : server.Server().Sessions())
        if (s.loggedIn)
            return true;
    return false;
}

// The list's count once no push has changed it for a while.
LRESULT SettledCount(HWND list)
{
    LRESULT count = ::SendMessageA(list, LB_GETCOUNT, 0, 0);
    // Needs fifteen equal readings in a row, 100 ms apart, so about 1.5 seconds of quiet; a
    // changed count starts the tally again. It returns only once pushes stop, which is why the
    // commentary test sets the server's own interval to ten minutes.
    for (int quiet = 0; quiet < 15;) {
        ::Sleep(100);
        const LRESULT now = ::SendMessageA(list, LB_GETCOUNT, 0, 0);
        quiet = now == count ? quiet + 1 : 0;
        count = now;
    }
    return count;
}

TEST(PeltomarkEndToEnd, CommentaryPushesOpenTheFloatingWindowAndAddToIt)
{
    InProcessServer server([](QuoteServerConfig& c) {
        c.acceptAny = true;
        c.commentaryIntervalMs = 600000;  // only the control port's pushes
    });
    ASSERT_TRUE(server.Started());
    MarketTempFolder folder;
    PeltomarkProgram program;
    std::string error;
    ASSERT_TRUE(PeltomarkProgram::Install(folder.Path(), server.Port(), error)) << error;
    ::WritePrivateProfileStringA("UserData", "RealtimeInfoOpen", "1", (folder.Path() + "Setting\\Peltomark.ini").c_str());
    ASSERT_TRUE(program.Start(folder.Path()));
    ASSERT_NE(program.WaitForReport(), nullptr);
    ASSERT_TRUE(WaitUntil([&] { return LoggedIn(server); }, 40000)) << "no login";
    const DWORD id = program.ProcessId();
    HWND floating = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&] {
            // Looks before pushing, so a window that an earlier push opened late is taken without
            // sending another.
            if ((floating = Titled(id, "实时解盘")) != nullptr)
                return true;
            server.Control("commentary");
            return WaitUntil([&] { return (floating = Titled(id, "实时解盘")) != nullptr; }, 2000);
        },
        30000))
        << "no floating window after the commentary push";
    HWND list = ::GetDlgItem(floating, 1001);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return ::SendMessageA(list, LB_GETCOUNT, 0, 0) >= 1; }, 5000));
    // The retries above may have pushed more than once, so the baseline is whatever count the list
    // settles at, not a fixed 1.
    const LRESULT first = SettledCount(list);
    RECT rect = {}, screen = {};
    ::GetWindowRect(floating, &rect);
    ::GetWindowRect(::GetDesktopWindow(), &screen);
    EXPECT_EQ(rect.right - rect.left, 200);
    EXPECT_EQ(rect.bottom - rect.top, 220);
    EXPECT_EQ(rect.left, screen.right - 200);
    // The window is 220 high, so its lower edge ends 30 pixels above the screen's: on a screen
    // 1080 high it spans 830 to 1050.
    EXPECT_EQ(rect.top, screen.bottom - 250);
    // A second push adds to the same window.
    ASSERT_EQ(server.Control("commentary 1"), "ok");
    EXPECT_TRUE(WaitUntil([&] { return ::SendMessageA(list, LB_GETCOUNT, 0, 0) == first + 1; }, 10000));
    // The wait above shows that the count reaches first + 1; this shows that it stays there and
    // one push adds exactly one line.
    EXPECT_EQ(SettledCount(list), first + 1);
    EXPECT_EQ(Titled(id, "实时解盘"), floating);
    // Closed, the next push opens a new, empty one with that push alone.
    ::PostMessageA(floating, WM_CLOSE, 0, 0);
    // The old window must be gone before the next push, or Titled could find it again and pass it
    // off as the new one.
    ASSERT_TRUE(WaitUntil([&] { return !::IsWindow(floating); }, 10000));
    ASSERT_EQ(server.Control("commentary"), "ok");
    HWND again = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (again = Titled(id, "实时解盘")) != nullptr; }, 10000));
    EXPECT_EQ(SettledCount(::GetDlgItem(again, 1001)), 1);
    // Switched off in the profile, a push opens no window.
    ::WritePrivateProfileStringA("UserData", "RealtimeInfoOpen", "0", (folder.Path() + "Setting\\Peltomark.ini").c_str());
    ::PostMessageA(again, WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return !::IsWindow(again); }, 10000));
    ASSERT_EQ(server.Control("commentary"), "ok");
    // Here the wait is meant to run out: a window appearing at any time within the three seconds
    // fails the test.
    EXPECT_FALSE(WaitUntil([&] { return Titled(id, "实时解盘") != nullptr; }, 3000));
}

TEST(PeltomarkEndToEnd, ANoticeIsListedByTheStatusBarsInformationIcon)
{
    InProcessServer server([](QuoteServerConfig& c) { c.acceptAny = true; });
    ASSERT_TRUE(server.Started());
    MarketTempFolder folder;
    PeltomarkProgram program;
    std::string error;
    ASSERT_TRUE(PeltomarkProgram::Install(folder.Path(), server.Port(), error)) << error;
    ::CreateDirectoryA((folder.Path() + "Setting").c_str(), nullptr);
    MarketTempFolder::WriteBytes(folder.Path() + "Setting\\AdvanceFile.cfg", "[状态条设置]\r\nStatus_DispInfo=1\r\n");
    ASSERT_TRUE(program.Start(folder.Path()));
    ASSERT_NE(program.WaitForReport(), nullptr);
    ASSERT_TRUE(WaitUntil([&] { return LoggedIn(server); }, 40000)) << "no login";
    // The notice reaches the notifier, which keeps it in the user's ring.
    std::string ring;
    ASSERT_TRUE(WaitUntil(
        [&] {
            // Sent again on each try, so the ring may hold several copies; the checks below
            // therefore ask for at least one row.
            server.Control("notice 演示公告");
            WIN32_FIND_DATAA data;
            HANDLE users = ::FindFirstFileA((folder.Path() + "Temp\\*").c_str(), &data);
            if (users == INVALID_HANDLE_VALUE)
                return false;
            do {
                // The name of the folder under Temp is not known here, so each entry is tried
                // until one holds the file. Names starting with a dot are skipped, which leaves
                // out the "." and ".." entries.
                const std::string file = folder.Path() + "Temp\\" + data.cFileName + "\\2\\PrompList.dat";
                if (data.cFileName[0] != '.' && ::GetFileAttributesA(file.c_str()) != INVALID_FILE_ATTRIBUTES)
                    ring = file;
            } while (ring.empty() && ::FindNextFileA(users, &data));
            ::FindClose(users);
            return !ring.empty();
        },
        30000))
        << "the notice was not kept in a ring";
    HWND bar = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (bar = program.FindChild("ZqStatusBarWnd")) != nullptr; }, 15000));
    HWND main = ::GetAncestor(bar, GA_ROOT);
    ::ShowWindow(main, SW_RESTORE);
    ::SetWindowPos(main, HWND_TOPMOST, 0, 0, 1000, 700, SWP_NOACTIVATE);
    // The information icon is the cell after the connection icon's green plug.
    RECT rect = {};
    int plug = -1;
    ASSERT_TRUE(WaitUntil(
        [&] {
            ::GetWindowRect(bar, &rect);
            ScreenPixels pixels;
            if (!pixels.Capture(rect))
                return false;
            // Scans columns from the middle rightwards and stops at the first with a green pixel,
            // so plug is the plug's left edge and green in the left half is ignored.
            for (int x = pixels.Width() / 2; x < pixels.Width() && plug < 0; ++x)
                for (int y = 0; y < pixels.Height(); ++y)
                    if (pixels.At(x, y) == kConnectedGreen) {
                        plug = x;
                        break;
                    }
            return plug >= 0;
        },
        20000))
        << "no connection icon";
    // Counted from the bar's left edge, as the capture was: a plug found at column 700 gives a
    // click at 723, halfway down the bar.
    const int x = plug + 19 + 4, y = (rect.bottom - rect.top) / 2;
    ::PostMessageA(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    ::PostMessageA(bar, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    HWND list = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (list = Titled(program.ProcessId(), "信息列表")) != nullptr; }, 15000))
        << "no 信息列表 after a click at " << x;
    HWND view = ::GetDlgItem(list, 10427);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return ::SendMessageA(view, LVM_GETITEMCOUNT, 0, 0) >= 1; }, 5000));
    const std::string row = ListViewRow(program.ProcessId(), view, 0);
    // ListViewRow reads only the first column, so the notice's text and the 年 of its date must
    // both stand in that one cell.
    EXPECT_NE(row.find("  演示公告"), std::string::npos) << row;
    EXPECT_NE(row.find("年"), std::string::npos) << row;
    ::PostMessageA(list, WM_CLOSE, 0, 0);
}

}  // namespace
