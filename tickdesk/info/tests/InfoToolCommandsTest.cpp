// The information browser's tool commands under the display over a temporary information
// folder: 加入收藏夹 into 最近收藏.fav with the tree bar and a recording page frame, 清空数据's
// two menu items over stored lists (with a failing write and lists outside the information
// folders), and 另存为... through an answered save dialog.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <cstring>
#include <string>
#include <vector>
#include "platform/bars/ToolBar.h"
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/MDIFrameWnd.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/InfoFavorites.h"
#include "shared/market/InfoPaths.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "shared/skin/VelFileDialogBase.h"
#include "shared/skin/VelMenuTracking.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/info/DlgToolBarInfoTree.h"
#include "tickdesk/info/DlgZqInfoDataBrowse.h"
#include "tickdesk/info/InfoBrowserTools.h"
#include "tickdesk/info/InfoOperateNotice.h"
#include "tickdesk/info/InfoShellServices.h"
#include "tickdesk/info/NewsTreeCtrl.h"
#include "tickdesk/info/ViewInfo.h"
#include "tickdesk/tools/ToolMessageBox.h"

namespace {

class MainFrameShell : public InfoShellServices {
public:
    CToolBar* MakeBrowserToolBar(CWnd* pParent) override
    {
        auto* bar = new CToolBar;
        if (!bar->CreateEx(pParent, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, kInfoBrowseToolBarId) ||
            !bar->LoadToolBar(10125)) {
            delete bar;
            return nullptr;
        }
        return bar;
    }
    bool IsMainFrame(CWnd*) override { return mainFrame; }
    bool mainFrame = true;
};

// What "Info Module Operate Message" brought: the notice's words and its entry's fields.
struct Heard {
    HWND sender;
    int32_t one, target, count;
    UINT message;
    int32_t kind;
    std::string node, item, path;
    int32_t entryKind, flag, word;
};

class NoticeFrame : public CZqChildFrame {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CREATE)
            return DefWindowProc(message, wParam, lParam);
        if (message == GetRegisteredMessageId(kMsgInfoModuleOperate)) {
            if (wParam == 0 && AfxCameFromThisProcess(m_hWnd, message, wParam, lParam)) {
                const auto* notice = reinterpret_cast<const InfoOperateNotice*>(lParam);
                const MyInfoEntry& e = *static_cast<const MyInfoEntry*>(notice->data);
                heard.push_back({notice->sender, notice->operation, notice->receiver, notice->argument, static_cast<UINT>(notice->message),
                                 notice->dataKind, std::string(e.node), std::string(e.item), std::string(e.path), e.kind,
                                 e.flag, e.word});
            }
            return 0;
        }
        return CZqChildFrame::WindowProc(message, wParam, lParam);
    }
    std::vector<Heard> heard;
};

std::vector<std::string> g_boxes;
int g_answer = IDOK;
int AnswerBox(HWND, LPCSTR text, LPCSTR caption, UINT type)
{
    g_boxes.push_back(std::string(caption) + "|" + text + "|" + std::to_string(type));
    return g_answer;
}

CDlgToolBarInfoTree* g_bar = nullptr;
CDlgToolBarInfoTree* FindTestBar() { return g_bar; }

InfoIndexRecord Record(const char* title, int date, int time)
{
    InfoIndexRecord record{};
    std::strncpy(record.title, title, sizeof record.title - 1);
    record.date = date;
    record.number = time;
    std::strcpy(record.path, "p\\item.txt");
    return record;
}

FavoriteRecord Favorite(const char* title, int n, const char* requests, const char* code)
{
    FavoriteRecord entry{};
    entry.record = Record(title, 20240100 + n, 90000 + n);
    entry.stock.type = 0x1101;
    std::memcpy(entry.stock.code, code, 6);
    std::strncpy(entry.requests, requests, sizeof entry.requests - 1);
    return entry;
}

std::string Bytes(const void* data, size_t size) { return std::string(static_cast<const char*>(data), size); }

class InfoToolCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetModuleFolder(folder.Path().c_str());
        ::CreateDirectoryA(GetFolderPath(kFolderSetting), nullptr);
        app = new CWinApp("infotools");
        free(const_cast<char*>(app->m_pszProfileName));
        app->m_pszProfileName = _strdup(folder.File("Peltomark.ini").c_str());
        previousShell = SetInfoShellServices(&shell);
        previousBox = SetToolMessageBox(&AnswerBox);
        g_boxes.clear();
        g_answer = IDOK;
        main = new CMDIFrameWnd;
        ASSERT_TRUE(main->Create(NULL, "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 640, 480)));
        frame = new NoticeFrame;
        ASSERT_TRUE(frame->Create(NULL, "page", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 440), main));
        SetCurrentPageFrame(frame);
        ASSERT_TRUE(barFrame.Create(nullptr, "bars", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 500)));
        bar = std::make_unique<CDlgToolBarInfoTree>();
        ASSERT_TRUE(bar->Create("资讯树", &barFrame, 4101, CBRS_ALIGN_LEFT));
        bar->ShowTreePage(kInfoTreeKey);
        g_bar = bar.get();
        SetInfoTreeBarFinder(&FindTestBar);
    }
    void TearDown() override
    {
        SetVelMenuChooser(nullptr);
        FileWriteAside::SetFailureHook(nullptr);
        SetSaveDialogRunner(nullptr);
        if (CDlgZqInfoDataBrowse* popup = GetInfoBrowsePopup())
            popup->DestroyWindow();
        SetInfoTreeBarFinder(nullptr);
        g_bar = nullptr;
        bar->DestroyWindow();
        bar.reset();
        barFrame.DestroyWindow();
        SetCurrentPageFrame(nullptr);
        main->DestroyWindow();
        SetToolMessageBox(previousBox);
        SetInfoShellServices(previousShell);
        delete app;
        SetModuleFolder("");
    }
    // A list of plain rows (day groups) under the four request texts.
    CDlgZqInfoDataBrowse* ShowRows(std::vector<InfoIndexRecord>& records)
    {
        group.items.RemoveAll();
        for (InfoIndexRecord& record : records)
            group.items.Add(&record);
        groups.RemoveAll();
        groups.Add(&group);
        return static_cast<CDlgZqInfoDataBrowse*>(ShowInfoDataBrowse(nullptr, "%s特色资讯路径", nullptr, nullptr, &groups,
                                                                     nullptr, "资讯", "巨潮资讯", "", "infopath.ini",
                                                                     {}, 45, 0));
    }
    // The file's entries shown as a favourites list whose second text is the file.
    CDlgZqInfoDataBrowse* ShowFile(const CString& path, const CString& title)
    {
        int count = 0;
        shown = LoadFavoriteFile(&count, path);
        return static_cast<CDlgZqInfoDataBrowse*>(ShowInfoDataBrowse(
            nullptr, "", nullptr, nullptr, nullptr, nullptr, title, path, "", "",
            FavoriteList{shown.data(), shown.size(), count}, 45, 0));
    }
    static CString WriteList(const CString& path, int n)
    {
        std::string bytes;
        for (int i = 0; i < n; ++i) {
            const FavoriteRecord entry = Favorite(("条目" + std::to_string(i)).c_str(), i, "a;b;c;d.ini", "600000");
            bytes += Bytes(&entry, sizeof entry);
        }
        MarketTempFolder::WriteBytes(std::string(path), bytes);
        return path;
    }
    static void Select(CDlgZqInfoDataBrowse* dialog, std::vector<int> rows)
    {
        CListCtrl& list = dialog->GetList();
        list.ModifyStyle(LVS_SINGLESEL, 0);  // the rows a user picks with Ctrl
        list.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
        for (int row : rows)
            list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
        list.SetItemState(rows.front(), LVIS_FOCUSED, LVIS_FOCUSED);
        list.SetSelectionMark(rows.front());
    }
    static std::vector<std::string> Titles(const std::string& bytes)
    {
        std::vector<std::string> titles;
        for (size_t at = 0; at + sizeof(FavoriteRecord) <= bytes.size(); at += sizeof(FavoriteRecord))
            titles.push_back(bytes.c_str() + at + offsetof(InfoIndexRecord, title));
        return titles;
    }
    static std::vector<std::string> RowTitles(CDlgZqInfoDataBrowse* dialog)
    {
        std::vector<std::string> titles;
        for (int i = 0; i < dialog->GetList().GetItemCount(); ++i)
            titles.push_back(reinterpret_cast<const InfoIndexRecord*>(dialog->GetList().GetItemData(i))->title);
        return titles;
    }
    static void Command(CDlgZqInfoDataBrowse* dialog, UINT id) { ::SendMessageA(dialog->GetSafeHwnd(), WM_COMMAND, id, 0); }
    HTREEITEM TreeItem(const char* text) const { return bar->GetInfoTree()->FindItem(text); }
    std::string ParentText(HTREEITEM item) const
    {
        HTREEITEM parent = item != nullptr ? bar->GetInfoTree()->GetParentItem(item) : nullptr;
        return parent != nullptr ? std::string(bar->GetInfoTree()->GetItemText(parent)) : std::string();
    }

    MarketTempFolder folder;
    CWinApp* app = nullptr;
    MainFrameShell shell;
    InfoShellServices* previousShell = nullptr;
    ToolMessageBoxFn previousBox = nullptr;
    CMDIFrameWnd* main = nullptr;
    NoticeFrame* frame = nullptr;
    CFrameWnd barFrame;
    std::unique_ptr<CDlgToolBarInfoTree> bar;
    InfoDayGroup group;
    CPtrArray groups;
    std::vector<uint8_t> shown;
};

// The same item twice: the message both times, one entry of the record, no key and the list's
// four texts (the empty one a blank); 最近收藏 under 我的收藏 and three notices a time.
TEST_F(InfoToolCommandsTest, AddingAnItemTwiceKeepsOneEntryAndAnnouncesTheFile)
{
    std::vector<InfoIndexRecord> records = {Record("甲公司公告", 20240105, 93000), Record("乙", 20240105, 0)};
    CDlgZqInfoDataBrowse* dialog = ShowRows(records);
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(RowTitles(dialog)[0], "甲公司公告");
    Command(dialog, kInfoAddFavorite);
    Command(dialog, kInfoAddFavorite);
    const std::string box = "提示|成功加入资讯收藏夹!|" + std::to_string(MB_OK | MB_ICONINFORMATION);
    EXPECT_EQ(g_boxes, (std::vector<std::string>{box, box}));

    const CString path = GetRecentFavoritesFile();
    EXPECT_EQ(std::string(path), std::string(GetFolderPath(kFolderInfoData)) + "Favorites\\最近收藏.fav");
    const std::string file = MarketTempFolder::ReadBytes(std::string(path));
    ASSERT_EQ(file.size(), 520u);
    EXPECT_EQ(file.substr(0, 256), Bytes(&records[0], 256));
    EXPECT_EQ(file.substr(256, 8), std::string(8, '\0'));
    const std::string texts = "%s特色资讯路径;巨潮资讯; ;infopath.ini";
    EXPECT_EQ(file.substr(264), texts + std::string(256 - texts.size(), '\0'));

    HTREEITEM item = TreeItem("最近收藏");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(ParentText(item), "我的收藏");
    ASSERT_EQ(frame->heard.size(), 6u);
    const UINT message = GetRegisteredMessageId(kMsgInfoModuleOperate);
    for (size_t i = 0; i < frame->heard.size(); ++i) {
        const Heard& h = frame->heard[i];
        EXPECT_EQ(h.target, (std::vector<int32_t>{30966, 30967, 30968})[i % 3]);
        EXPECT_EQ(h.sender, dialog->GetSafeHwnd());
        EXPECT_EQ((std::vector<int32_t>{h.one, h.count, h.kind}), (std::vector<int32_t>{1, 1, 2}));
        EXPECT_EQ(h.message, message);
        EXPECT_EQ(h.node + "|" + h.item + "|" + h.path, "我的收藏|最近收藏|" + std::string(path));
        EXPECT_EQ((std::vector<int32_t>{h.entryKind, h.flag, h.word}), (std::vector<int32_t>{5, 0, 0}));
    }
}

// A row of a favourites list keeps its own key and texts; without the main frame nothing is
// announced; without a current row nothing happens.
TEST_F(InfoToolCommandsTest, AFavouriteRowStoresItsOwnKeyAndTexts)
{
    const CString list = WriteList(GetFavoritesFolder("") + "其他.fav", 1);
    CDlgZqInfoDataBrowse* dialog = ShowFile(list, "其他");
    ASSERT_NE(dialog, nullptr);
    dialog->GetList().SetSelectionMark(-1);
    Command(dialog, kInfoAddFavorite);
    EXPECT_TRUE(g_boxes.empty()) << "no current row: nothing";
    shell.mainFrame = false;
    Select(dialog, {0});
    Command(dialog, kInfoAddFavorite);
    const std::string file = MarketTempFolder::ReadBytes(std::string(GetRecentFavoritesFile()));
    EXPECT_EQ(file, MarketTempFolder::ReadBytes(std::string(list))) << "record, key and texts of the row";
    EXPECT_EQ(g_boxes.size(), 1u);
    EXPECT_TRUE(frame->heard.empty());
    EXPECT_EQ(TreeItem("最近收藏"), nullptr);
}

// "删除选中" rewrites the list's file without rows 2 and 4; a failing write changes nothing.
TEST_F(InfoToolCommandsTest, DeletingSelectedRowsRewritesTheListsFile)
{
    const CString list = WriteList(GetFavoritesFolder("") + "六条.fav", 6);
    CDlgZqInfoDataBrowse* dialog = ShowFile(list, "六条");
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->GetList().GetItemCount(), 6);
    std::vector<std::string> items;
    UINT flags = 0;
    SetVelMenuChooser([&](HMENU menu, UINT nFlags) {
        flags = nFlags;
        items.clear();
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
            char text[64] = "";
            ::GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            items.push_back(std::to_string(::GetMenuItemID(menu, i)) + text);
        }
        return 1;
    });
    const std::string before = MarketTempFolder::ReadBytes(std::string(list));
    Select(dialog, {1, 3});
    FileWriteAside::SetFailureHook([](int) { return true; });
    Command(dialog, kInfoClearData);
    EXPECT_EQ(items, (std::vector<std::string>{"1删除选中", "2删除所有数据"}));
    EXPECT_NE(flags & kVelTrackReturnOnly, 0u);
    EXPECT_NE(flags & TPM_RIGHTBUTTON, 0u);
    EXPECT_EQ(MarketTempFolder::ReadBytes(std::string(list)), before) << "a failed write keeps the file";
    EXPECT_EQ(dialog->GetList().GetItemCount(), 6) << "and the rows";

    FileWriteAside::SetFailureHook(nullptr);
    Command(dialog, kInfoClearData);
    const std::vector<std::string> left = {"条目0", "条目2", "条目4", "条目5"};
    EXPECT_EQ(Titles(MarketTempFolder::ReadBytes(std::string(list))), left);
    EXPECT_EQ(RowTitles(dialog), left);
    EXPECT_EQ(MarketTempFolder::ReadBytes(std::string(list)).substr(520, 520), before.substr(1040, 520))
        << "whole entries are kept";
    EXPECT_EQ(dialog->GetRecords().GetSize(), 4);
}

// "删除所有数据": No keeps everything; Yes deletes the file and its item under 我的资讯; a list
// whose file lies outside the information folders is never touched.
TEST_F(InfoToolCommandsTest, DeletingAllDataAsksAndStaysInsideTheInformationFolders)
{
    SetVelMenuChooser([](HMENU, UINT) { return 2; });
    const CString outside = WriteList(CString(folder.File("x.fav").c_str()), 2);
    const CString escaped = GetFavoritesFolder("") + "..\\..\\x.fav";
    for (const CString& path : {outside, escaped, CString("C:\\x.fav"), CString("")}) {
        CDlgZqInfoDataBrowse* dialog = ShowFile(outside, "外");
        ASSERT_NE(dialog, nullptr);
        dialog->SetInfoList("", nullptr, nullptr, nullptr, nullptr, "外", path, "", "",
                            FavoriteList{shown.data(), shown.size(), 2}, 1);
        g_answer = IDYES;
        Command(dialog, kInfoClearData);
        EXPECT_EQ(dialog->GetList().GetItemCount(), 2) << path;
        EXPECT_FALSE(IsStoredListFile(path)) << path;
    }
    EXPECT_EQ(MarketTempFolder::ReadBytes(std::string(outside)).size(), 1040u);

    const CString list = WriteList(GetInfoSearchFolder() + "甲+乙.fav", 3);
    ASSERT_TRUE(IsStoredListFile(list));
    EXPECT_TRUE(IsStoredListFile(GetFolderPath(kFolderInfoData) + "实时解盘\\演示解盘.fav"));
    EXPECT_FALSE(IsStoredListFile(GetInfoSearchFolder() + "甲.txt"));
    ASSERT_NE(bar->AddMyInfoItem("我的检索", "甲+乙", 5, list, 1), nullptr);
    CDlgZqInfoDataBrowse* dialog = ShowFile(list, "甲+乙");
    ASSERT_NE(dialog, nullptr);
    g_boxes.clear();
    g_answer = IDNO;
    Command(dialog, kInfoClearData);
    EXPECT_EQ(g_boxes, (std::vector<std::string>{"提示|是否清空所有数据?|" +
                                                 std::to_string(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2)}));
    EXPECT_EQ(dialog->GetList().GetItemCount(), 3);
    EXPECT_NE(::GetFileAttributesA(list), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(TreeItem("甲+乙"), nullptr);

    g_answer = IDYES;
    Command(dialog, kInfoClearData);
    EXPECT_EQ(::GetFileAttributesA(list), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(TreeItem("甲+乙"), nullptr);
    EXPECT_EQ(dialog->GetList().GetItemCount(), 0);
    EXPECT_EQ(dialog->GetRecords().GetSize(), 0);
}

struct SaveAnswer {
    std::string name;       // typed by the user; empty cancels
    std::string proposed;   // what the dialog offered
    DWORD flags = 0;
    HWND owner = NULL;
    bool noExtension = false, noFilter = false;
};
SaveAnswer g_save;
INT_PTR AnswerSave(CVelFileDialogBase& dialog)
{
    g_save.proposed = dialog.m_ofn.lpstrFile;
    g_save.flags = dialog.m_ofn.Flags;
    g_save.owner = dialog.m_ofn.hwndOwner;
    g_save.noExtension = dialog.m_ofn.lpstrDefExt == nullptr || *dialog.m_ofn.lpstrDefExt == '\0';
    g_save.noFilter = dialog.m_ofn.lpstrFilter == nullptr || *dialog.m_ofn.lpstrFilter == '\0';
    if (g_save.name.empty())
        return IDCANCEL;
    std::strcpy(dialog.m_ofn.lpstrFile, g_save.name.c_str());
    return IDOK;
}

// 另存为...: the page form refuses; the pop-up proposes the title with "-" for what a name
// cannot hold and always appends .htm or .txt; a cancel and a failing write write nothing.
TEST_F(InfoToolCommandsTest, SavingTheContentAppendsItsKindToTheChosenName)
{
    SetSaveDialogRunner(&AnswerSave);
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, NULL, NULL));
    CDlgZqInfoDataBrowse* page = nullptr;
    new CDlgZqInfoDataBrowse(&host, &page, nullptr, kInfoBrowsePageTemplate, TRUE);
    ASSERT_NE(page, nullptr);
    std::vector<InfoIndexRecord> pageRecords = {Record("a/b:c", 20240105, 0)};
    group.items.RemoveAll();
    group.items.Add(&pageRecords[0]);
    groups.RemoveAll();
    groups.Add(&group);
    page->SetInfoList("", nullptr, nullptr, &groups, nullptr, "页", "", "", "", {}, 1);
    g_save = SaveAnswer{};
    g_save.name = folder.File("never");
    Command(page, kInfoSaveAs);
    EXPECT_EQ(g_boxes, (std::vector<std::string>{"提示|无权保存。|" + std::to_string(MB_OK | MB_ICONINFORMATION)}));
    EXPECT_TRUE(g_save.proposed.empty()) << "no dialog";
    host.DestroyWindow();

    std::vector<InfoIndexRecord> records = {Record("a/b:c", 20240105, 0)};
    CDlgZqInfoDataBrowse* dialog = ShowRows(records);
    ASSERT_NE(dialog, nullptr);
    auto* content = static_cast<CViewInfo*>(dialog->GetContentView());
    struct Case {
        const char* content;
        std::string typed, written;
    } cases[] = {
        {"<p>新闻正文</p>", folder.File("news"), folder.File("news.htm")},
        {"纯文本正文", folder.File("news.txt"), folder.File("news.txt.txt")},
    };
    for (const Case& c : cases) {
        content->ShowContent(c.content, -1, "");
        g_save = SaveAnswer{};
        g_save.name = c.typed;
        Command(dialog, kInfoSaveAs);
        EXPECT_EQ(g_save.proposed, "a-b-c");
        EXPECT_EQ(g_save.flags & (OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT), DWORD(OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT));
        EXPECT_EQ(g_save.owner, dialog->GetSafeHwnd());
        EXPECT_TRUE(g_save.noExtension && g_save.noFilter);
        CString text;
        int html = 0;
        content->GetContentText(text, html);
        EXPECT_EQ(MarketTempFolder::ReadBytes(c.written), std::string(text)) << c.written;
        EXPECT_NE(std::string(text).find(c.content == cases[0].content ? "<p>新闻正文</p>" : "纯文本正文"),
                  std::string::npos);
    }
    g_save = SaveAnswer{};
    Command(dialog, kInfoSaveAs);
    EXPECT_EQ(g_save.proposed, "a-b-c") << "the dialog was shown and cancelled";
    content->ShowContent("新的正文", -1, "");
    g_save.name = folder.File("news.txt");
    FileWriteAside::SetFailureHook([](int step) { return step == 2; });
    Command(dialog, kInfoSaveAs);
    EXPECT_EQ(MarketTempFolder::ReadBytes(folder.File("news.txt.txt")), "纯文本正文") << "a failed write keeps the file";
}

}  // namespace
