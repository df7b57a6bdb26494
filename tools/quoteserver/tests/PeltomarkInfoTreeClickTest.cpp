// End to end: an item of the information tree bar opens in Peltomark.exe. Activating the
// InfoTree.ini column (资讯 → 资讯树, then the column under its section) opens the
// information-tree page and sends the loopback server the column's 0x0502 request.
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"
#include <windows.h>
#include <commctrl.h>
#include <string>
#include "PeltomarkProgram.h"
#include "ProgramWindows.h"

namespace {

bool LogHas(InProcessServer& server, const std::string& text)
{
    for (const std::string& line : server.Log())
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

TEST(PeltomarkEndToEnd, ActivatingAnInformationColumnAsksTheServerForIt)
{
    InProcessServer server([](QuoteServerConfig& c) { c.acceptAny = true; });
    ASSERT_TRUE(server.Started());
    MarketTempFolder folder;
    PeltomarkProgram program;
    std::string error;
    ASSERT_TRUE(PeltomarkProgram::Install(folder.Path(), server.Port(), error)) << error;
    ::CreateDirectoryA((folder.Path() + "Setting").c_str(), nullptr);
    MarketTempFolder::WriteBytes(folder.Path() + "Setting\\InfoTree.ini",
                                 "[演示资讯]\r\n公司新闻=http://127.0.0.1/info/news.txt;;html\r\n");
    ASSERT_TRUE(program.Start(folder.Path()));
    ASSERT_NE(program.WaitForReport(), nullptr);
    HWND main = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (main = program.MainWindow()) != nullptr; }, 15000));
    ::PostMessageA(main, WM_COMMAND, 28508, 0);  // 资讯(&I) → 资讯树
    HWND tree = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&] {
            tree = program.FindChild(WC_TREEVIEWA);
            return tree != nullptr && ::IsWindowVisible(tree) && ::GetDlgCtrlID(tree) == 1001 &&
                   TreeView_GetCount(tree) >= 4;
        },
        20000))
        << "no information tree";
    // 我的资讯 first, then the section with its column. The bar builds the tree again when the
    // server's tree answers (0x0505) come in, so the column is found anew for each try.
    const UINT commData = ::RegisterWindowMessageA("VEL Comm Data");
    auto activateColumn = [&] {
        const HTREEITEM section = TreeView_GetNextSibling(tree, TreeView_GetRoot(tree));
        const HTREEITEM column = section != nullptr ? TreeView_GetChild(tree, section) : nullptr;
        if (column == nullptr)
            return;
        ::SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(column));
        // The activation request the bar hands its tree (wParam the message's own number,
        // lParam 0: the selected item).
        ::SendMessageA(tree, commData, commData, 0);
    };
    EXPECT_TRUE(WaitUntil(
        [&] {
            activateColumn();
            return WaitUntil([&] { return LogHas(server, "information 0x0502 %s特色资讯路径;演示资讯;公司新闻;InfoTree.ini"); },
                             2000);
        },
        30000))
        << "the column's request did not reach the server: " << [&] {
               std::string lines;
               for (const std::string& line : server.Log())
                   if (line.find("0x05") != std::string::npos || line.find("information") != std::string::npos)
                       lines += line + "\n";
               return lines + MarketTempFolder::ReadBytes(folder.Path() + "Setting\\runlog.dat");
           }();
}

}  // namespace
