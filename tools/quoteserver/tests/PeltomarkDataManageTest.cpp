// The data management sheet in the running program: the page frame's command 30236 (系统 →
// 数据维护(&M)...) opens "数据管理" on its build page, whose list holds the market's
// categories; Enter keeps it and "退出" closes it.
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"
#include <commctrl.h>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "PeltomarkProgram.h"
#include "ProgramWindows.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tools/demodata/DemoMarket.h"

TEST(PeltomarkDataManage, TheMenuCommandOpensTheSheetOnItsBuildPage)
{
    InProcessServer server([](QuoteServerConfig& c) { c.acceptAny = true; });
    ASSERT_TRUE(server.Started());
    MarketTempFolder folder;
    std::string error;
    ASSERT_TRUE(PeltomarkProgram::Install(folder.Path(), server.Port(), error)) << error;
    PeltomarkProgram program;
    ASSERT_TRUE(program.Start(folder.Path()));
    HWND client = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (client = program.FindChild("MDIClient")) != nullptr; }, 60000));
    ASSERT_TRUE(WaitUntil([&] { return ActivePage(client) != nullptr; }, 60000));
    // The market tables come with the login: the build page lists their categories.
    ASSERT_TRUE(WaitUntil([&] {
        for (const QuoteServer::SessionInfo& s : server.Server().Sessions())
            if (s.loggedIn)
                return true;
        return false;
    }, 60000)) << "the program never logged in";

    // The main menu's item: the main window hands it to the active page frame. The page lists
    // the market tables as they are when it opens: until the market initialisation is through
    // they may be empty, and the sheet is opened again.
    HWND sheet = nullptr, list = nullptr;
    const auto openSheet = [&] {
        if (!PostMessageA(program.MainWindow(), WM_COMMAND, 30236, 0) ||
            !WaitUntil([&] { return (sheet = VisibleWindowOf(program.ProcessId(), "数据管理")) != nullptr; }, 30000))
            return false;
        list = nullptr;
        EnumChildWindows(sheet, [](HWND child, LPARAM found) {
            char name[32] = {};
            GetClassNameA(child, name, sizeof name);
            if (GetDlgCtrlID(child) != 1002 || lstrcmpiA(name, "SysListView32") != 0 || !IsWindowVisible(child))
                return TRUE;
            *reinterpret_cast<HWND*>(found) = child;
            return FALSE;
        }, reinterpret_cast<LPARAM>(&list));
        if (list != nullptr && RowCount(list) > 0)
            return true;
        PostMessageA(sheet, WM_COMMAND, IDCANCEL, 0);
        WaitUntil([&] { return !IsWindow(sheet); }, 10000);
        return false;
    };
    ASSERT_TRUE(WaitUntil(openSheet, 90000)) << "the sheet never showed the market's categories";
    bool aShares = false;
    for (int row = 0; row < RowCount(list) && !aShares; ++row)
        aShares = RemoteCell(list, program.ProcessId(), row, 0) == "A股";
    EXPECT_TRUE(aShares) << "the Shanghai A-share category is offered";

    // Enter does nothing; 退出 closes the sheet.
    PostMessageA(sheet, WM_COMMAND, IDOK, 0);
    char exitText[16] = {};
    GetWindowTextA(GetDlgItem(sheet, IDCANCEL), exitText, sizeof exitText);
    EXPECT_STREQ(exitText, "退出");
    PostMessageA(sheet, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(sheet); }, 30000)) << "退出 closes the sheet";
}

namespace {

// Sends a message whose lParam is a record in the program's memory: the record is copied
// there, and back after the call.
template <class Record>
bool SendRemote(HWND window, DWORD process, UINT message, WPARAM wParam, Record& record)
{
    HANDLE target = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process);
    if (target == nullptr)
        return false;
    void* remote = VirtualAllocEx(target, nullptr, sizeof record, MEM_COMMIT, PAGE_READWRITE);
    DWORD_PTR result = 0;
    const bool sent = remote != nullptr && WriteProcessMemory(target, remote, &record, sizeof record, nullptr) &&
                      SendMessageTimeoutA(window, message, wParam, reinterpret_cast<LPARAM>(remote), SMTO_ABORTIFHUNG,
                                          10000, &result) &&
                      ReadProcessMemory(target, remote, &record, sizeof record, nullptr);
    if (remote != nullptr)
        VirtualFreeEx(target, remote, 0, MEM_RELEASE);
    CloseHandle(target);
    return sent;
}

// The visible child of the window with the control id (and class, when given).
HWND VisibleChild(HWND parent, int id, const char* windowClass = nullptr)
{
    struct Search {
        int id;
        const char* windowClass;
        HWND found;
    } search{id, windowClass, nullptr};
    EnumChildWindows(parent, [](HWND child, LPARAM data) {
        auto& s = *reinterpret_cast<Search*>(data);
        char name[32] = {};
        GetClassNameA(child, name, sizeof name);
        if (GetDlgCtrlID(child) != s.id || !IsWindowVisible(child) ||
            (s.windowClass != nullptr && lstrcmpiA(name, s.windowClass) != 0))
            return TRUE;
        s.found = child;
        return FALSE;
    }, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A started program over its folder, logged in, its sheet "数据管理" open with the market's
// categories listed.
struct SheetProgram {
    PeltomarkProgram program;
    HWND sheet = nullptr;
    bool Open(const std::string& folder, InProcessServer& server)
    {
        if (!program.Start(folder))
            return false;
        HWND client = nullptr;
        if (!WaitUntil([&] { return (client = program.FindChild("MDIClient")) != nullptr; }, 60000) ||
            !WaitUntil([&] { return ActivePage(client) != nullptr; }, 60000))
            return false;
        return WaitUntil([&] {
            if (!PostMessageA(program.MainWindow(), WM_COMMAND, 30236, 0) ||
                !WaitUntil([&] { return (sheet = VisibleWindowOf(program.ProcessId(), "数据管理")) != nullptr; }, 30000))
                return false;
            const HWND list = VisibleChild(sheet, 1002, "SysListView32");
            if (list != nullptr && RowCount(list) > 0)
                return true;
            PostMessageA(sheet, WM_COMMAND, IDCANCEL, 0);
            WaitUntil([&] { return !IsWindow(sheet); }, 10000);
            return false;
        }, 90000);
    }
};

// The day file of 600000 below a program folder, by its market's folder name.
std::string FindDayFile(const std::string& folder)
{
    std::string found;
    std::function<void(const std::string&)> walk = [&](const std::string& dir) {
        WIN32_FIND_DATAA data;
        HANDLE find = FindFirstFileA((dir + "*").c_str(), &data);
        if (find == INVALID_HANDLE_VALUE)
            return;
        do {
            const std::string name = data.cFileName;
            if (name == "." || name == "..")
                continue;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                walk(dir + name + "\\");
            else if (name == "600000.day" && dir.find("国内股票-上证证券\\day\\") != std::string::npos)
                found = dir + name;
        } while (found.empty() && FindNextFileA(find, &data));
        FindClose(find);
    };
    walk(folder);
    return found;
}

struct DayBar {
    int32_t date, open, high, low, close, amount;
    uint32_t volume;
    bool operator==(const DayBar& o) const
    {
        return date == o.date && open == o.open && high == o.high && low == o.low && close == o.close &&
               volume == o.volume;
    }
};

std::vector<DayBar> BarsFrom(const std::string& bytes, int first, int last)
{
    std::vector<DayBar> bars;
    for (size_t at = 0; at + 40 <= bytes.size(); at += 40) {
        DayBar bar{};
        std::memcpy(&bar, bytes.data() + at, sizeof bar);
        if (bar.date >= first && bar.date <= last)
            bars.push_back(bar);
    }
    return bars;
}

}  // namespace

// The build page exports 30 days of the Shanghai A shares' day bars of a program with the demo
// market into a ".kvt"; the install page of a second program puts them into its own store,
// whose bars for those days are the first program's.
TEST(PeltomarkDataManage, BuiltDaysInstallIntoASecondProgram)
{
    InProcessServer server([](QuoteServerConfig& c) { c.acceptAny = true; });
    ASSERT_TRUE(server.Started());
    MarketTempFolder first, second;
    std::string error;
    ASSERT_GT(DemoMarket(SmallDemo()).Write(first.Path()), 0);
    ASSERT_TRUE(PeltomarkProgram::Install(first.Path(), server.Port(), error)) << error;
    ASSERT_TRUE(PeltomarkProgram::Install(second.Path(), server.Port(), error)) << error;
    const std::string source = FindDayFile(first.Path());
    ASSERT_FALSE(source.empty()) << "the demo market's day bars of 600000";
    const std::string output = first.Path() + "built.kvt";

    {
        SheetProgram builder;
        ASSERT_TRUE(builder.Open(first.Path(), server)) << "the first program's sheet";
        const DWORD process = builder.program.ProcessId();
        const HWND list = VisibleChild(builder.sheet, 1002, "SysListView32");
        const HWND page = GetParent(list);
        // Both markets' A shares (600000 among the Shanghai ones).
        int ticked = 0;
        for (int row = 0; row < RowCount(list); ++row) {
            if (RemoteCell(list, process, row, 0) != "A股")
                continue;
            LVITEMA tick{};
            tick.mask = LVIF_IMAGE;
            tick.iItem = row;
            tick.iImage = 1;
            ASSERT_TRUE(SendRemote(list, process, LVM_SETITEMA, 0, tick));
            ++ticked;
        }
        ASSERT_GE(ticked, 1);
        DWORD_PTR result = 0;
        SendMessageTimeoutA(GetDlgItem(page, 1022), BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 10000, &result);
        SendMessageTimeoutA(GetDlgItem(page, 1019), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("30"), SMTO_ABORTIFHUNG,
                            10000, &result);
        SendMessageTimeoutA(GetDlgItem(page, 1006), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(output.c_str()),
                            SMTO_ABORTIFHUNG, 10000, &result);
        PostMessageA(GetDlgItem(page, 1007), BM_CLICK, 0, 0);
        // Written aside: the file appears whole.
        ASSERT_TRUE(WaitUntil([&] { return MarketTempFolder::ReadBytes(output).size() > 16; }, 60000))
            << "nothing exported";
    }

    SheetProgram installer;
    ASSERT_TRUE(installer.Open(second.Path(), server)) << "the second program's sheet";
    const DWORD process = installer.program.ProcessId();
    const HWND tabs = FindWindowExA(installer.sheet, nullptr, "SysTabControl32", nullptr);
    ASSERT_NE(tabs, nullptr);
    RECT tab{};
    ASSERT_TRUE(SendRemote(tabs, process, TCM_GETITEMRECT, 1, tab));
    const LPARAM at = MAKELPARAM((tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2);
    PostMessageA(tabs, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(tabs, WM_LBUTTONUP, 0, at);
    HWND combo = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (combo = VisibleChild(installer.sheet, 1005)) != nullptr; }, 20000))
        << "the install page";
    const HWND page = GetParent(combo);
    DWORD_PTR result = 0;
    SendMessageTimeoutA(GetDlgItem(page, 1006), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(output.c_str()),
                        SMTO_ABORTIFHUNG, 10000, &result);
    PostMessageA(GetDlgItem(page, 1007), BM_CLICK, 0, 0);
    std::string installed;
    const std::string target = second.Path() + source.substr(first.Path().size());
    ASSERT_TRUE(WaitUntil([&] { return !(installed = MarketTempFolder::ReadBytes(target)).empty(); }, 60000))
        << "nothing installed at " << target;

    const std::string original = MarketTempFolder::ReadBytes(source);
    const std::vector<DayBar> all = BarsFrom(original, 0, 99999999);
    ASSERT_FALSE(all.empty());
    const int last = all.back().date;
    // The days exported: from 30 days before today on.
    const std::vector<DayBar> exported = BarsFrom(installed, 0, 99999999);
    ASSERT_FALSE(exported.empty());
    EXPECT_EQ(exported, BarsFrom(original, exported.front().date, last));
    EXPECT_LE(exported.size(), 23u) << "30 calendar days hold at most 23 weekdays";
}
