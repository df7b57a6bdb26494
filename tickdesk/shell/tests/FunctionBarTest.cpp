// The function bar: its trees from a menu and from the user block file, and the bar itself in
// the real main frame (folders filled once, the close box, the folder query).
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <string>
#include <vector>
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/MDIFrameWnd.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/frame/FrameDialogs.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/globals/ProgramClosing.h"
#include "tickdesk/shell/DlgToolBarFunction.h"
#include "tickdesk/shell/MainFrame.h"
#include "tickdesk/shell/Tickdesk.h"
#include "tickdesk/frame/tests/ScreenCapture.h"

namespace {

// Checks the function bar at three depths: the tree fillers on a bare tree control, the bar inside
// a real main frame, and the commands that a double click sends. The tree contents are read back
// into nested values, so one comparison covers text, images, item data and order. Module folder,
// closing flag, public data and current page frame are program-wide state, so the tests set what
// they need before they make windows and put back the folder and the page frame pointer at the
// end.
struct Node {
    std::string text;
    int image;
    int selected;
    long long data;
    std::vector<Node> children;
    bool operator==(const Node& o) const
    {
        return text == o.text && image == o.image && selected == o.selected && data == o.data && children == o.children;
    }
};

// Lets gtest print both trees when a comparison fails. A leaf prints as {甲 42/65 100}, and
// children follow inside their parent's braces.
std::ostream& operator<<(std::ostream& out, const Node& n)
{
    out << "{" << n.text << " " << n.image << "/" << n.selected << " " << n.data;
    for (const Node& c : n.children)
        out << " " << c;
    return out << "}";
}

// Reads the siblings under parent in display order and recurses into each of them. TVI_ROOT gives
// the whole tree; a leaf has no child item, so its empty vector ends the recursion.
std::vector<Node> Nodes(CTreeCtrl& tree, HTREEITEM parent)
{
    std::vector<Node> nodes;
    for (HTREEITEM item = tree.GetChildItem(parent); item != nullptr; item = tree.GetNextSiblingItem(item)) {
        char text[128] = "";
        TVITEMA info{};
        // The control fills only the fields named in the mask. Without TVIF_PARAM, for example,
        // every item's data would stay at the 0 of the initialiser.
        info.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
        info.hItem = item;
        info.pszText = text;
        info.cchTextMax = sizeof text;
        ::SendMessageA(tree.m_hWnd, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&info));
        nodes.push_back({text, info.iImage, info.iSelectedImage, static_cast<long long>(info.lParam), Nodes(tree, item)});
    }
    return nodes;
}

// A bare tree in a pop-up host that is not shown, enough for the bar's static fillers, which take
// the tree as an argument and need no bar object.
class TreeHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetModuleFolder(folder.Path().c_str());
        ASSERT_TRUE(host.CreateEx(0, nullptr, "trees", WS_POPUP, 0, 0, 200, 300, NULL, NULL));
        ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 300), &host, kFunctionTreeId));
    }
    void TearDown() override
    {
        // The child window goes before its host, while its parent still exists.
        tree.DestroyWindow();
        host.DestroyWindow();
        SetModuleFolder("");
    }
    MarketTempFolder folder;
    CFrameWnd host;
    CTreeCtrl tree;
};

}  // namespace

TEST_F(TreeHost, FunctionTreeMirrorsTheMenuWithoutSeparators)
{
    // The menus are made from the inside out, because MF_POPUP takes the handle of the submenu.
    HMENU deeper = ::CreatePopupMenu();
    ::AppendMenuA(deeper, MF_STRING, 200, "深");
    HMENU top = ::CreatePopupMenu();
    ::AppendMenuA(top, MF_STRING, 100, "甲");
    ::AppendMenuA(top, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(top, MF_POPUP, reinterpret_cast<UINT_PTR>(deeper), "乙");
    HMENU menu = ::CreateMenu();
    ::AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(top), "分析");
    ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(menu, MF_STRING, 300, "丙");
    CDlgToolBarFunction::FillFunctionTreeFrom(tree, menu);
    ::DestroyMenu(menu);
    // The menu is destroyed by now, its submenus with it, so the tree must hold all it needs
    // itself. Folders carry -1 and leaves their command. The outer folder has image 29, the nested
    // one 30, and the leaves 42 with 65 when selected. Neither separator leaves an item behind.
    const std::vector<Node> expected = {
        {"分析", 29, 29, -1, {{"甲", 42, 65, 100, {}}, {"乙", 30, 30, -1, {{"深", 42, 65, 200, {}}}}}},
        {"丙", 42, 65, 300, {}},
        {"交易委托", 42, 65, 29122, {}},
    };
    EXPECT_EQ(Nodes(tree, TVI_ROOT), expected);

    // A menu that does not load gives the trading leaf alone.
    tree.DeleteAllItems();
    CDlgToolBarFunction::FillFunctionTreeFrom(tree, NULL);
    EXPECT_EQ(Nodes(tree, TVI_ROOT), (std::vector<Node>{{"交易委托", 42, 65, 29122, {}}}));
}

TEST_F(TreeHost, DefinedBlocksNumberTheirLeavesAcrossGroupsInFileOrder)
{
    // The folder path ends in a separator: the file name is joined to it directly, while the call
    // that creates the directory gets the path without that last character.
    const CString blocks = GetFolderPath(kFolderBlock);
    ::CreateDirectoryA(std::string(blocks).substr(0, blocks.GetLength() - 1).c_str(), nullptr);
    MarketTempFolder::WriteBytes((blocks + "UsrDefblock.def").GetString(),
                                 "[甲组]\r\n一=1\r\n二=2\r\n三=3\r\n[空组]\r\n[乙组]\r\n四=4\r\n五=5\r\n六=6\r\n");
    const HTREEITEM parent = tree.InsertItem("自定义", TVI_ROOT);
    // This item is not among the expected nodes, so the filler has to empty the parent before it
    // inserts the groups.
    tree.InsertItem("旧", parent);
    CDlgToolBarFunction::FillUserBlockTree(tree, 242, parent);
    // The numbers run on across the groups: 甲组 takes 26265 to 26267 and 乙组 goes on at 26268. 空组
    // has no entries, so it gives no folder and uses up no number.
    const std::vector<Node> expected = {
        {"甲组", 42, 42, -1, {{"一", 42, 65, 26265, {}}, {"二", 42, 65, 26266, {}}, {"三", 42, 65, 26267, {}}}},
        {"乙组", 42, 42, -1, {{"四", 42, 65, 26268, {}}, {"五", 42, 65, 26269, {}}, {"六", 42, 65, 26270, {}}}},
    };
    EXPECT_EQ(Nodes(tree, parent), expected);
}

namespace {

// Puts the application object and the main frame together by hand, so the folder, the public data
// and the profile paths have to be in place before LoadFrame.
class FunctionBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetModuleFolder(folder.Path().c_str());
        // The closing flag and the public data outlive a single test, so each test begins by
        // setting both.
        SetProgramClosing(false);
        GetPublicData()->LoadDefaults();
        app = new CTickdeskApp;
        app->SetCurrentHandles(AfxGetModuleInstance());
        app->m_strUIStatePath = GetFolderPath(kFolderSetting) + "Pelto.UIstate";
        app->m_strProfileName = "Peltomark";
        // The name is a C heap string: the old one goes with free, which also accepts null, and
        // the new one comes from _strdup. A literal or a string from new would not match a later
        // free.
        free(const_cast<char*>(app->m_pszProfileName));
        profile = GetFolderPath(kFolderSetting) + "Peltomark.ini";
        app->m_pszProfileName = _strdup(profile);
        frame = new CMainFrame;
        ASSERT_TRUE(frame->LoadFrame(kMainFrameResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
        app->m_pMainWnd = frame;
        frame->MoveWindow(0, 0, 800, 600);
        // The frame has to be shown, since IsWindowVisible on the bar is true only if all its
        // parents are visible too. This way of showing leaves the activation where it was.
        frame->ShowWindow(SW_SHOWNOACTIVATE);
    }
    void TearDown() override
    {
        // The bar belongs to the page frame module and not to this fixture, so it is released
        // separately, while the main frame around it still exists.
        ReleaseFunctionBar();
        if (frame != nullptr && frame->m_hWnd != NULL)
            frame->DestroyWindow();
        app->m_pMainWnd = nullptr;
        delete app;
        SetModuleFolder("");
    }
    // The page frame module's bar, shown.
    static CDlgToolBarFunction* ShownBar()
    {
        ShowFunctionBar(0, 5, 0);
        FunctionBar* pBar = GetFunctionBar(FALSE);
        // A missing bar and a window of another class both come back as null, so the callers' one
        // assertion covers both.
        return pBar != nullptr ? dynamic_cast<CDlgToolBarFunction*>(pBar->GetWindow()) : nullptr;
    }
    MarketTempFolder folder;
    CString profile;
    CTickdeskApp* app = nullptr;
    CMainFrame* frame = nullptr;
};

}  // namespace

// The steps share one bar and their order counts: the last press hides the bar that the earlier
// steps measure.
TEST_F(FunctionBarTest, FoldersOnceCloseBoxAndFolderQuery)
{
    CDlgToolBarFunction* bar = ShownBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->IsWindowVisible());
    CDwrCoolOutBarCtrl& folders = bar->GetFolders();
    ASSERT_EQ(folders.GetFolderCount(), 3);
    // Folders are counted from 1 here, so with three folders the number 4 finds nothing.
    EXPECT_EQ(bar->FindFolderWindow(1), &bar->GetTree(kFunctionTreeId));
    EXPECT_EQ(bar->FindFolderWindow(2), &bar->GetTree(kFormulaTreeId)) << "the formula tree";
    EXPECT_EQ(bar->FindFolderWindow(3), &bar->GetTree(kStockTreeId));
    EXPECT_EQ(bar->FindFolderWindow(4), nullptr);
    EXPECT_EQ(GetFunctionPanelById(kFormulaTreePanel), &bar->GetTree(kFormulaTreeId)) << "panel 4, the combinations' tree";
    // Panel numbers are not folder numbers: there is a third folder but no panel 3.
    EXPECT_EQ(GetFunctionPanelById(3), nullptr);
    // The program's function menu, the trading window last; the stock tree's three roots.
    CFunctionTreeCtrl& functions = bar->GetTree(kFunctionTreeId);
    const std::vector<Node> top = Nodes(functions, TVI_ROOT);
    // A menu that failed to load would leave the trading leaf alone, so a second item shows that
    // the program's menu was read.
    ASSERT_GE(top.size(), 2u);
    EXPECT_EQ(top.back().data, 29122);
    CFunctionTreeCtrl& stocks = bar->GetTree(kStockTreeId);
    std::vector<std::string> roots;
    for (const Node& n : Nodes(stocks, TVI_ROOT))
        roots.push_back(n.text + ":" + std::to_string(n.data));
    EXPECT_EQ(roots, (std::vector<std::string>{"系统分类:0", "系统板块:0", "自定义板块:241"}));

    // A second showing fills nothing again.
    ShowFunctionBar(0, 5, 0);
    EXPECT_EQ(folders.GetFolderCount(), 3);
    EXPECT_EQ(Nodes(functions, TVI_ROOT).size(), top.size());

    // This query does not answer as FindFolderWindow does: 1 finds a window there, but gets 0
    // here.
    EXPECT_EQ(bar->SendMessage(WM_USER + 1, 2, 0), 1);
    EXPECT_EQ(bar->SendMessage(WM_USER + 1, 3, 0), 1);
    EXPECT_EQ(bar->SendMessage(WM_USER + 1, 1, 0), 0);

    // The folder control lies below the caption strip.
    CRect client;
    bar->GetClientRect(&client);
    CRect inner;
    folders.GetWindowRect(&inner);
    // GetWindowRect gives screen coordinates. Mapped to the bar's client area, the top edge is the
    // height of the strip above the folders.
    bar->ScreenToClient(&inner);
    EXPECT_EQ(inner.top, kFunctionCaptionHeight);
    EXPECT_EQ(inner.Width(), client.Width());
    // Docked on the left of the main frame, below the bars above it, 180 wide.
    CRect placed;
    bar->GetWindowRect(&placed);
    frame->ScreenToClient(&placed);
    CRect frameClient;
    frame->GetClientRect(&frameClient);
    EXPECT_EQ(placed.left, 0);
    EXPECT_EQ(placed.Width(), 180);
    // The bars above take their share of the height, so there is only a lower bound to check.
    EXPECT_GT(placed.Height(), frameClient.Height() / 2);

    // A press on the caption away from the box and the sizing edge starts nothing.
    bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.Width() / 2 - 20, 8));
    bar->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(client.Width() / 2 - 20, 8));
    EXPECT_TRUE(bar->IsWindowVisible());
    const CRect box = bar->GetCloseBoxRect();
    // The box is 14 wide and 21 high and ends 7 short of the right edge: in a client area 180 wide
    // it runs from 159 to 173.
    EXPECT_EQ(box, CRect(client.right - 21, 0, client.right - 7, 21));
    // The tip's text follows the last mouse move, so a point on the box and then one off it must
    // give the two texts in turn.
    bar->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(box.CenterPoint().x, box.CenterPoint().y));
    EXPECT_STREQ(bar->GetToolTip().GetToolText(bar), "关闭");
    bar->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(20, 40));
    EXPECT_STREQ(bar->GetToolTip().GetToolText(bar), "袖珍通");
    // The press alone closes the bar; no button-up is sent.
    bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(box.CenterPoint().x, box.CenterPoint().y));
    EXPECT_FALSE(bar->IsWindowVisible());
}

// For a person: the main frame with the function bar open on its "功能" folder.
TEST_F(FunctionBarTest, ScreenShowsTheFunctionFolder)
{
    CDlgToolBarFunction* bar = ShownBar();
    ASSERT_NE(bar, nullptr);
    CFunctionTreeCtrl& functions = bar->GetTree(kFunctionTreeId);
    if (HTREEITEM first = functions.GetChildItem(TVI_ROOT))
        functions.Expand(first, TVE_EXPAND);
    // Topmost keeps ordinary windows from covering the frame in the picture.
    frame->SetWindowPos(&CWnd::wndTopMost, 0, 0, 800, 600, SWP_SHOWWINDOW);
    frame->GetDockLayout().RequestLayout();
    // Messages run for a while so that the requested layout and the painting can finish before the
    // picture is taken.
    PumpMessagesFor(700);
    EXPECT_TRUE(SaveScreen("function_bar.bmp"));
}

namespace {

// A page frame that keeps the commands it is sent.
class CommandFrame : public CZqChildFrame {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Creation goes round CZqChildFrame's own handling, so the frame starts without whatever
        // that class sets up on WM_CREATE.
        if (message == WM_CREATE)
            return DefWindowProc(message, wParam, lParam);
        if (message == WM_COMMAND) {
            // The low word of wParam is the command. Returning 0 afterwards keeps the base class
            // from running it.
            commands.push_back(LOWORD(wParam));
            return 0;
        }
        return CZqChildFrame::WindowProc(message, wParam, lParam);
    }
    std::vector<UINT> commands;
};

void DoubleClickLabel(CTreeCtrl& tree, HTREEITEM item)
{
    // TVM_GETITEMRECT reads the item handle from the start of the same RECT that it then fills.
    // TRUE asks for the label alone, so the centre falls on the text and not on the empty part of
    // the row.
    RECT rect{};
    *reinterpret_cast<HTREEITEM*>(&rect) = item;
    ASSERT_TRUE(::SendMessageA(tree.GetSafeHwnd(), TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect)));
    tree.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
}

}  // namespace

// The bar's trees are command trees of the information tree control: a double click on a
// leaf's label runs its command in the active page frame; the function tree's 1 runs none.
TEST(FunctionTreeCommands, DoubleClickRunsTheLeafCommand)
{
    MarketTempFolder folder;
    SetModuleFolder(folder.Path().c_str());
    CFrameWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "trees", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, NULL, NULL));
    auto* main = new CMDIFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(main->Create(NULL, "main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 400)));
    auto* pageFrame = new CommandFrame;  // deletes itself with its window
    ASSERT_TRUE(pageFrame->Create(NULL, "page", WS_CHILD | WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100), main));
    SetCurrentPageFrame(pageFrame);
    for (UINT id : {kFunctionTreeId, kStockTreeId}) {
        CFunctionTreeCtrl tree;
        ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 300), &host, id));
        EXPECT_EQ(tree.m_nMode, kNewsTreeCommandKind);
        const HTREEITEM leaf = tree.InsertItem("甲", TVI_ROOT);
        tree.SetItemData(leaf, 300);
        const HTREEITEM one = tree.InsertItem("乙", TVI_ROOT);
        tree.SetItemData(one, 1);
        // One page frame serves both trees, so the commands of the first round must not count in
        // the second.
        pageFrame->commands.clear();
        DoubleClickLabel(tree, leaf);
        DoubleClickLabel(tree, one);
        // Both trees get the same two double clicks. Data 300 is sent from either, while 1 is sent
        // from the stock tree only.
        const std::vector<UINT> expected = id == kFunctionTreeId ? std::vector<UINT>{300} : std::vector<UINT>{300, 1};
        EXPECT_EQ(pageFrame->commands, expected) << "tree " << id;
        tree.DestroyWindow();
    }
    // The pointer is cleared before the main window takes the page frame down with it, so it never
    // names a deleted frame.
    SetCurrentPageFrame(nullptr);
    main->DestroyWindow();
    host.DestroyWindow();
    SetModuleFolder("");
}
