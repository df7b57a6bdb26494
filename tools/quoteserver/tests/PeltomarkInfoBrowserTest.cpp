// End to end: the server's commentary push is filed as the commentary's favourites, and
// 资讯 → 实时解盘 in Peltomark.exe opens the information browser listing it, its first row
// selected and its text in the content pane (the stored commentary, which the server holds too).
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"
#include <windows.h>
#include <commctrl.h>
#include <functional>
#include <string>
#include <vector>
#include "PeltomarkProgram.h"
#include "ProgramWindows.h"

namespace {

// Carries the search through the LPARAM of EnumWindows. The title is borrowed and must outlive the
// enumeration; found is written only on a match.
struct TitledWindow {
    DWORD process;
    const char* title;
    HWND found;
};

BOOL CALLBACK FindTitled(HWND window, LPARAM data)
{
    auto& search = *reinterpret_cast<TitledWindow*>(data);
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    // Holds 127 characters and a terminator; a longer title is cut and so cannot equal a longer
    // search title.
    char text[128] = "";
    ::GetWindowTextA(window, text, sizeof text);
    // The browser, not the floating commentary window of the same title.
    if (process == search.process && ::IsWindowVisible(window) && std::string(text) == search.title &&
        ::GetDlgItem(window, 10158) != nullptr) {
        search.found = window;
        // Returning FALSE ends the enumeration and makes EnumWindows itself return FALSE, so
        // callers look at found, not at that result.
        return FALSE;
    }
    return TRUE;
}

// A list row's text read from the other process.
std::string RowText(DWORD processId, HWND list, int row)
{
    HANDLE process = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
    if (process == nullptr)
        return "(no access)";
    // The list view writes the text through a pointer in its own process, so one block there holds
    // the LVITEMA and, right behind it, 260 bytes of text.
    const SIZE_T size = sizeof(LVITEMA) + 260;
    auto* remote = static_cast<uint8_t*>(::VirtualAllocEx(process, nullptr, size, MEM_COMMIT, PAGE_READWRITE));
    std::string text = "(no memory)";
    if (remote != nullptr) {
        LVITEMA item{};
        // LVM_GETITEMTEXTA takes the row from wParam and only the column, buffer and length from
        // the structure, so no mask or item index is set. Column 0 is the row's first.
        item.iSubItem = 0;
        item.cchTextMax = 260;
        item.pszText = reinterpret_cast<LPSTR>(remote + sizeof(LVITEMA));
        ::WriteProcessMemory(process, remote, &item, sizeof item, nullptr);
        ::SendMessageA(list, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(remote));
        // One byte more than is read, so the text stays terminated even if all 260 bytes are
        // filled.
        char buffer[261] = "";
        ::ReadProcessMemory(process, remote + sizeof(LVITEMA), buffer, 260, nullptr);
        // The remote block starts zeroed, so a row for which the control writes nothing gives an
        // empty string, not "(no memory)".
        text = buffer;
        ::VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    }
    ::CloseHandle(process);
    return text;
}

// The text of the first rich-edit window below the window that holds the text, or "".
std::string RichTextHolding(HWND window, const std::string& wanted)
{
    // The wanted text is borrowed for the length of the enumeration, while the match is copied,
    // because the window's text lives in a buffer local to the callback.
    struct Search {
        const std::string* wanted;
        std::string found;
    } search{&wanted, ""};
    ::EnumChildWindows(
        window,
        [](HWND child, LPARAM data) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(data);
            char name[64] = "";
            ::GetClassNameA(child, name, sizeof name);
            // CharUpperA changes the name in place, so the search that follows sees capitals:
            // "RichEdit20A" becomes "RICHEDIT20A" and matches. This accepts the rich-edit classes
            // of different library generations; other windows are passed over.
            if (::CharUpperA(name) == nullptr || std::string(name).find("RICHEDIT") == std::string::npos)
                return TRUE;
            // A local buffer is enough here, because the system itself carries WM_GETTEXT's text
            // between processes. It does not do so for the list and tree item messages, which need
            // remote memory. Only the first 511 bytes of a pane are searched.
            char text[512] = "";
            // Required by the call but not used: after a time-out the buffer is still empty, which
            // counts as no match, and the search goes on to the next window.
            DWORD_PTR got = 0;
            ::SendMessageTimeoutA(child, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                                  5000, &got);
            if (std::string(text).find(*s.wanted) != std::string::npos) {
                s.found = text;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    // Empty when no pane holds the text, so a caller can poll until the result is not empty.
    return search.found;
}

// A tree item's text read from the other process.
std::string TreeItemText(DWORD processId, HWND tree, HTREEITEM item)
{
    HANDLE process = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
    if (process == nullptr)
        return "(no access)";
    // Same layout as in RowText: the structure first, then 260 bytes for the text it points to.
    const SIZE_T size = sizeof(TVITEMA) + 260;
    auto* remote = static_cast<uint8_t*>(::VirtualAllocEx(process, nullptr, size, MEM_COMMIT, PAGE_READWRITE));
    std::string text = "(no memory)";
    if (remote != nullptr) {
        TVITEMA record{};
        // Unlike the list's text message, TVM_GETITEMA returns only what the mask asks for, and it
        // finds the item by hItem.
        record.mask = TVIF_TEXT;
        record.hItem = item;
        record.cchTextMax = 260;
        record.pszText = reinterpret_cast<LPSTR>(remote + sizeof(TVITEMA));
        ::WriteProcessMemory(process, remote, &record, sizeof record, nullptr);
        ::SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(remote));
        char buffer[261] = "";
        ::ReadProcessMemory(process, remote + sizeof(TVITEMA), buffer, 260, nullptr);
        text = buffer;
        ::VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    }
    ::CloseHandle(process);
    return text;
}

// The texts of the item's children, in order.
std::vector<std::string> ChildTexts(DWORD processId, HWND tree, HTREEITEM parent)
{
    std::vector<std::string> texts;
    // A null parent stands for the top level, which starts at the root item. Its siblings are the
    // other top-level items, so the loop below serves both cases.
    HTREEITEM item = parent == nullptr ? TreeView_GetRoot(tree) : TreeView_GetChild(tree, parent);
    // Follows siblings only and does not descend: in the information tree test a null parent gives
    // 我的资讯 and the two InfoTree.ini sections, but not 我的收藏. Each text costs a round trip to the
    // other process.
    for (; item != nullptr; item = TreeView_GetNextSibling(tree, item))
        texts.push_back(TreeItemText(processId, tree, item));
    return texts;
}

TEST(PeltomarkEndToEnd, CommentaryPushOpensInTheInformationBrowser)
{
    InProcessServer server([](QuoteServerConfig& c) { c.acceptAny = true; });
    ASSERT_TRUE(server.Started());
    MarketTempFolder folder;
    PeltomarkProgram program;
    std::string error;
    ASSERT_TRUE(PeltomarkProgram::Install(folder.Path(), server.Port(), error)) << error;
    // The server settings as the settings block brings them: push key 1 is 演示解盘.
    ::CreateDirectoryA((folder.Path() + "Setting").c_str(), nullptr);
    // Written before the program starts, so that the push key already has its name when the
    // commentary arrives. The name 演示解盘 returns below in the file name and in the row's text.
    MarketTempFolder::WriteBytes(folder.Path() + "Setting\\serversetting.ini", "[实时解盘-258]\r\n1=演示解盘;demo\r\n");
    ASSERT_TRUE(program.Start(folder.Path()));
    ASSERT_TRUE(WaitUntil(
        [&] {
            // The commentary is requested only once a session is logged in, so that there is a
            // client to push to.
            for (const QuoteServer::SessionInfo& s : server.Server().Sessions())
                if (s.loggedIn)
                    return true;
            return false;
        },
        40000))
        << "no login";
    const std::string filed = folder.Path() + "InfoData\\实时解盘\\演示解盘.fav";
    ASSERT_TRUE(WaitUntil(
        [&] {
            // Every poll asks for the push again until the file exists, so more than one push may
            // go out. That is why the list below is checked for at least one row, not for exactly
            // one.
            if (server.Control("commentary") != "ok")
                return false;
            // Tests only that the file exists, not what it holds; the content is checked through
            // the browser's list and pane.
            return ::GetFileAttributesA(filed.c_str()) != INVALID_FILE_ATTRIBUTES;
        },
        30000))
        << "the commentary push was not filed";

    HWND main = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (main = program.MainWindow()) != nullptr; }, 15000));
    ::PostMessageA(main, WM_COMMAND, 28512, 0);  // 资讯(&I) → 实时解盘(&R)
    TitledWindow search{program.ProcessId(), "实时解盘", nullptr};
    ASSERT_TRUE(WaitUntil(
        [&] {
            // Cleared before each pass, because FindTitled leaves the field alone when nothing
            // matches and an old handle would otherwise count as found.
            search.found = nullptr;
            ::EnumWindows(FindTitled, reinterpret_cast<LPARAM>(&search));
            return search.found != nullptr;
        },
        20000))
        << "no browser titled 实时解盘";
    HWND list = ::GetDlgItem(search.found, 10158);
    ASSERT_NE(list, nullptr);
    // The count travels in the return value, with no pointer involved, so it can be asked directly
    // across processes. Waiting for it keeps RowText from reading a list that is still empty.
    ASSERT_TRUE(WaitUntil([&] { return ::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0) >= 1; }, 10000));
    const std::string row = RowText(program.ProcessId(), list, 0);
    // A substring is looked for, so whatever else the row shows around the name does not matter;
    // on failure the whole row is printed.
    EXPECT_NE(row.find("   演示解盘 1"), std::string::npos) << row;
    // The first row is selected and its content shown: the dialog's content request is
    // answered from the stored commentary.
    const std::string wanted = "演示市场第1条解盘: 大盘平稳。";
    // The pane is searched anew on each poll, since its text arrives some time after the window
    // opens. A failure also prints the program's run log.
    EXPECT_TRUE(WaitUntil([&] { return !RichTextHolding(search.found, wanted).empty(); }, 20000))
        << "the content pane does not show the first row's text"
        << MarketTempFolder::ReadBytes(folder.Path() + "Setting\\runlog.dat");
}

// 资讯(&I) → 资讯树 (28508) shows the information tree bar on the left of the main window with
// its 资讯 tree: 我的资讯 holding 我的收藏 and 我的检索, then the columns of InfoTree.ini.
TEST(PeltomarkEndToEnd, TheInformationTreeCommandShowsTheTreeBar)
{
    InProcessServer server([](QuoteServerConfig& c) { c.acceptAny = true; });
    ASSERT_TRUE(server.Started());
    MarketTempFolder folder;
    PeltomarkProgram program;
    std::string error;
    ASSERT_TRUE(PeltomarkProgram::Install(folder.Path(), server.Port(), error)) << error;
    ::CreateDirectoryA((folder.Path() + "Setting").c_str(), nullptr);
    // Each section becomes a top-level item behind 我的资讯, in the order written here, which the
    // comparison below relies on.
    MarketTempFolder::WriteBytes(folder.Path() + "Setting\\InfoTree.ini",
                                 "[演示资讯]\r\n公司新闻=http://127.0.0.1/info/news.txt;;html\r\n"
                                 "[网上个股资料]\r\n公司概况=http://127.0.0.1/f10/$code.htm;url\r\n");
    ASSERT_TRUE(program.Start(folder.Path()));
    HWND report = nullptr;
    ASSERT_NE(report = program.WaitForReport(), nullptr);
    HWND main = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (main = program.MainWindow()) != nullptr; }, 15000));
    ::PostMessageA(main, WM_COMMAND, 28508, 0);  // 资讯(&I) → 资讯树
    HWND tree = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&] {
            // The five items are the ones compared below: three at the top level and two under
            // 我的资讯. Waiting for them avoids reading a half-filled tree.
            tree = program.FindChild(WC_TREEVIEWA);
            return tree != nullptr && ::IsWindowVisible(tree) && ::GetDlgCtrlID(tree) == 1001 &&
                   TreeView_GetCount(tree) >= 5;
        },
        20000))
        << "28508 showed no information tree: " << [&] {
               // This lambda runs only if the wait fails, because the message is streamed on the
               // failure path. It lists every window below the main one as class/text#id, then +
               // or - for visible or hidden, then the size, as in "SysTreeView32/#1001+200x600".
               std::string all;
               ::EnumChildWindows(
                   main,
                   [](HWND w, LPARAM data) -> BOOL {
                       char name[64] = "", text[64] = "";
                       ::GetClassNameA(w, name, sizeof name);
                       ::GetWindowTextA(w, text, sizeof text);
                       RECT r{};
                       ::GetWindowRect(w, &r);
                       *reinterpret_cast<std::string*>(data) += std::string(name) + "/" + text + "#" +
                                                                 std::to_string(::GetDlgCtrlID(w)) +
                                                                 (::IsWindowVisible(w) ? "+" : "-") + std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top) + " ";
                       return TRUE;
                   },
                   reinterpret_cast<LPARAM>(&all));
               return all;
           }();
    const DWORD process = program.ProcessId();
    EXPECT_EQ(ChildTexts(process, tree, nullptr), (std::vector<std::string>{"我的资讯", "演示资讯", "网上个股资料"}));
    // The root is the first top-level item, which the comparison above expects to be 我的资讯.
    const HTREEITEM mine = TreeView_GetRoot(tree);
    EXPECT_EQ(ChildTexts(process, tree, mine), (std::vector<std::string>{"我的收藏", "我的检索"}));
    // The bar lies along the left edge of the main window's client area.
    RECT bar{}, client{};
    ::GetWindowRect(tree, &bar);
    ::GetClientRect(main, &client);
    // GetWindowRect gives screen coordinates and GetClientRect client ones, so the client corner
    // is mapped to the screen first. With the corner at x = 100 and the tree at 104, the offset is
    // 4, within the 40 allowed for borders.
    POINT origin{0, 0};
    ::ClientToScreen(main, &origin);
    EXPECT_LT(bar.left - origin.x, 40) << "the tree is not on the left";
    // A width below half the client area tells a side bar from a tree that fills the window.
    // Widths need no mapping, as both rectangles are in pixels.
    EXPECT_LT(bar.right - bar.left, (client.right - client.left) / 2);
}

}  // namespace
