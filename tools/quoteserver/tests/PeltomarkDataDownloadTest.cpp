// The server data download window in the running program: the main menu's 系统 → 数据下载(&L)...
// (30235) opens "从 127.0.0.1:N 下载" on a thread of its own, its tree lists the server's
// markets, and 日线 with 全部补充 for the Shanghai market files the server's day bars into the
// program's market folder until line 1011 reads "顺利完成".
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"
#include <commctrl.h>
#include <functional>
#include <string>
#include "PeltomarkProgram.h"
#include "ProgramWindows.h"
#include "shared/market/tests/MarketTempFolder.h"

namespace {

// The item's text, read through a block in the program's memory.
std::string RemoteItemText(HWND tree, DWORD process, HTREEITEM item)
{
    // Allocating and freeing need PROCESS_VM_OPERATION, the copies there and back need write and
    // read access. Without the handle the result is an empty text.
    HANDLE target = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process);
    if (target == nullptr)
        return {};
    // Item and text buffer lie in one block, so one write and one read carry both. The tree reads
    // this layout in its own process, so TVITEMA must have the same pointer size on both sides.
    struct Block {
        TVITEMA item;
        char text[256];
    } block = {};
    auto* remote = static_cast<Block*>(VirtualAllocEx(target, nullptr, sizeof block, MEM_COMMIT, PAGE_READWRITE));
    std::string text;
    block.item.mask = TVIF_TEXT;
    block.item.hItem = item;
    // The pointer must be valid in the program, not here: remote->text only computes an address in
    // the remote block and is never read through directly.
    block.item.pszText = remote != nullptr ? remote->text : nullptr;
    block.item.cchTextMax = sizeof block.text;
    DWORD_PTR result = 0;
    // Each step runs only if the one before succeeded; the message is given up on if the program
    // hangs. On failure text stays empty, which looks like an item without text, so the caller
    // simply polls again.
    if (remote != nullptr && WriteProcessMemory(target, remote, &block, sizeof block, nullptr) &&
        SendMessageTimeoutA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(remote), SMTO_ABORTIFHUNG, 10000, &result) &&
        ReadProcessMemory(target, remote, &block, sizeof block, nullptr))
        text.assign(block.text, strnlen(block.text, sizeof block.text));
    if (remote != nullptr)
        VirtualFreeEx(target, remote, 0, MEM_RELEASE);
    CloseHandle(target);
    return text;
}

bool RemoteCheck(HWND tree, DWORD process, HTREEITEM item)
{
    HANDLE target = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process);
    if (target == nullptr)
        return false;
    TVITEMA tv = {};
    tv.mask = TVIF_STATE;
    tv.hItem = item;
    // Only the state image bits are changed; selection and expansion of the item stay as they are.
    tv.stateMask = TVIS_STATEIMAGEMASK;
    // The state image index sits in bits 12 to 15, so index 2 becomes 0x2000. In a tree with check
    // boxes, 1 is the empty box and 2 the ticked one.
    tv.state = INDEXTOSTATEIMAGEMASK(2);
    void* remote = VirtualAllocEx(target, nullptr, sizeof tv, MEM_COMMIT, PAGE_READWRITE);
    DWORD_PTR result = 0;
    // SendMessageTimeoutA only tells that the message was answered; result holds the tree's own
    // answer, which is zero if it refused the change.
    const bool done = remote != nullptr && WriteProcessMemory(target, remote, &tv, sizeof tv, nullptr) &&
                      SendMessageTimeoutA(tree, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(remote), SMTO_ABORTIFHUNG,
                                          10000, &result) && result != 0;
    if (remote != nullptr)
        VirtualFreeEx(target, remote, 0, MEM_RELEASE);
    CloseHandle(target);
    return done;
}

std::string WindowText(HWND window)
{
    char text[512] = {};
    DWORD_PTR result = 0;
    // WM_GETTEXT is sent explicitly because GetWindowTextA can't read the text of a control in
    // another process. The system copies the buffer across; on a timeout the text stays empty.
    SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 10000, &result);
    return text;
}

// The day file of the code below a folder, in the Shanghai market's folder.
std::string FindShanghaiDayFile(const std::string& folder, const std::string& file)
{
    std::string found;
    // The walk calls itself, which a lambda held by auto could not do by its own name, hence
    // std::function. Each dir has to end with a backslash, because "*" and the names are appended
    // directly.
    std::function<void(const std::string&)> walk = [&](const std::string& dir) {
        WIN32_FIND_DATAA data;
        HANDLE find = FindFirstFileA((dir + "*").c_str(), &data);
        if (find == INVALID_HANDLE_VALUE)
            return;
        do {
            const std::string name = data.cFileName;
            // Following these two entries would walk the same folders without end.
            if (name == "." || name == "..")
                continue;
            // The file name alone is not enough, since another market may hold the same code:
            // "...\国内股票-上证证券\day\600000.day" matches, the same name in another market's day folder
            // doesn't.
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                walk(dir + name + "\\");
            else if (name == file && dir.find("国内股票-上证证券\\day\\") != std::string::npos)
                found = dir + name;
        } while (found.empty() && FindNextFileA(find, &data));
        FindClose(find);
    };
    walk(folder);
    return found;
}

}  // namespace

TEST(PeltomarkDataDownload, TheMenuWindowFilesTheShanghaiMarketsDayBars)
{
    InProcessServer server([](QuoteServerConfig& c) { c.acceptAny = true; });
    ASSERT_TRUE(server.Started());
    MarketTempFolder folder;
    PeltomarkProgram program;
    ASSERT_TRUE(program.InstallAndStart(folder.Path(), server.Port()));
    ASSERT_TRUE(WaitUntil([&] { return program.MainWindow() != nullptr; }, 60000));
    // A main window doesn't yet mean a connection, so the menu command waits until the server
    // itself counts a logged-in session.
    ASSERT_TRUE(WaitUntil([&] {
        for (const QuoteServer::SessionInfo& s : server.Server().Sessions())
            if (s.loggedIn)
                return true;
        return false;
    }, 60000)) << "the program never logged in";
    // Without this check, bars that were there from the start could pass for downloaded ones at
    // the end.
    ASSERT_TRUE(FindShanghaiDayFile(folder.Path(), "600000.day").empty()) << "the program folder starts without bars";

    // 系统 → 数据下载(&L)...
    ASSERT_TRUE(PostMessageA(program.MainWindow(), WM_COMMAND, 30235, 0));
    const std::string caption = "从 127.0.0.1:" + std::to_string(server.Port()) + " 下载";
    HWND window = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (window = VisibleWindowOf(program.ProcessId(), caption.c_str())) != nullptr; },
                          60000)) << "no window " << caption;
    EXPECT_NE(GetWindowThreadProcessId(window, nullptr), GetWindowThreadProcessId(program.MainWindow(), nullptr))
        << "the window runs on a thread of its own";

    const HWND tree = GetDlgItem(window, 1589);
    HTREEITEM shanghai = nullptr;
    // The whole tree is read again on each try, because the markets may be filled in after the
    // window opens. Handles come back as plain message results; only the texts need
    // RemoteItemText.
    ASSERT_TRUE(WaitUntil([&] {
        const auto root = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
        if (root == nullptr || RemoteItemText(tree, program.ProcessId(), root) != "所有品种")
            return false;
        for (auto item = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(root)));
             item != nullptr;
             item = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item))))
            if (RemoteItemText(tree, program.ProcessId(), item).find("上证") != std::string::npos) {
                shanghai = item;
                return true;
            }
        return false;
    }, 60000)) << "the tree never listed the Shanghai market";
    ASSERT_TRUE(RemoteCheck(tree, program.ProcessId(), shanghai));

    // 日线 is selected and 全部补充 checked as the window opens.
    EXPECT_EQ(SendMessageA(GetDlgItem(window, 1019), BM_GETCHECK, 0, 0), BST_CHECKED);
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(1006, BN_CLICKED), 0);
    // The text must be exactly equal, so a progress line or an error keeps the wait going until
    // its limit, and the failure message then shows what the line reads.
    ASSERT_TRUE(WaitUntil([&] { return WindowText(GetDlgItem(window, 1011)) == "顺利完成"; }, 120000))
        << "line 1011: " << WindowText(GetDlgItem(window, 1011));
    EXPECT_EQ(WindowText(GetDlgItem(window, 1006)), "&B开始");

    const std::string filed = FindShanghaiDayFile(folder.Path(), "600000.day");
    ASSERT_FALSE(filed.empty()) << "600000's day bars were not filed";
    // The same search runs over the demo folder, so both files are the Shanghai market's and the
    // comparison below can't mix up markets.
    const std::string held = FindShanghaiDayFile(DemoFolder(), "600000.day");
    ASSERT_FALSE(held.empty());
    EXPECT_EQ(MarketTempFolder::ReadBytes(filed), MarketTempFolder::ReadBytes(held)) << "the server's bars, byte for byte";

    PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(window); }, 30000));
    // Checked after the download window is gone, since closing it is the moment at which the
    // program could have ended as well.
    EXPECT_TRUE(IsWindow(program.MainWindow())) << "without 全部完成主程序关闭。 the program stays";
}
