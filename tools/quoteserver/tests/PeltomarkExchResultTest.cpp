// The back-test wizard in the running program: 分析 → 系统测试... (command 30086, the tool
// request 0x950 of the formula library) opens "系统测试平台"; the demo tree's average-cross system
// chosen on ①, 600000 added on ④ through the keyboard wizard, 执行 on ⑤ runs the demo market's
// bars and "评测结果" shows the run's summary, whose 保存结果 writes an ".exh" that exhdump reads with
// the same figures; 关闭(&C) ends the request.
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"
#include <commctrl.h>
#include <richedit.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "PeltomarkProgram.h"
#include "ProgramWindows.h"

namespace {

// The first row holds ids on the result window, the second ids on the wizard and its pages.
// GetDlgItem looks only among direct children, so each id has to be paired with the window that
// holds the control.
constexpr int kTab = 7038, kClose = 7087, kReport = 50004;
constexpr int kBack = 12323, kNext = 12324, kRun = 12325, kWizardClose = 7047, kAdd = 1014, kStocks = 1335, kProgress = 40000;
constexpr char kCaption[] = "交易系统-均线交叉(5,20)-评测结果";

// The rich edit's text in code page 936, read through memory of the other process.
std::string RemoteReportText(HWND edit, DWORD process)
{
    // EM_GETTEXTEX is above WM_USER, so Windows does not carry its pointers across processes. Both
    // the request and the text buffer must therefore lie in the target's own memory.
    HANDLE target = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process);
    if (target == nullptr)
        return "(no access)";
    constexpr size_t kText = 32 * 1024;
    // One block serves both: the GETTEXTEX record at its start and the text right behind it, at
    // remote + sizeof ask.
    auto* remote = static_cast<uint8_t*>(VirtualAllocEx(target, nullptr, sizeof(GETTEXTEX) + kText, MEM_COMMIT, PAGE_READWRITE));
    // This text stays the result when the allocation, the write, the message or the read fails, so
    // a later comparison prints it rather than an empty string.
    std::string text = "(no memory)";
    if (remote != nullptr) {
        // GT_USECRLF makes line ends arrive as CR LF, which LineWith and ValueAfter rely on to
        // find where a line stops. The size given is one byte less than the buffer.
        GETTEXTEX ask{static_cast<DWORD>(kText - 1), GT_USECRLF, 936, nullptr, nullptr};
        std::string buffer(kText, '\0');
        DWORD_PTR length = 0;
        if (WriteProcessMemory(target, remote, &ask, sizeof ask, nullptr) &&
            SendMessageTimeoutA(edit, EM_GETTEXTEX, reinterpret_cast<WPARAM>(remote), reinterpret_cast<LPARAM>(remote + sizeof ask),
                                SMTO_ABORTIFHUNG, 10000, &length) &&
            ReadProcessMemory(target, remote + sizeof ask, buffer.data(), kText - 1, nullptr))
            text = buffer.substr(0, length);
        VirtualFreeEx(target, remote, 0, MEM_RELEASE);
    }
    CloseHandle(target);
    return text;
}

// The folder keeps its trailing separator, so callers append a name directly: "C:\x\tests.exe"
// gives "C:\x\".
std::string TestBinFolder()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    const std::string s = path;
    return s.substr(0, s.find_last_of("\\/") + 1);
}

// Cuts out the whole line around the first occurrence of piece, without its CR LF. In
// "ab\r\ncd\r\n" the piece "d" is at 5 and the line break before it at 2, so the line runs from 4
// up to 6: "cd". On the last line without a break the count becomes huge and substr stops at the
// text's end. A missing piece gives a marker that shows up in the failure message.
std::string LineWith(const std::string& text, const std::string& piece)
{
    const size_t at = text.find(piece);
    if (at == std::string::npos)
        return "<no " + piece + ">";
    const size_t start = text.rfind("\r\n", at);
    const size_t from = start == std::string::npos ? 0 : start + 2;
    return text.substr(from, text.find("\r\n", at) - from);
}

// Reads from the end of the label up to the next blank or CR. A blank directly after the label
// gives an empty string, and a missing label gives a marker; atoi turns both into 0.
std::string ValueAfter(const std::string& text, const std::string& label)
{
    const size_t at = text.find(label);
    if (at == std::string::npos)
        return "<no " + label + ">";
    const size_t from = at + label.size();
    return text.substr(from, text.find_first_of(" \r", from) - from);
}


// The callback captures nothing, as a Windows callback must, so the criteria and the result travel
// through the LPARAM. Returning FALSE ends the enumeration at the first match; null means there
// was none.
HWND FindTopLevel(DWORD process, const char* windowClass)
{
    struct Search {
        DWORD process;
        const char* windowClass;
        HWND found;
    } search{process, windowClass, nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            char name[64] = {};
            GetClassNameA(window, name, sizeof name);
            if (owner == s.process && IsWindowVisible(window) && lstrcmpA(name, s.windowClass) == 0) {
                s.found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// EnumChildWindows also descends into grandchildren, so controls on a nested page are reached.
// IsWindowVisible is false when a parent is hidden, which keeps a control of the same class on a
// hidden page from being taken.
HWND FindDescendant(HWND parent, const char* windowClass)
{
    struct Search {
        const char* windowClass;
        HWND found;
    } search{windowClass, nullptr};
    EnumChildWindows(
        parent,
        [](HWND window, LPARAM data) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(data);
            char name[64] = {};
            GetClassNameA(window, name, sizeof name);
            if (lstrcmpA(name, s.windowClass) == 0 && IsWindowVisible(window)) {
                s.found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The first tree item whose text begins so, read through memory of the other process; null when none.
HTREEITEM FindTreeItem(HWND tree, DWORD process, const std::string& wanted)
{
    HANDLE target = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process);
    if (target == nullptr)
        return nullptr;
    // The item record and its text buffer share one block in the tree's process, because the
    // control writes the text through pszText there.
    auto* remote = static_cast<uint8_t*>(VirtualAllocEx(target, nullptr, sizeof(TVITEMA) + 260, MEM_COMMIT, PAGE_READWRITE));
    HTREEITEM found = nullptr;
    // Each entry is the first item of a sibling chain still to be walked. An empty tree puts a
    // null here, which the inner loop passes over. Item handles belong to the other process and
    // are only handed back to it in messages.
    std::vector<HTREEITEM> pending{reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0))};
    while (remote != nullptr && found == nullptr && !pending.empty()) {
        HTREEITEM item = pending.back();
        pending.pop_back();
        // A whole chain is walked before any child chain, and the chain pushed last comes next.
        // With A and B at the root the order is A, B, B's children, then A's children, so the
        // match found first need not be the topmost on screen.
        for (; item != nullptr && found == nullptr;
             item = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)))) {
            // The record is built and written anew for each item, since the control fills in the
            // remote copy when it answers.
            TVITEMA ask{};
            ask.mask = TVIF_TEXT | TVIF_HANDLE;
            ask.hItem = item;
            ask.pszText = reinterpret_cast<char*>(remote + sizeof ask);
            ask.cchTextMax = 259;
            char text[260] = {};
            if (WriteProcessMemory(target, remote, &ask, sizeof ask, nullptr) &&
                SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(remote)) &&
                ReadProcessMemory(target, remote + sizeof ask, text, 259, nullptr) && std::string(text).rfind(wanted, 0) == 0)
                found = item;
            // A branch may fill its items when it is first expanded.
            SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
            // The child is asked for only after the expand message has returned; asked earlier, a
            // branch filled on expansion would look like a leaf.
            if (auto child = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item))))
                pending.push_back(child);
        }
    }
    if (remote != nullptr)
        VirtualFreeEx(target, remote, 0, MEM_RELEASE);
    CloseHandle(target);
    return found;
}

// WM_GETTEXT is sent because GetWindowText does not fetch a control's text from another process,
// while the system does carry this message's buffer across. A window that does not answer in time
// gives an empty string.
std::string Text(HWND window)
{
    char text[256] = {};
    SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 10000, nullptr);
    return text;
}

// The program's file dialog: a dialog with the name box of the system's file dialogs.
HWND FileDialogOf(DWORD process)
{
    struct Search {
        DWORD process;
        HWND found;
    } search{process, nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            char name[16] = {};
            GetClassNameA(window, name, sizeof name);
            // #32770 is the class of ordinary dialogs too, so one of the two file name controls
            // must be present as well. A class name too long for the buffer arrives cut short and
            // cannot equal the short name compared here.
            if (owner == s.process && IsWindowVisible(window) && lstrcmpA(name, "#32770") == 0 &&
                (GetDlgItem(window, 0x47C) != nullptr || GetDlgItem(window, 0x480) != nullptr)) {
                s.found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// What exhdump prints for the file.
std::string ExhDump(const std::string& path)
{
    // cmd /c takes the whole line in a pair of quotes of its own.
    const std::string command = "\"\"" + TestBinFolder() + "exhdump.exe\" \"" + path + "\"\"";
    // Binary mode keeps the CR LF pairs in the output; the test searches the dump for lines
    // enclosed in them.
    FILE* pipe = _popen(command.c_str(), "rb");
    if (pipe == nullptr)
        return "<exhdump did not start>";
    std::string text;
    char chunk[4096];
    for (size_t n; (n = fread(chunk, 1, sizeof chunk, pipe)) > 0;)
        text.append(chunk, n);
    _pclose(pipe);
    return text;
}

// The click is posted, not sent, so a handler that opens a modal dialog or starts a long run does
// not hold up the test. The effect has to be awaited afterwards.
void Press(HWND dialog, int id)
{
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

}  // namespace

TEST(PeltomarkEndToEndExchWizard, TheWizardTestsTheChosenSystemOverATypedSecurity)
{
    InProcessServer server{[](QuoteServerConfig& c) { c.acceptAny = true; }};
    MarketTempFolder folder;
    // Declared last, so destroyed first: the program object goes before the folder and the server
    // it was started on.
    PeltomarkProgram program;
    ASSERT_TRUE(server.Started());
    std::string error;
    DemoMarketOptions demo = SmallDemo();
    // The bars have to reach up to the present, because the wizard's buy page is left at its
    // default of the last year; a fixed end date would in time leave that period empty.
    demo.endDate = 0;
    demo.years = 2;
    ASSERT_GT(DemoMarket(demo).Write(folder.Path()), 0);
    ASSERT_TRUE(PeltomarkProgram::Install(folder.Path(), server.Port(), error)) << error;
    // The result is not checked because the folder may exist already. CopyFile creates no folders,
    // so a real failure shows in the next assertion.
    CreateDirectoryA(folder.File("Setting").c_str(), nullptr);
    ASSERT_TRUE(CopyFileA((TestBinFolder() + "Setting\\EXCHTIP.INI").c_str(), folder.File("Setting\\EXCHTIP.INI").c_str(), FALSE));
    ASSERT_TRUE(program.Start(folder.Path()));
    ASSERT_NE(program.WaitForReport(), nullptr) << "no report";
    const HWND main = program.MainWindow();
    ASSERT_NE(main, nullptr);
    const DWORD process = program.ProcessId();

    HWND wizard = nullptr;
    ASSERT_TRUE(PostMessageA(main, WM_COMMAND, 30086, 0));
    ASSERT_TRUE(WaitUntil([&] { return (wizard = VisibleWindowOf(process, "系统评测-选择方法")) != nullptr; }, 120000))
        << "30086 opened no test wizard";
    EXPECT_EQ(Text(wizard), "系统评测-选择方法");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(wizard, kBack)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(wizard, kRun)));

    // ①: the demo tree's average-cross system, chosen in the formula tab's tree.
    const HWND tree = FindDescendant(wizard, "SysTreeView32");
    ASSERT_NE(tree, nullptr);
    const HTREEITEM cross = FindTreeItem(tree, process, "均线交叉-");
    ASSERT_NE(cross, nullptr) << "the tree lists no 均线交叉 among " << SendMessageA(tree, TVM_GETCOUNT, 0, 0) << " items";
    // Selecting the caret item makes the tree notify its parent, as a user's click would. The
    // message is sent, so the choice is normally in place before the Next click is posted.
    SendMessageTimeoutA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(cross), SMTO_ABORTIFHUNG, 10000, nullptr);
    Press(wizard, kNext);
    // The caption carries both the system's name and the page's name, so this one wait shows that
    // the selection was taken and that the page has turned.
    ASSERT_TRUE(WaitUntil([&] { return Text(wizard) == "系统评测-均线交叉-买入设置"; }, 30000)) << Text(wizard);
    // ② keeps the last year, ③ the default close rules.
    Press(wizard, kNext);
    ASSERT_TRUE(WaitUntil([&] { return Text(wizard) == "系统评测-均线交叉-平仓设置"; }, 30000)) << Text(wizard);
    Press(wizard, kNext);
    ASSERT_TRUE(WaitUntil([&] { return Text(wizard) == "系统评测-均线交叉-市场模型设置"; }, 30000)) << Text(wizard);

    // ④: 600000 typed into the keyboard wizard that 加入股票 opens.
    const HWND stocks = FindDescendant(wizard, "SysListView32");
    ASSERT_NE(stocks, nullptr);
    // The list's length is taken before the addition, so the checks below hold whether or not the
    // list starts empty.
    const int before = RowCount(stocks);
    // The add button sits on the page that holds the list, not on the wizard itself, hence the
    // list's parent.
    Press(GetParent(stocks), kAdd);
    HWND keyboard = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (keyboard = FindTopLevel(process, "CWndKeyboard")) != nullptr; }, 30000))
        << "加入股票 opened no keyboard wizard";
    const HWND edit = GetDlgItem(keyboard, 102);
    ASSERT_NE(edit, nullptr);
    SendMessageTimeoutA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("600000"), SMTO_ABORTIFHUNG, 5000, nullptr);
    PostMessageA(edit, WM_KEYDOWN, VK_RETURN, 1);
    ASSERT_TRUE(WaitUntil([&] { return RowCount(stocks) == before + 1; }, 30000)) << "600000 was not added";
    // Rows count from 0, so the old row count is the index of the added row: with 0 rows before,
    // it is row 0.
    EXPECT_EQ(RemoteCell(stocks, process, before, 0), "600000");

    Press(wizard, kNext);
    ASSERT_TRUE(WaitUntil([&] { return Text(wizard) == "系统评测-均线交叉-测试设置"; }, 30000)) << Text(wizard);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(GetDlgItem(wizard, kRun)) != FALSE; }, 10000));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(wizard, kNext)));

    Press(wizard, kRun);
    HWND dialog = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (dialog = VisibleWindowOf(process, kCaption)) != nullptr; }, 120000))
        << "执行 showed no " << kCaption;
    EXPECT_EQ(Text(GetDlgItem(wizard, kRun)), "执行");
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(wizard, kProgress))) << "the bar goes with the run";
    const HWND report = GetDlgItem(dialog, kReport);
    ASSERT_NE(report, nullptr);
    const std::string summary = RemoteReportText(report, process);
    // Lengths are bytes in code page 936, where each of the six heading characters takes two: 30
    // dashes, 12 bytes of heading, 35 dashes.
    EXPECT_EQ(summary.substr(0, 30 + 12 + 35), std::string(30, '-') + "系统测试摘要" + std::string(35, '-'));
    const int count = before + 1;
    // The padding shrinks by one when the count gets a second digit, so the field keeps its width:
    // 1 + 13 and 2 + 12 both make 14 bytes.
    EXPECT_EQ(LineWith(summary, "测试股票:"), std::string(9, ' ') + "测试股票:" + "共" + std::to_string(count) + "支" +
                                                  std::string(count < 10 ? 13 : 12, ' '));
    // The blank in front of the label keeps a longer label that ends in the same characters from
    // matching.
    const int trades = std::atoi(ValueAfter(summary, " 交易次数:").c_str());
    EXPECT_GT(trades, 0) << summary;

    // 保存结果 writes the ".exh" where the file dialog is told; exhdump reads the same figures.
    const std::string saved = folder.File("wizard.exh");
    // With any earlier file gone, the file's existence below shows that this save wrote it.
    DeleteFileA(saved.c_str());
    Press(dialog, 7056);
    HWND files = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (files = FileDialogOf(process)) != nullptr; }, 30000)) << "保存结果 opened no file dialog";
    // Which of the two name controls exists depends on the dialog's style, so each one present
    // gets the full path.
    for (int id : {0x47C, 0x480})
        if (const HWND name = GetDlgItem(files, id))
            SendMessageTimeoutA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(saved.c_str()), SMTO_ABORTIFHUNG, 5000, nullptr);
    PostMessageA(files, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitUntil([&] { return GetFileAttributesA(saved.c_str()) != INVALID_FILE_ATTRIBUTES && !IsWindow(files); }, 30000))
        << "no " << saved;
    const std::string dump = ExhDump(saved);
    // The line breaks on both sides force a whole-line match: 12 trades would otherwise also be
    // found in a line saying 123.
    EXPECT_NE(dump.find("\r\n交易次数=" + std::to_string(trades) + "\r\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("\r\n股票数=" + std::to_string(count) + "\r\n"), std::string::npos) << dump;

    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(kClose, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, kClose)));
    Press(wizard, kWizardClose);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(wizard); }, 30000)) << "关闭 ends the test request";
    // WM_NULL does nothing by itself; an answer shows that the main window still handles messages
    // after the wizard has closed.
    DWORD_PTR answer = 0;
    EXPECT_TRUE(SendMessageTimeoutA(main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 10000, &answer));
}
