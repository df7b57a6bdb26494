// The information tree bar under the display over a temporary program folder: the tree of
// InfoTree.ini by its rules, the stored lists of 我的资讯, reloads, tabs and pages, the items
// the browser and the search add and remove, tips, and random tree files.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <random>
#include <set>
#include <string>
#include <vector>
#include "chartlib/settings/InfoGradeRights.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/ImageList.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/TreeCtrl.h"
#include "platform/classlib/WinApp.h"
#include "platform/classlib/tests/SharedPointer.h"
#include "shared/market/CommNotify.h"
#include "shared/market/FormulaEngineLibrary.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/frame/CommNotifyWindowList.h"
#include "tickdesk/info/DlgToolBarInfoTree.h"
#include "tickdesk/info/InfoShellServices.h"
#include "tickdesk/info/NewsTreeCtrl.h"
#include "tickdesk/pageviews/TabItem.h"
#include "tickdesk/pageviews/VelCoolTab.h"

namespace {

class NoticeShell : public InfoShellServices {
public:
    CToolBar* MakeBrowserToolBar(CWnd*) override { return nullptr; }
    bool IsMainFrame(CWnd*) override { return false; }
    void ShowNoticeWindow(CWnd*, const CString& text) override { notices.push_back(std::string(text)); }
    std::vector<std::string> notices;
};

std::string ThisProgramFolder()
{
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(NULL, path, MAX_PATH);
    std::string folder(path);
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

// The formula library's double: a plain tree as the indicator page.
class BarWithIndicators : public CDlgToolBarInfoTree {
protected:
    CWnd* MakeIndicatorTree() override
    {
        auto* tree = new CTreeCtrl;  // a child window of the bar, freed with the test
        if (!tree->Create(WS_CHILD | TVS_HASBUTTONS, CRect(0, 0, 10, 10), this, 2001)) {
            delete tree;
            return nullptr;
        }
        made.reset(tree);
        tree->InsertItem("指标", TVI_ROOT);
        return tree;
    }

public:
    std::unique_ptr<CTreeCtrl> made;
};

// "text(kind)" of every item below the node, depth first, "[text]" for a folder.
void Describe(const CNewsTreeCtrl& tree, HTREEITEM item, std::string& out)
{
    for (; item != nullptr; item = tree.GetNextSiblingItem(item)) {
        const InfoTreeItem* record = tree.GetRecord(item);
        out += record != nullptr ? std::string(tree.GetItemText(item)) + "(" + std::to_string(record->kind) + ")"
                                 : "[" + std::string(tree.GetItemText(item)) + "]";
        if (HTREEITEM child = tree.GetChildItem(item)) {
            out += "{";
            Describe(tree, child, out);
            out += "}";
        }
        out += " ";
    }
}

std::string Describe(const CNewsTreeCtrl& tree)
{
    std::string out;
    Describe(tree, tree.GetRootItem(), out);
    return out;
}

CommNotify Notice(const std::vector<uint8_t>& packet)
{
    CommNotify notice{};
    notice.size = sizeof notice;
    notice.event = kCommReceived;
    notice.subKind = kCommComplete;
    notice.total = notice.done = static_cast<int32_t>(packet.size());
    notice.data = packet.data();
    return notice;
}

class InfoTreeBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetModuleFolder(folder.Path().c_str());
        ::CreateDirectoryA(GetFolderPath(kFolderSetting), nullptr);
        app = new CWinApp("infotreebar");
        previous = SetInfoShellServices(&shell);
        GetInfoGradeRights().Clear();
        GetInfoGradeRights().SetInfoTipSwitch(0);
        ASSERT_TRUE(frame.Create(nullptr, "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 500)));
    }
    void TearDown() override
    {
        frame.DestroyWindow();
        GetFormulaEngineLibrary().Release();  // a case's library double goes with its folder
        SetInfoShellServices(previous);
        GetInfoGradeRights().Clear();
        delete app;
        SetModuleFolder("");
    }
    void WriteTree(const std::string& text) { MarketTempFolder::WriteBytes(std::string(GetFolderPath(kFolderSetting)) + "InfoTree.ini", text); }
    template <class Bar = CDlgToolBarInfoTree>
    std::unique_ptr<Bar> MakeBar()
    {
        auto bar = std::make_unique<Bar>();
        EXPECT_TRUE(bar->Create("资讯树", &frame, 4101, CBRS_ALIGN_LEFT));
        bar->MoveWindow(0, 0, 200, 400);
        bar->ShowWindow(SW_SHOW);
        return bar;
    }
    static std::vector<std::pair<std::string, int>> Tabs(CDlgToolBarInfoTree& bar)
    {
        std::vector<std::pair<std::string, int>> tabs;
        for (int i = 0; i < bar.GetTabStrip()->GetItemCount(); ++i)
            tabs.emplace_back(std::string(bar.GetTabStrip()->GetItemPtr(i)->text), bar.GetTabStrip()->GetItemPtr(i)->key);
        return tabs;
    }

    MarketTempFolder folder;
    CWinApp* app = nullptr;
    CFrameWnd frame;
    NoticeShell shell;
    InfoShellServices* previous = nullptr;
};

constexpr char kTreeFile[] =
    "[A-B]\r\n菜单分割条1=x;y\r\nK=P;T\r\nW=h;URL\r\nE=\r\n单=只有一段\r\nX菜单分割条=q;r\r\n"
    "[A-C]\r\nZ=q;r\r\n[_系统信息_x]\r\nS=s;t\r\n[添加主菜单1]\r\nM=m;n\r\n";

// The file's rules: path parts share their nodes, separators, empty values, one-field values
// and reserved sections are left out; the type word "url" in any case makes a web page.
TEST_F(InfoTreeBarTest, TheTreeFileBuildsColumnsByItsRules)
{
    WriteTree(kTreeFile);
    auto bar = MakeBar();
    CNewsTreeCtrl* tree = bar->GetInfoTree();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(Describe(*tree), "[我的资讯]{[我的收藏] [我的检索] } [A]{[B]{K(4) W(6) X菜单分割条(4) } [C]{Z(4) } } ");
    HTREEITEM k = tree->FindItem("K");
    ASSERT_NE(k, nullptr);
    const InfoTreeItem* record = tree->GetRecord(k);
    EXPECT_STREQ(record->target, "P");
    EXPECT_STREQ(record->column, "A-B");
    EXPECT_STREQ(record->title, "K");
    EXPECT_STREQ(tree->GetRecord(tree->FindItem("W"))->target, "h");
    // The deepest first item is selected: 我的资讯's first child.
    EXPECT_EQ(tree->GetItemText(tree->GetSelectedItem()), CString("我的收藏"));

    // A reload keeps 我的资讯 with what the user added and replaces the rest.
    ASSERT_NE(bar->AddMyInfoItem("我的检索", "结果", 5, "C:\\r.fav", 0), nullptr);
    WriteTree("[新]\r\nN=n;m\r\n");
    bar->LoadInfoTreeFile(tree, "InfoTree.ini", nullptr);
    EXPECT_EQ(Describe(*tree), "[我的资讯]{[我的收藏] [我的检索]{结果(5) } } [新]{N(4) } ");
    HTREEITEM last = nullptr;
    MarketTempFolder::WriteBytes(std::string(GetFolderPath(kFolderSetting)) + "SelectStockTree.ini", "[选股]\r\nS1=a;b\r\n");
    bar->LoadInfoTreeFile(tree, "SelectStockTree.ini", &last);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(tree->GetRecord(last)->kind, kInfoTreeStockSelect);
    bar->LoadInfoTreeFile(tree, "..\\InfoTree.ini", nullptr);
    EXPECT_NE(tree->FindItem("S1"), nullptr) << "a path is no tree file name";
}

// Refused columns and items of the service's rights are not shown.
TEST_F(InfoTreeBarTest, TheServicesRightsHideColumnsAndItems)
{
    CInfoGradeRights& rights = GetInfoGradeRights();
    rights.SetRightsFlag(1);
    rights.SetGroupRight("A-B", 0);
    rights.SetGroupRight("A-C", 1);
    rights.SetNameRight("Z", 0);
    WriteTree(kTreeFile + std::string("[A-C]\r\nY=y;z\r\n"));
    auto bar = MakeBar();
    EXPECT_EQ(bar->GetInfoTree()->FindItem("K"), nullptr) << "a refused column";
    EXPECT_EQ(bar->GetInfoTree()->FindItem("Z"), nullptr) << "a refused item";
    EXPECT_NE(bar->GetInfoTree()->FindItem("C"), nullptr);
}

// 我的收藏 lists the favourites folder's files by name (not its sub-folders); the items the
// browser and the search add come once and go again.
TEST_F(InfoTreeBarTest, StoredListsComeFromTheirFoldersAndFromTheBrowser)
{
    const std::string favourites = std::string(GetFolderPath(kFolderInfoData)) + "Favorites\\";
    ::CreateDirectoryA(GetFolderPath(kFolderInfoData), nullptr);
    ::CreateDirectoryA(favourites.c_str(), nullptr);
    ::CreateDirectoryA((favourites + "子目录").c_str(), nullptr);
    MarketTempFolder::WriteBytes(favourites + "研报.fav", "x");
    MarketTempFolder::WriteBytes(favourites + "新闻.dat", "y");
    auto bar = MakeBar();
    CNewsTreeCtrl* tree = bar->GetInfoTree();
    HTREEITEM node = tree->FindItem("我的收藏");
    ASSERT_NE(node, nullptr);
    std::set<std::string> names;
    for (HTREEITEM item = tree->GetChildItem(node); item != nullptr; item = tree->GetNextSiblingItem(item)) {
        ASSERT_NE(tree->GetRecord(item), nullptr);
        EXPECT_EQ(tree->GetRecord(item)->kind, kInfoTreeStoredList);
        names.insert(std::string(tree->GetItemText(item)));
        EXPECT_EQ(std::string(tree->GetRecord(item)->column).rfind(favourites, 0), 0u) << "the full path inside the folder";
    }
    EXPECT_EQ(names, (std::set<std::string>{"研报", "新闻"}));

    HTREEITEM added = bar->AddMyInfoItem("我的检索", "x", 5, "C:\\s\\x.fav", 1);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(tree->GetSelectedItem(), added);
    EXPECT_STREQ(tree->GetRecord(added)->column, "C:\\s\\x.fav");
    EXPECT_EQ(bar->AddMyInfoItem("我的检索", "x", 5, "C:\\s\\x.fav", 1), nullptr) << "once only";
    bar->RemoveMyInfoItem("", "x");
    EXPECT_EQ(tree->FindItem("x"), nullptr);
}

// Tabs and pages: without the formula library only 资讯 (key 1); with it 指标树 (key 0)
// first; ShowTreePage picks the page by key; 0x0505 reloads the tree, 0x0503 does not.
TEST_F(InfoTreeBarTest, TabsPagesAndTheReloadAnswer)
{
    WriteTree("[A]\r\nK=P;T\r\n");
    {
        auto bar = MakeBar();
        EXPECT_EQ(Tabs(*bar), (std::vector<std::pair<std::string, int>>{{"资讯", 1}}));
        EXPECT_EQ(bar->GetCurrentPage(), bar->GetInfoTree());
        EXPECT_EQ(bar->ShowTreePage(0), 1);
        EXPECT_EQ(bar->GetCurrentPage(), bar->GetInfoTree()) << "no indicator page to show";
    }
    auto bar = MakeBar<BarWithIndicators>();
    EXPECT_EQ(Tabs(*bar), (std::vector<std::pair<std::string, int>>{{"指标树", 0}, {"资讯", 1}}));
    EXPECT_EQ(bar->GetCurrentPage(), bar->GetInfoTree()) << "the information tree is the first page shown";
    bar->ShowTreePage(0);
    EXPECT_EQ(bar->GetCurrentPage(), bar->made.get());
    EXPECT_TRUE(bar->made->IsWindowVisible());
    EXPECT_FALSE(bar->GetInfoTree()->IsWindowVisible());
    bar->ShowTreePage(1);
    EXPECT_EQ(bar->GetCurrentPage(), bar->GetInfoTree());
    EXPECT_TRUE(bar->GetInfoTree()->IsWindowEnabled());
    EXPECT_FALSE(bar->made->IsWindowEnabled());
    CRect strip, page;
    bar->GetTabStrip()->GetWindowRect(&strip);
    bar->GetInfoTree()->GetWindowRect(&page);
    EXPECT_EQ(page.top, strip.bottom) << "the page fills what the strip leaves";

    WriteTree("[换]\r\nR=r;s\r\n");
    std::vector<uint8_t> packet(420, 0);
    packet[0] = 0x03;
    packet[1] = 0x05;
    CommNotify notice = Notice(packet);
    const UINT commData = GetCommDataMessage();
    AfxSendInProcess(bar->GetSafeHwnd(), commData, 0, reinterpret_cast<LPARAM>(&notice));
    EXPECT_NE(bar->GetInfoTree()->FindItem("K"), nullptr) << "0x0503 is not the bar's";
    packet[0] = 0x05;
    notice = Notice(packet);
    ::SendMessageA(bar->GetSafeHwnd(), commData, 0, reinterpret_cast<LPARAM>(&notice));
    EXPECT_NE(bar->GetInfoTree()->FindItem("K"), nullptr) << "a notice from an unknown sender is not heard";
    AfxSendInProcess(bar->GetSafeHwnd(), commData, 0, reinterpret_cast<LPARAM>(&notice));
    EXPECT_EQ(bar->GetInfoTree()->FindItem("K"), nullptr);
    EXPECT_NE(bar->GetInfoTree()->FindItem("R"), nullptr);
}

// The formula library's indicator page: request 0x400 with the bar's window handle, the
// answered handle a child of the bar as tab 指标树 (key 0), first shown by ShowTreePage(0) with
// its first item expanded. That tree has id 1001 too: its tip notices are not the information
// tree's. The bar goes before the library does, and the library's window with it.
TEST_F(InfoTreeBarTest, TheFormulaLibraryMakesTheIndicatorPageInTheBar)
{
    GetFormulaEngineLibrary().Release();
    ASSERT_TRUE(::CopyFileA((ThisProgramFolder() + "IndicatorTreeCalcforge.dll").c_str(),
                            folder.File("Calcforge.dll").c_str(), FALSE));
    CInfoGradeRights& rights = GetInfoGradeRights();
    rights.SetRightsFlag(1);
    rights.SetGroupRight("技术指标", 1, "300,200,正文");
    rights.SetInfoTipSwitch(1);
    WriteTree("[A]\r\nK=P;T\r\n");
    {
        auto bar = MakeBar();
        HMODULE library = ::GetModuleHandleA(folder.File("Calcforge.dll").c_str());
        ASSERT_NE(library, nullptr) << "the bar asked the library of the program folder";
        auto lastType = reinterpret_cast<uint16_t(WINAPI*)()>(::GetProcAddress(library, "LastRequestType"));
        auto lastArgument = reinterpret_cast<void*(WINAPI*)()>(::GetProcAddress(library, "LastRequestArgument"));
        ASSERT_TRUE(lastType != nullptr && lastArgument != nullptr);
        EXPECT_EQ(lastType(), 0x400);
        EXPECT_EQ(lastArgument(), bar->GetSafeHwnd()) << "the parent crosses as a window handle";
        EXPECT_EQ(Tabs(*bar), (std::vector<std::pair<std::string, int>>{{"指标树", 0}, {"资讯", 1}}));
        CWnd* page = bar->GetIndicatorTree();
        ASSERT_NE(page, nullptr);
        const HWND indicator = page->GetSafeHwnd();
        EXPECT_EQ(::GetParent(indicator), bar->GetSafeHwnd());
        EXPECT_EQ(bar->GetTabStrip()->GetItemPtr(0)->data, page);
        EXPECT_EQ(bar->GetCurrentPage(), bar->GetInfoTree());

        EXPECT_EQ(bar->ShowTreePage(0), 1);
        EXPECT_EQ(bar->GetCurrentPage(), page);
        EXPECT_TRUE(::IsWindowVisible(indicator));
        EXPECT_FALSE(bar->GetInfoTree()->IsWindowVisible());
        const auto root = reinterpret_cast<HTREEITEM>(::SendMessageA(indicator, TVM_GETNEXTITEM, TVGN_ROOT, 0));
        ASSERT_NE(root, nullptr);
        EXPECT_NE(::SendMessageA(indicator, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(root), TVIS_EXPANDED) & TVIS_EXPANDED,
                  0);
        CRect strip, placed;
        bar->GetTabStrip()->GetWindowRect(&strip);
        ::GetWindowRect(indicator, &placed);
        EXPECT_EQ(placed.top, strip.bottom) << "laid out below the strip";

        char text[64] = "";
        NMTVGETINFOTIPA tip{};
        tip.hdr.hwndFrom = indicator;
        tip.hdr.idFrom = kInfoTreeControlId;
        tip.hdr.code = TVN_GETINFOTIPA;
        tip.hItem = root;
        tip.pszText = text;
        tip.cchTextMax = sizeof text;
        ::SendMessageA(bar->GetSafeHwnd(), WM_NOTIFY, kInfoTreeControlId, reinterpret_cast<LPARAM>(&tip));
        EXPECT_TRUE(bar->GetPendingTip().IsEmpty()) << "an item of the indicator tree is no item of the information tree";

        bar->DestroyWindow();
        EXPECT_FALSE(::IsWindow(indicator));
    }
    GetFormulaEngineLibrary().Release();
    EXPECT_EQ(::GetModuleHandleA(folder.File("Calcforge.dll").c_str()), nullptr);
}

// The 选股 page comes with Setting\SelectStockTree.ini only (tab key 2, hidden until shown,
// kind-7 items under its own tree file), made by ShowTreePage(2) when the file came after the
// bar, and filled from the file again each time it is shown.
TEST_F(InfoTreeBarTest, TheStockSelectionPageComesWithItsFile)
{
    WriteTree("[A]\r\nK=P;T\r\n");
    auto bar = MakeBar();
    EXPECT_EQ(bar->GetSelectStockTree(), nullptr);
    EXPECT_EQ(bar->ShowTreePage(kSelectStockTreeKey), 1);
    EXPECT_EQ(bar->GetCurrentPage(), bar->GetInfoTree()) << "no file, no page";
    EXPECT_EQ(Tabs(*bar), (std::vector<std::pair<std::string, int>>{{"资讯", 1}}));

    const std::string file = std::string(GetFolderPath(kFolderSetting)) + kSelectStockTreeFile;
    MarketTempFolder::WriteBytes(file, "[选股-技术]\r\n放量=VOL>MA5;c;放量股;5\r\n菜单分割条=x;y\r\n");
    EXPECT_EQ(bar->ShowTreePage(kSelectStockTreeKey), 1);
    CNewsTreeCtrl* select = bar->GetSelectStockTree();
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(Tabs(*bar), (std::vector<std::pair<std::string, int>>{{"资讯", 1}, {"选股", 2}}));
    EXPECT_EQ(bar->GetCurrentPage(), select);
    EXPECT_TRUE(select->IsWindowVisible());
    EXPECT_TRUE(select->IsWindowEnabled());
    EXPECT_FALSE(bar->GetInfoTree()->IsWindowVisible());
    EXPECT_EQ(::GetParent(select->GetSafeHwnd()), bar->GetSafeHwnd()) << "its items open only inside the bar";
    EXPECT_STREQ(select->m_strTreeFile, kSelectStockTreeFile);
    EXPECT_EQ(Describe(*select), "[选股]{[技术]{放量(7) } } ");
    const InfoTreeItem* record = select->GetRecord(select->FindItem("放量"));
    ASSERT_NE(record, nullptr);
    EXPECT_STREQ(record->target, "VOL>MA5");
    EXPECT_STREQ(record->blockName, "放量股");
    EXPECT_EQ(record->parameter, 5);
    EXPECT_EQ(Describe(*bar->GetInfoTree()), "[我的资讯]{[我的收藏] [我的检索] } [A]{K(4) } ") << "the information tree keeps its own";

    MarketTempFolder::WriteBytes(file, "[基本面]\r\n低价=PRICE<5;c\r\n");
    bar->ShowTreePage(kInfoTreeKey);
    EXPECT_EQ(Describe(*select), "[选股]{[技术]{放量(7) } } ") << "filled when shown, not before";
    bar->ShowTreePage(kSelectStockTreeKey);
    EXPECT_EQ(Describe(*select), "[基本面]{低价(7) } ");
    EXPECT_STREQ(select->GetRecord(select->FindItem("低价"))->blockName, "低价") << "named after the key";

    auto second = MakeBar();
    ASSERT_NE(second->GetSelectStockTree(), nullptr) << "made with the bar where the file exists";
    EXPECT_EQ(Tabs(*second), (std::vector<std::pair<std::string, int>>{{"资讯", 1}, {"选股", 2}}));
    EXPECT_EQ(second->GetCurrentPage(), second->GetInfoTree());
    EXPECT_FALSE(second->GetSelectStockTree()->IsWindowVisible());
}

// Both trees take the display settings' shared icons: 9 for folder nodes, 2 for items.
TEST_F(InfoTreeBarTest, TheTreesTakeTheSharedIcons)
{
    CImageList icons;
    ASSERT_TRUE(icons.Create(16, 16, ILC_COLOR24 | ILC_MASK, 10, 0));
    GetPublicData()->SetChartIconList(&icons);
    WriteTree("[A]\r\nK=P;T\r\n");
    MarketTempFolder::WriteBytes(std::string(GetFolderPath(kFolderSetting)) + kSelectStockTreeFile, "[S]\r\nQ=q;c\r\n");
    auto bar = MakeBar();
    GetPublicData()->SetChartIconList(nullptr);
    for (CNewsTreeCtrl* tree : {bar->GetInfoTree(), bar->GetSelectStockTree()}) {
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(reinterpret_cast<HIMAGELIST>(::SendMessageA(tree->GetSafeHwnd(), TVM_GETIMAGELIST, TVSIL_NORMAL, 0)),
                  icons.GetSafeHandle());
        HTREEITEM node = tree->FindItem(tree == bar->GetInfoTree() ? "A" : "S");
        ASSERT_NE(node, nullptr);
        HTREEITEM item = tree->GetChildItem(node);
        int image = -1, selected = -1;
        tree->GetItemImage(node, image, selected);
        EXPECT_EQ(image, 9);
        tree->GetItemImage(item, image, selected);
        EXPECT_EQ(image, 2);
    }
}

// A tip waits for its timer and shows only while the cursor is on the item's text; the
// switch off gives none.
TEST_F(InfoTreeBarTest, TipsShowAfterTheirTimerOverTheItemsText)
{
    CInfoGradeRights& rights = GetInfoGradeRights();
    rights.SetRightsFlag(1);
    rights.SetGroupRight("A", 1, "300,200,正文");
    WriteTree("[A]\r\nK=P;T\r\n");
    auto bar = MakeBar();
    CNewsTreeCtrl* tree = bar->GetInfoTree();
    HTREEITEM a = tree->FindItem("A");
    ASSERT_NE(a, nullptr);
    bar->OnGetInfoTip(a);
    EXPECT_TRUE(bar->GetPendingTip().IsEmpty()) << "the switch is off";
    rights.SetInfoTipSwitch(1);
    bar->OnGetInfoTip(a);
    EXPECT_STREQ(bar->GetPendingTip(), "正文;300;200;A");
    EXPECT_TRUE(shell.notices.empty()) << "nothing before the timer";
    frame.SetForegroundWindow();
    ::SetCursorPos(-100, -100);
    bar->OnTipTimer();
    EXPECT_TRUE(shell.notices.empty()) << "the cursor left the text";

    bar->OnGetInfoTip(a);
    RECT rect{};
    *reinterpret_cast<HTREEITEM*>(&rect) = a;
    ASSERT_TRUE(::SendMessageA(tree->GetSafeHwnd(), TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect)));
    POINT at{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    ::ClientToScreen(tree->GetSafeHwnd(), &at);
    // Above the windows of the test programs beside this one, whose short-lived tips may still
    // pass over it, and with the pointer put in place (another one may hold it elsewhere).
    ::SetWindowPos(frame.GetSafeHwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    const DWORD start = ::GetTickCount();
    bool over = false;
    while (!over && ::GetTickCount() - start < 10000) {
        over = PlacePointer(at) && ::WindowFromPoint(at) == tree->GetSafeHwnd();
        if (!over)
            ::Sleep(20);
    }
    ASSERT_TRUE(over) << "the pointer over the tree's item";
    bar->OnTipTimer();
    ASSERT_EQ(shell.notices.size(), 1u);
    EXPECT_EQ(shell.notices[0], "正文;300;200;A");
    EXPECT_TRUE(bar->GetPendingTip().IsEmpty());
}

// The strip's notices: an index shows its page unless the code is -2; -6 and -1 do nothing;
// a record that is not one of the strip's own is taken and changes nothing; the right button's
// notice answers 1 only for -7 on -7.
TEST_F(InfoTreeBarTest, TabNoticesShowThePagesTheyName)
{
    auto bar = MakeBar<BarWithIndicators>();
    ASSERT_EQ(bar->GetTabStrip()->GetItemCount(), 2);
    EXPECT_EQ(bar->OnTabChanged(0, -2), 1);
    EXPECT_EQ(bar->GetCurrentPage(), bar->GetInfoTree()) << "-2 shows nothing";
    EXPECT_EQ(bar->OnTabChanged(0, 0), 1);
    EXPECT_EQ(bar->GetCurrentPage(), bar->made.get());
    EXPECT_EQ(bar->OnTabChanged(static_cast<WPARAM>(-1), 0), 0);
    EXPECT_EQ(bar->OnTabChanged(7, 0), 0) << "no such tab";
    EXPECT_EQ(bar->OnTabChanged(1, -6), 0);
    EXPECT_EQ(bar->GetCurrentPage(), bar->made.get());
    int foreign = 0;
    EXPECT_EQ(bar->OnTabChanged(reinterpret_cast<WPARAM>(&foreign), -3), 1);
    EXPECT_EQ(bar->GetCurrentPage(), bar->made.get());
    EXPECT_EQ(bar->OnTabChanged(reinterpret_cast<WPARAM>(bar->GetTabStrip()->GetItemPtr(1)), -5), 1);
    EXPECT_EQ(bar->GetCurrentPage(), bar->GetInfoTree());
    EXPECT_EQ(bar->OnTabRightButtonUp(static_cast<WPARAM>(-7), -7), 1);
    EXPECT_EQ(bar->OnTabRightButtonUp(0, 1), 0);
    EXPECT_EQ(bar->GetCurrentPage(), bar->made.get()) << "a right click on another tab shows it";
}

// Random tree files: the tree holds only what the rules admit.
TEST_F(InfoTreeBarTest, RandomTreeFilesKeepToTheRules)
{
    auto bar = MakeBar();
    CNewsTreeCtrl* tree = bar->GetInfoTree();
    std::mt19937 random(106);
    const char* const words[] = {"A", "B", "a", "-", ";", "url", "URL", "菜单分割条", "_系统信息_", "$$$$$$", " ", "=", "x"};
    for (int round = 0; round < 1000; ++round) {
        std::string text;
        const int sections = static_cast<int>(random() % 5);
        for (int s = 0; s < sections; ++s) {
            text += "[";
            for (int w = static_cast<int>(random() % 4); w >= 0; --w)
                text += words[random() % 13];
            text += "]\r\n";
            for (int k = static_cast<int>(random() % 4); k > 0; --k) {
                for (int w = static_cast<int>(random() % 3); w >= 0; --w)
                    text += words[random() % 13];
                text += "=";
                for (int w = static_cast<int>(random() % 4); w >= 0; --w)
                    text += words[random() % 13];
                text += "\r\n";
            }
        }
        WriteTree(text);
        bar->LoadInfoTreeFile(tree, "InfoTree.ini", nullptr);
        // Every record of a column item: a key that is no separator, a value of two fields,
        // a section that is not reserved.
        std::vector<HTREEITEM> pending{tree->GetRootItem()};
        while (!pending.empty()) {
            HTREEITEM item = pending.back();
            pending.pop_back();
            for (; item != nullptr; item = tree->GetNextSiblingItem(item)) {
                if (const InfoTreeItem* record = tree->GetRecord(item); record != nullptr && record->kind != 5) {
                    EXPECT_NE(std::string(record->title).rfind("菜单分割条", 0), 0u) << text;
                    EXPECT_FALSE(IsReservedInfoSection(record->column)) << text;
                    EXPECT_FALSE(CString(record->column).Trim().IsEmpty()) << text;
                }
                if (HTREEITEM child = tree->GetChildItem(item))
                    pending.push_back(child);
            }
        }
        ASSERT_FALSE(HasFailure()) << text;
    }
}

}  // namespace
