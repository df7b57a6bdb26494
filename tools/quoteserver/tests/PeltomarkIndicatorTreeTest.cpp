// End to end: the information tree bar of Peltomark.exe holds the formula library's
// indicator tree. 资讯 → 资讯树 (28508) makes the bar with three pages: the indicator tree
// that Calcforge.dll made inside it (hidden), the information tree (shown) and the 选股 tree of
// Setting\SelectStockTree.ini; the frame's command 29461 shows the bar's first page, the
// indicator tree with the formula kinds at its top.
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"
#include <windows.h>
#include <commctrl.h>
#include <string>
#include <vector>
#include "PeltomarkProgram.h"
#include "ProgramWindows.h"

namespace {

// The text of a tree item of another process.
std::string RemoteTreeText(HWND tree, DWORD process, HTREEITEM item)
{
    // A tree view reads and fills the item structure in its own address space, so structure and
    // text buffer must both lie in the target process. VM_OPERATION is for allocating and freeing
    // there, VM_READ and VM_WRITE for the two copies.
    HANDLE target = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process);
    if (target == nullptr)
        return "(no access)";
    constexpr size_t kText = 256;
    // One block serves both purposes: the TVITEMA lies at its start and the 256 text bytes follow
    // directly, so the text begins at remote + sizeof(TVITEMA).
    auto* remote = static_cast<uint8_t*>(VirtualAllocEx(target, nullptr, sizeof(TVITEMA) + kText, MEM_COMMIT, PAGE_READWRITE));
    std::string text = "(no memory)";
    if (remote != nullptr) {
        TVITEMA request{};
        request.mask = TVIF_TEXT;
        request.hItem = item;
        // This address is valid only in the other process; here it is passed on but never
        // dereferenced.
        request.pszText = reinterpret_cast<LPSTR>(remote + sizeof(TVITEMA));
        request.cchTextMax = static_cast<int>(kText);
        char buffer[kText] = {};
        DWORD_PTR result = 0;
        // The three steps run in order and stop at the first failure, which leaves the text at
        // "(no memory)" even though the allocation succeeded. A hung program costs at most ten
        // seconds. Reading 255 of the 256 bytes keeps the buffer's last zero as terminator.
        if (WriteProcessMemory(target, remote, &request, sizeof request, nullptr) &&
            SendMessageTimeoutA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(remote), SMTO_ABORTIFHUNG, 10000, &result) &&
            ReadProcessMemory(target, remote + sizeof(TVITEMA), buffer, kText - 1, nullptr))
            text = buffer;
        VirtualFreeEx(target, remote, 0, MEM_RELEASE);
    }
    CloseHandle(target);
    return text;
}

std::vector<HWND> TreesOf(HWND bar)
{
    std::vector<HWND> trees;
    // Walks the bar's direct children only, hidden ones included, which matters because just one
    // page is visible at a time.
    for (HWND child = GetWindow(bar, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        char name[64] = "";
        GetClassNameA(child, name, sizeof name);
        if (lstrcmpiA(name, WC_TREEVIEWA) == 0)
            trees.push_back(child);
    }
    return trees;
}

TEST(PeltomarkEndToEnd, TheInformationTreeBarHoldsTheFormulaLibrarysIndicatorTree)
{
    InProcessServer server([](QuoteServerConfig& c) { c.acceptAny = true; });
    ASSERT_TRUE(server.Started());
    MarketTempFolder folder;
    // Declared after the server and the folder, so it is destroyed before them, while both still
    // exist.
    PeltomarkProgram program;
    std::string error;
    ASSERT_TRUE(PeltomarkProgram::Install(folder.Path(), server.Port(), error)) << error;
    ::CreateDirectoryA((folder.Path() + "Setting").c_str(), nullptr);
    MarketTempFolder::WriteBytes(folder.Path() + "Setting\\InfoTree.ini", "[演示资讯]\r\n公司新闻=news;html\r\n");
    // One section with one entry gives the two items the count of the 选股 tree is checked against.
    MarketTempFolder::WriteBytes(folder.Path() + "Setting\\SelectStockTree.ini", "[技术选股]\r\n放量=VOL>MA5;c\r\n");
    ASSERT_TRUE(program.Start(folder.Path()));
    ASSERT_NE(program.WaitForReport(), nullptr);
    HWND main = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (main = program.MainWindow()) != nullptr; }, 15000));
    ::PostMessageA(main, WM_COMMAND, 28508, 0);  // 资讯(&I) → 资讯树
    HWND info = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&] {
            // Looked up afresh on each poll, since the tree may not exist yet, or may still be
            // hidden or unfilled.
            info = program.FindChild(WC_TREEVIEWA);
            return info != nullptr && ::IsWindowVisible(info) && ::GetDlgCtrlID(info) == 1001 &&
                   TreeView_GetCount(info) >= 2;
        },
        20000))
        << "no information tree";
    const HWND bar = ::GetParent(info);
    HWND indicator = nullptr, select = nullptr;
    // The indicator tree and the information tree share the control id 1001, so the first is told
    // apart by not being the handle found above. The id 1002 is enough for the 选股 tree.
    for (HWND tree : TreesOf(bar)) {
        if (tree != info && ::GetDlgCtrlID(tree) == 1001)
            indicator = tree;
        if (::GetDlgCtrlID(tree) == 1002)
            select = tree;
    }
    ASSERT_NE(indicator, nullptr) << "the formula library made no tree in the bar";
    EXPECT_FALSE(::IsWindowVisible(indicator)) << "资讯树 shows the information tree";
    ASSERT_NE(select, nullptr) << "no 选股 page";
    EXPECT_FALSE(::IsWindowVisible(select));
    EXPECT_EQ(TreeView_GetCount(select), 2u) << "技术选股 and 放量";

    // 29461 hides the shown bar; again, it shows it on its first page.
    ::PostMessageA(main, WM_COMMAND, 29461, 0);
    // The same command hides and shows the bar, so the hiding must be seen before the command is
    // posted again.
    ASSERT_TRUE(WaitUntil([&] { return !::IsWindowVisible(bar); }, 10000));
    ::PostMessageA(main, WM_COMMAND, 29461, 0);
    // IsWindowVisible also requires every parent to be visible, so this proves both that the bar
    // is back and that its indicator page is the shown one.
    ASSERT_TRUE(WaitUntil([&] { return ::IsWindowVisible(indicator) != FALSE; }, 10000)) << "the indicator page is not shown";
    EXPECT_FALSE(::IsWindowVisible(info));
    ASSERT_GE(TreeView_GetCount(indicator), 4u);
    // An item handle means something only to the tree that gave it; it is merely handed back in
    // later messages.
    const HTREEITEM first = TreeView_GetRoot(indicator);
    EXPECT_EQ(RemoteTreeText(indicator, program.ProcessId(), first), "技术指标") << "the formula kinds head the tree";
    EXPECT_NE(TreeView_GetChild(indicator, first), nullptr);
    EXPECT_NE(TreeView_GetItemState(indicator, first, TVIS_EXPANDED) & TVIS_EXPANDED, 0u) << "shown with its first item open";
}

}  // namespace
