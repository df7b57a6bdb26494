// The page frame's menu state, page commands and frame commands, on real pop-ups driven by
// the command-update walk, with recording services in place of the pages and dialogs above.
#include <gtest/gtest.h>
#include "chartlib/objects/CutBase.h"
#include <windows.h>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>
#include "FrameFixture.h"
#include "ScreenCapture.h"
#include "shared/market/tests/MarketFixture.h"
#include "chartlib/objects/ChartOpenRequest.h"
#include "chartlib/settings/PageStyles.h"
#include "chartlib/settings/PublicData.h"
#include "formula/engine/DragStockInfo.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/ExpValue.h"
#include "platform/classlib/CmdUI.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/MarketInfo.h"
#include "shared/market/MarketTables.h"
#include "shared/market/RunLog.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/frame/FrameCommandServices.h"
#include "tickdesk/frame/SettingsDialogServices.h"
#include "tickdesk/frame/FrameDragServices.h"
#include "tickdesk/frame/ExternalProgram.h"
#include "tickdesk/frame/OutsideProgramEntries.h"
#include "shared/market/ProgramFolders.h"
#include "tickdesk/frame/FrameMenuIds.h"
#include "tickdesk/frame/MainFrameArea.h"
#include "tickdesk/frame/FrameTextFiles.h"
#include "tickdesk/frame/PageNameMap.h"
#include "tickdesk/frame/StyleDefaultPage.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/pageviews/PageSettings.h"
#include "tickdesk/pageviews/ViewCutPage.h"

namespace {

// The folder's path is joined without a separator, so it has to end in one already. The name is
// that of a file the frame reads from its Setting folder.
std::string SettingPath(const char* name) { return World().folder->Path() + "Setting\\" + name; }

// A call for a folder that already exists simply fails, and the result is ignored, so a test can
// write several setting files in a row without checking for the folder first.
void WriteSettingFile(const char* name, const std::string& bytes)
{
    ::CreateDirectoryA((World().folder->Path() + "Setting").c_str(), nullptr);
    MarketTempFolder::WriteBytes(SettingPath(name), bytes);
}

// Reads the whole log. Tests note its size before a command and search only the text from that
// position on, so lines left by earlier tests cannot satisfy an expectation.
std::string RunLog() { return MarketTempFolder::ReadBytes(GetRunLogPath().GetString()); }

using MenuItems = std::vector<std::pair<UINT, std::string>>;
// Turns a menu into a list of id and text that can be compared in one expectation, order included.
// A separator comes out as {0, ""}, the same pair MakePopup takes for one, so expected lists can
// be written in MakePopup's form.
MenuItems ItemsOf(HMENU menu)
{
    MenuItems items;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        char text[256] = "";
        ::GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        items.emplace_back(::GetMenuItemID(menu, i), text);
    }
    return items;
}

// GetMenuState returns -1 for an id that is not in the menu. All bits are then set, so a test that
// a flag is present would also pass for a missing item; comparing with -1, as the tools menu test
// does, proves removal.
UINT StateOf(HMENU menu, UINT id) { return ::GetMenuState(menu, id, MF_BYCOMMAND); }

// An id of 0 makes a separator and its text is not shown. The caller owns the result and destroys
// it, unless it is attached to another menu, which then destroys it along with itself.
HMENU MakePopup(std::initializer_list<std::pair<UINT, const char*>> items)
{
    HMENU menu = ::CreatePopupMenu();
    for (const auto& item : items)
        ::AppendMenuA(menu, item.first == 0 ? MF_SEPARATOR : MF_STRING, item.first, item.second);
    return menu;
}

// One recorded call of SavePageDocument. The view is kept only to be compared by address, because
// a save in mode 4 may destroy its window during the call; the name is a copy for the same reason.
struct Save {
    CView* view;
    std::string name;
    int mode;
};

// The pages side and the dialogs, recorded.
class RecordingServices : public FrameCommandServices {
public:
    void NewPage() override { ++newPages; }
    // Answers that no frame came of it, so the caller has nothing to go on with and the test sees
    // just the requested name.
    CZqChildFrame* OpenPageWithDialog(LPCSTR name, BOOL) override
    {
        opened.emplace_back(name);
        return nullptr;
    }
    // The definition receives a name only when the prepared answer is IDOK. With the default
    // IDCANCEL it is left as the caller passed it, so a test that expects a save has to set both
    // dialogAnswer and dialogName.
    int RunNewPageDialog(int mode, LPCSTR title, PageDefinition* definition) override
    {
        dialogs.emplace_back(title);
        dialogMode = mode;
        if (dialogAnswer == IDOK)
            definition->name = dialogName.c_str();
        return dialogAnswer;
    }
    // The call is noted first, then in mode 4 the frame registered for this view is destroyed
    // before returning. The frame code under test therefore meets a window that disappears in the
    // middle of its save-as sequence, as with a real save and close.
    int SavePageDocument(CView* view, const PageDefinition* definition, int mode) override
    {
        saves.push_back({view, definition->name.GetString(), mode});
        if (mode == 4 && closeOnSave.count(view) != 0)
            closeOnSave[view]->DestroyWindow();
        // The value -1 stands for a view without a document; the frame answers it with its error
        // box, which the save test checks.
        return hasDocument ? 1 : -1;
    }
    void SetViewFlags(CViewCutPage*, DWORD bits) override { viewFlags |= bits; }
    // Replaces the modal menu loop, which would wait for a user. The items are copied here because
    // the caller may destroy the menu as soon as it has the answer. As with TrackPopupMenu
    // returning a command, 0 means that nothing was chosen.
    UINT TrackPopup(HMENU menu, UINT, int x, int y, CWnd*) override
    {
        trackedAt.push_back({x, y});
        tracked.push_back(ItemsOf(menu));
        return trackAnswer;
    }
    // Builds a new menu on each call, so an item that the frame deletes for one security is there
    // again for the next. Ids other than the period menu's get NULL.
    HMENU LoadMenuResource(UINT id) override
    {
        if (id != kPeriodMenuResource)
            return NULL;
        // The pop-up hangs below a bar, the shape a menu resource has when loaded, so the frame
        // has to take the submenu. Destroying the bar also frees the pop-up.
        HMENU bar = ::CreateMenu();
        ::AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(MakePopup({{30061, "60分钟线"}, {30063, "180分钟线"}, {30064, "日线"}})),
                      "周期");
        return bar;
    }
    void ShellOpen(LPCSTR target) override { calls.push_back(std::string("shell ") + target); }
    // Hands back a window that really exists, so code that tests the result or keeps it does not
    // take the dialog for a failed one.
    CWnd* CreateComparisonDialog(CZqChildFrame*) override
    {
        calls.emplace_back("comparison");
        return World().main;
    }
    void RunFeedbackDialog(const CString& text) override { calls.push_back("feedback '" + std::string(text) + "'"); }
    void ToggleInfoTreeBar() override { calls.emplace_back("tree"); }
    // The text ends in "page" or "none", which lets a test see that the frame passed its own page
    // along with the id: command 29389 gives "chart 29389 page".
    bool ChartObjectCommand(CViewCutPage* page, UINT id) override
    {
        calls.push_back("chart " + std::to_string(id) + (page != nullptr ? " page" : " none"));
        return true;
    }
    std::vector<std::string> calls;
    int newPages = 0;
    std::vector<std::string> opened, dialogs;
    int dialogMode = -1;
    int dialogAnswer = IDCANCEL;
    std::string dialogName;
    std::vector<Save> saves;
    std::map<CView*, CWnd*> closeOnSave;  // the frame a save-and-close of the view closes
    bool hasDocument = true;
    DWORD viewFlags = 0;
    std::vector<MenuItems> tracked;
    std::vector<POINT> trackedAt;
    UINT trackAnswer = 0;
};

// A page frame that counts its updates and records its commands, drags, boxes and repaints.
class CommandFrame : public TestPageFrame {
public:
    // Counts before passing on, whether or not a handler exists for the id. A count of exactly 1
    // shows that the menu walk neither skipped an item nor visited it twice after it removed or
    // inserted entries.
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override
    {
        if (code == CN_UPDATE_COMMAND_UI)
            ++updates[id];
        return TestPageFrame::OnCmdMsg(id, code, extra, info);
    }
    // Noted before the base class acts, so a command that a handler sends on appears after the one
    // that caused it. Only the low word is kept: a category number of -1 is recorded as 0xFFFF.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        commands.push_back(LOWORD(wParam));
        return TestPageFrame::OnCommand(wParam, lParam);
    }
    int OnCompileDragData(int code, DragStockInfo* record) override
    {
        // 0x1002 carries a formula, not a drag record.
        if (code == 0x1002)
            formulas.push_back(reinterpret_cast<CExpression*>(record));
        else {
            // Key and text are copied, since the record belongs to the caller and may be gone
            // after the call. A formula is kept as a pointer instead, because the tests ask
            // whether it is the very object from the map.
            drags.emplace_back(code, record->key);
            dragTexts.emplace_back(record->text);
        }
        return 0;
    }
    std::vector<CExpression*> formulas;
    // Answers at once instead of showing a box that would block the run. The default is IDNO, so a
    // question about overwriting is declined unless a test sets another answer.
    int FrameMessageBox(LPCSTR text, LPCSTR, UINT) override
    {
        boxes.emplace_back(text);
        return boxAnswer;
    }
    void RepaintMainWindow() override { ++repaints; }
    int RefreshPageData() override { return ++refreshes; }
    std::map<UINT, int> updates;
    std::vector<UINT> commands;
    std::vector<std::pair<int, StockKey>> drags;
    std::vector<std::string> dragTexts;
    std::vector<std::string> boxes;
    int boxAnswer = IDNO;
    int repaints = 0;
    int refreshes = 0;
};

// One or more page frames with a page view each in the main window, the services recorded.
// The settings dialogs the frame opens, recorded with the frame's other services.
struct RecordingSettings : SettingsDialogServices {
    // Shares the list owned by RecordingServices, so dialogs and other services appear in one
    // sequence of calls. That list must outlive this object, which is why CommandWorld takes this
    // one out of use first.
    explicit RecordingSettings(std::vector<std::string>& c) : calls(c) {}
    INT_PTR RunDisplayFieldsDialog(CWnd*, UINT nTemplate) override
    {
        calls.push_back("fields " + std::to_string(nTemplate));
        return IDCANCEL;
    }
    std::vector<std::string>& calls;
};

// Sets up the recorders and one active, unnamed page frame, and puts the former services back at
// the end. Code under test reaches the recorders through the global replace functions, so two of
// these objects have to be nested, not interleaved.
struct CommandWorld {
    CommandWorld()
    {
        auto owned = std::make_unique<RecordingServices>();
        // Ownership moves into the global slot in the next step; this plain pointer is the test's
        // access to the recorder and is valid until the destructor puts the former services back.
        services = owned.get();
        previous = ReplaceFrameCommandServices(std::move(owned));
        previousSettings = ReplaceSettingsDialogServices(std::make_unique<RecordingSettings>(services->calls));
        // Comes after both replacements, so whatever the frame asks for while it is created and
        // activated already goes to the recorders.
        frame = Add("cmd");
    }
    ~CommandWorld()
    {
        // A test may have closed a frame itself, as the save-as test does through closeOnSave. The
        // window handle saved at creation is checked, not a member of the frame, because the
        // object may no longer exist; its pointer serves merely as a map key here.
        for (CommandFrame* f : frames)
            if (::IsWindow(handles[f]))
                f->DestroyWindow();
        // The frames are destroyed while the recorders are still in place. The settings recorder
        // goes before the command services because it refers to the list of calls that those own.
        ReplaceSettingsDialogServices(std::move(previousSettings));
        ReplaceFrameCommandServices(std::move(previous));
    }
    std::unique_ptr<SettingsDialogServices> previousSettings;
    // Builds a child frame with one page view and makes it the active one. A test that adds a
    // second frame and then wants to command the first has to activate the first again.
    CommandFrame* Add(const char* title)
    {
        auto* f = new CommandFrame;
        f->Create(NULL, title, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), World().main);
        auto* page = new CViewCutPage;
        page->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), f, 0xE900, nullptr);
        f->SetMainCutPage(page, FALSE);
        f->SetActiveView(page);
        World().main->MDIActivate(f);
        frames.push_back(f);
        handles[f] = f->m_hWnd;
        pages[f] = page;
        return f;
    }
    // The name also enters the page-name map, where the window list and FindPageFrameByName find
    // the frame. Tests that count or index that map take the frame out with UnregisterPageFrame
    // before they end.
    void Named(CommandFrame* f, const char* name)
    {
        PageDefinition definition;
        definition.name = name;
        f->SetPageDefinition(definition, TRUE);
    }
    RecordingServices* services = nullptr;
    std::unique_ptr<FrameCommandServices> previous;
    CommandFrame* frame = nullptr;
    std::vector<CommandFrame*> frames;
    std::map<CommandFrame*, HWND> handles;
    std::map<CommandFrame*, CViewCutPage*> pages;
};

// A market registered for one test: its categories (word, stocks, name) and stock codes.
struct ScopedMarket {
    // Each category is given as market word, number of stocks and name. Codes are optional; when
    // they are given, at least one category must be too, because all stocks receive the word of
    // the first one.
    ScopedMarket(MarketType word, std::vector<std::tuple<MarketType, int, const char*>> categories,
                 std::vector<const char*> codes = {})
        : word(word)
    {
        // A market already registered under this word is dropped first, so its categories and
        // stocks cannot mix with those of the test.
        RemoveMarketInfo(word);
        auto* market = new MarketInfo(word);
        market->block.type = word;
        market->block.categoryCount = static_cast<int16_t>(categories.size());
        int first = 0;
        for (size_t k = 0; k < categories.size(); ++k) {
            market->block.categories[k].type = std::get<0>(categories[k]);
            market->block.categories[k].stockCount = static_cast<int16_t>(std::get<1>(categories[k]));
            // Categories lie one after another in the stock list, so each starts where the counts
            // before it end. Counts of 5, 0 and 3 give the starts 0, 5 and 5.
            market->block.categories[k].firstIndex = static_cast<int16_t>(first);
            first += std::get<1>(categories[k]);
            std::strncpy(market->block.categoryNames[k], std::get<2>(categories[k]), kCategoryNameSize - 1);
            std::strncpy(market->block.categories[k].name, std::get<2>(categories[k]), kCategoryNameSize - 1);
        }
        if (!codes.empty()) {
            market->ResizeStocks(static_cast<int>(codes.size()));
            for (size_t i = 0; i < codes.size(); ++i) {
                StockEntry* stock = market->GetStock(static_cast<int>(i));
                stock->key.type = std::get<0>(categories[0]);
                // At most six bytes are copied and no terminator is added, so tests build a string
                // with an explicit length from the code. The name is set to the same text, which
                // is why menus filled from these stocks show "HSI" and "HSCEI".
                std::memcpy(stock->key.code, codes[i], std::min<size_t>(6, std::strlen(codes[i])));
                std::strncpy(stock->name, codes[i], sizeof(stock->name) - 1);
            }
        }
        RegisterMarketInfo(market);
        // Numbering looks the market up by its word, so it has to follow the registration. It
        // fills the command numbers that CommandOf reads.
        NumberMarketCategories(word);
    }
    ~ScopedMarket() { RemoveMarketInfo(word); }
    // Valid only while the market is registered, since the result of the lookup is used without a
    // check. The index is the position in the list of categories, counting the empty ones.
    int CommandOf(int k) const { return FindMarketInfo(word)->block.commandNumbers[k]; }
    MarketType word;
};

// The fixture's markets for one test.
struct FixtureMarkets {
    // Registers the shared set and gives each category its command number. The same five words are
    // listed again in the destructor, so a word added to one list belongs in the other as well.
    FixtureMarkets()
    {
        RegisterFixtureMarkets();
        for (MarketType word : {0x1100, 0x1200, 0x4100, 0x5900, 0x8100})
            NumberMarketCategories(word);
    }
    ~FixtureMarkets()
    {
        for (MarketType word : {0x1100, 0x1200, 0x4100, 0x5900, 0x8100})
            RemoveMarketInfo(word);
    }
};

// The words are collected before the first removal, because the array holds pointers to the
// markets themselves and these must not be read once markets are being taken away.
void RemoveGroup(MarketType group)
{
    CPtrArray markets;
    GetMarketsOfGroup(group, markets);
    std::vector<MarketType> words;
    for (INT_PTR i = 0; i < markets.GetSize(); ++i)
        words.push_back(static_cast<MarketInfo*>(markets[i])->marketWord);
    for (MarketType word : words)
        RemoveMarketInfo(word);
}

// A null value deletes the key and a null key deletes the whole section. Tests clean up with these
// forms, so settings do not pass from one test to the next.
void WriteProfile(const char* section, const char* key, const char* value)
{
    AfxGetApp()->WriteProfileString(section, key, value);
}

// The file is replaced first, then the cached names are dropped, then the current style is loaded
// again; in another order the old file's styles could be kept. An empty text leaves no file at
// all, the state for a program without styles.
void ResetPageStyles(const std::string& windowStyle)
{
    ::DeleteFileA(GetWindowStyleFilePath());
    if (!windowStyle.empty())
        MarketTempFolder::WriteBytes(GetWindowStyleFilePath().GetString(), windowStyle);
    GetPageStyleNames()->RemoveAll();
    GetPublicData()->LoadCurrentPageStyle();
}

// The main frame's bar map with one stand-in information-tree bar.
class StandInBars : public MainFrameBars {
public:
    CWnd* GetMainFrame() override { return World().main; }
    CWnd* GetMemberBar(int) override { return nullptr; }
    DWORD GetBarStyle(CWnd*) override { return 0; }
    bool IsFloating(CWnd*) override { return false; }
    // Knows one bar by its id. With the pointer at null the tree bar counts as not created, which
    // is a different case for the menu from a bar that exists but is hidden.
    CWnd* GetBar(UINT nId, bool) override { return nId == kInfoTreeBarId ? bar : nullptr; }
    CWnd* GetSideWindow() override { return nullptr; }
    uint32_t GetBarState(CWnd*) override { return 0; }
    CWnd* bar = nullptr;
};

}  // namespace

TEST(FrameMenuState, ToolsMenuChecksEnablesRemovesAndLists)
{
    CommandWorld world;
    CommandFrame* frame = world.frame;
    {
        CWnd bar;
        ASSERT_TRUE(bar.CreateEx(0, NULL, "资讯树", WS_POPUP, 0, 0, 50, 50, NULL, NULL));
        StandInBars bars;
        MainFrameBars* previous = GetMainFrameBars();
        SetMainFrameBars(&bars);
        // The check mark follows the visibility of the bar's window. The second pass with true
        // shows that opening the menu again gives the same result and does not toggle the mark.
        for (const bool visible : {false, true, true}) {
            bars.bar = &bar;
            bar.ShowWindow(visible ? SW_SHOW : SW_HIDE);
            HMENU menu = MakePopup({{kInfoTreeBarCommand, "资讯树\tCtrl+F1"}});
            UpdateMenuItems(frame, menu, FALSE);
            EXPECT_EQ((StateOf(menu, kInfoTreeBarCommand) & MF_CHECKED) != 0, visible);
            ::DestroyMenu(menu);
        }
        bars.bar = nullptr;
        // The item is checked by hand before the update. Without that, an update that cleared the
        // mark could not be told from one that left the item alone.
        HMENU menu = MakePopup({{kInfoTreeBarCommand, "资讯树\tCtrl+F1"}});
        ::CheckMenuItem(menu, kInfoTreeBarCommand, MF_BYCOMMAND | MF_CHECKED);
        UpdateMenuItems(frame, menu, FALSE);
        EXPECT_NE(StateOf(menu, kInfoTreeBarCommand) & MF_CHECKED, 0u) << "without the bar nothing changes";
        ::DestroyMenu(menu);
        // The former map returns before the local object goes out of scope, so the global pointer
        // does not outlast what it points to.
        SetMainFrameBars(previous);
        bar.DestroyWindow();
    }
    struct Case {
        const char* infopath;
        bool enabled;
    };
    // Changing the vendor needs at least two sections in the file: two enable the command, one
    // section or no file greys it.
    for (const Case& c : {Case{"[一]\r\na=1\r\n[二]\r\nb=2\r\n", true}, Case{"[一]\r\na=1\r\n", false}, Case{"", false}}) {
        if (*c.infopath != '\0')
            WriteSettingFile("infopath.ini", c.infopath);
        else
            ::DeleteFileA(SettingPath("infopath.ini").c_str());
        HMENU menu = MakePopup({{kChatHelperCommand, "畅聊助手"}, {kChangeInfoVendorCommand, "更换当前资讯商(&M)"}});
        frame->updates.clear();
        UpdateMenuItems(frame, menu, FALSE);
        // Without ruvar.dll the helper goes, and the item after it is still updated, once.
        EXPECT_EQ(StateOf(menu, kChatHelperCommand), static_cast<UINT>(-1));
        // Removing the helper moves this item from position 1 to position 0. A walk that still
        // advanced would pass over it, and one that started again could update it twice; the count
        // of 1 rules out both.
        EXPECT_EQ(frame->updates[kChangeInfoVendorCommand], 1);
        EXPECT_EQ((StateOf(menu, kChangeInfoVendorCommand) & MF_GRAYED) == 0, c.enabled) << c.infopath;
        ::DestroyMenu(menu);
    }
    ::DeleteFileA(SettingPath("infopath.ini").c_str());

    WriteProfile("外部超连接设置", "甲", "http://127.0.0.1/a");
    WriteProfile("外部超连接设置", "乙", "http://127.0.0.1/b");
    // The entries are added at the end and the links placeholder is taken out, so the trade
    // placeholder moves to the front, followed by 28575 and 28576 in the order of the keys.
    HMENU links = MakePopup({{kExternalLinksPlaceholder, "无"}, {kExternalTradePlaceholder, "无"}});
    UpdateMenuItems(frame, links, FALSE);
    const MenuItems items = ItemsOf(links);
    ASSERT_EQ(items.size(), 3u) << "the trade list has no keys and keeps its placeholder";
    EXPECT_EQ(items[0], (std::pair<UINT, std::string>{kExternalTradePlaceholder, "无"}));
    EXPECT_EQ(items[1], (std::pair<UINT, std::string>{28575, "甲"}));
    EXPECT_EQ(items[2], (std::pair<UINT, std::string>{28576, "乙"}));
    ::DestroyMenu(links);
    WriteProfile("外部超连接设置", nullptr, nullptr);

    // Opened twice, because the first opening must not change anything that the second depends on.
    // Both times the user functions give way to a single item asking for a login.
    for (int opening = 0; opening < 2; ++opening) {
        HMENU user = MakePopup({{41123, "功能一"}, {41124, "功能二"}});
        UpdateMenuItems(frame, user, FALSE);
        EXPECT_EQ(ItemsOf(user), (MenuItems{{kUserFunctionPlaceholder, "请登陆!用户功能限制"}}));
        ::DestroyMenu(user);
    }
}

TEST(FrameMenuState, FrameMenusByZoomPageNameMarketsAndTheHongKongIndexList)
{
    CommandWorld world;
    CommandFrame* frame = world.frame;
    CPublicData* data = GetPublicData();
    const struct {
        int steps;
        bool smaller, larger;
    } zooms[] = {{-2, false, true}, {2, true, false}, {0, true, true}};
    // ZoomFont(0) first brings every case to the same starting size. At -2 steps the smaller
    // command is grey, at 2 the larger one, and in between both are available.
    for (const auto& z : zooms) {
        data->ZoomFont(0);
        data->ZoomFont(z.steps);
        HMENU menu = MakePopup({{kFontSmallerCommand, "小"}, {kFontLargerCommand, "大"}});
        UpdateMenuItems(frame, menu, FALSE);
        EXPECT_EQ((StateOf(menu, kFontSmallerCommand) & MF_GRAYED) == 0, z.smaller) << z.steps;
        EXPECT_EQ((StateOf(menu, kFontLargerCommand) & MF_GRAYED) == 0, z.larger) << z.steps;
        ::DestroyMenu(menu);
    }
    data->ZoomFont(0);

    for (const bool system : {true, false}) {
        world.Named(frame, system ? "主菜单" : "我的页面");
        HMENU menu = MakePopup({{kSavePageCommand, "保存(&S)"}});
        UpdateMenuItems(frame, menu, FALSE);
        EXPECT_EQ((StateOf(menu, kSavePageCommand) & MF_GRAYED) != 0, system) << frame->GetPageDefinition().name.GetString();
        ::DestroyMenu(menu);
    }

    {
        // The middle category has no stocks and gets no item, and the market 0x1300, with nothing
        // but an empty category, adds neither item nor separator. The remaining commands are
        // numbers 0 and 2 of the first market, then number 0 of the second.
        ScopedMarket sh(0x1100, {{0x1100, 5, "上证指数"}, {0x1101, 0, "空类"}, {0x1102, 3, "上证B股"}});
        ScopedMarket sz(0x1200, {{0x1201, 4, "深证A股"}});
        ScopedMarket empty(0x1300, {{0x1301, 0, "无股"}});
        HMENU menu = MakePopup({{28763, "沪深分类"}, {0, ""}, {28768, "沪深报价"}});
        UpdateMenuItems(frame, menu, FALSE);
        const MenuItems items = ItemsOf(menu);
        const MenuItems want{{static_cast<UINT>(sh.CommandOf(0)), "上证指数"}, {static_cast<UINT>(sh.CommandOf(2)), "上证B股"},
                             {0, ""}, {static_cast<UINT>(sz.CommandOf(0)), "深证A股"}};
        EXPECT_EQ(items, want) << "one separator between the markets, none at the end";
        ::DestroyMenu(menu);
    }
    {
        // No Shanghai-Shenzhen market: the pop-up item is disabled, the tool bar's never.
        RemoveGroup(0x1000);
        HMENU menu = MakePopup({{28768, "沪深报价"}});
        UpdateMenuItems(frame, menu, FALSE);
        EXPECT_NE(StateOf(menu, 28768) & MF_GRAYED, 0u);
        ::DestroyMenu(menu);
        // An update without a menu is what a tool bar button sends. The handler has to tell the
        // two apart, since the same id in a pop-up has just been greyed.
        CCmdUI button;
        button.m_nID = 28768;
        button.DoUpdate(frame, FALSE);
        EXPECT_FALSE(button.m_bEnableChanged) << "a tool bar update is left alone";
    }
    {
        // A category without stocks keeps its placeholder with the text for "none", and the item
        // behind it is gone too: the list takes over the whole pop-up.
        ScopedMarket hk(0x2300, {{0x2300, 0, "港股指数"}});
        HMENU menu = MakePopup({{kHongKongIndexPlaceholder, "港股指数"}, {55555, "其后"}});
        UpdateMenuItems(frame, menu, FALSE);
        EXPECT_EQ(ItemsOf(menu), (MenuItems{{kHongKongIndexPlaceholder, "无"}}));
        ::DestroyMenu(menu);
    }
    {
        ScopedMarket hk(0x2300, {{0x2300, 2, "港股指数"}}, {"HSI", "HSCEI"});
        HMENU menu = MakePopup({{kHongKongIndexPlaceholder, "港股指数"}});
        UpdateMenuItems(frame, menu, FALSE);
        EXPECT_EQ(ItemsOf(menu), (MenuItems{{kHongKongIndexFirst, "HSI"}, {kHongKongIndexFirst + 1, "HSCEI"}}));
        ::DestroyMenu(menu);
    }
}

TEST(FrameMenuState, PageStylesListNumberedWithTheCurrentOneChecked)
{
    CommandWorld world;
    // The first section only names the current style; the other three are the styles. The second
    // of them is current, so the mark belongs on 40614 and not on 40613.
    ResetPageStyles("[页面风格]\r\n当前风格=乙\r\n[甲]\r\n风格ID=0\r\n[乙]\r\n风格ID=0\r\n[丙]\r\n风格ID=0\r\n");
    HMENU menu = MakePopup({{40611, "前"}, {kPageStylePlaceholder, "无"}, {55555, "其后"}});
    UpdateMenuItems(world.frame, menu, FALSE);
    const MenuItems items = ItemsOf(menu);
    // The list replaces the placeholder where it stood, between the two other items. The number in
    // front of each name is its position counted from 1, while the ids start at 40613 with
    // position 0.
    EXPECT_EQ(items, (MenuItems{{40611, "前"}, {40613, "1.甲"}, {40614, "2.乙"}, {40615, "3.丙"}, {55555, "其后"}}));
    EXPECT_EQ(StateOf(menu, 40614) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
    EXPECT_EQ(StateOf(menu, 40613) & MF_CHECKED, 0u);
    EXPECT_EQ(world.frame->updates[55555], 1) << "the walk goes on after the list";
    ::DestroyMenu(menu);

    ResetPageStyles("");
    const size_t before = RunLog().size();
    HMENU none = MakePopup({{kPageStylePlaceholder, "无"}});
    UpdateMenuItems(world.frame, none, FALSE);
    EXPECT_EQ(ItemsOf(none), (MenuItems{{kPageStylePlaceholder, "无"}}));
    const std::string added = RunLog().substr(before);
    EXPECT_NE(added.find("4359"), std::string::npos);
    EXPECT_NE(added.find("无界面风格设置"), std::string::npos);
    ::DestroyMenu(none);
}

TEST(FrameMenuState, StarFieldAxisSkipsUnknownColumnsAndBreaksAtTheEleventh)
{
    CommandWorld world;
    BuildColumnDictionary();
    const int known = 10049, other = 10050, unknown = 11757;
    ASSERT_NE(GetColProperty(known), nullptr);
    ASSERT_NE(GetColProperty(other), nullptr);
    ASSERT_EQ(GetColProperty(unknown), nullptr);
    // Keys from an earlier run would add items or move the mark, so the section is emptied before
    // it is filled.
    WriteProfile("星空图X", nullptr, nullptr);
    WriteProfile("星空图X", "29400", std::to_string(known).c_str());
    WriteProfile("星空图X", "29401", std::to_string(unknown).c_str());
    WriteProfile("星空图X", "29402", std::to_string(other).c_str());
    // Key 29410 is ten above the first, the eleventh place. The column break goes by that place
    // and not by the number of items shown: just three appear here, and still the third one starts
    // a new column.
    WriteProfile("星空图X", "29410", std::to_string(known).c_str());
    // The current choice is stored as a column number, not as a menu id. It equals the column of
    // key 29402, so that item gets the mark.
    WriteProfile("星空图X", "Current", std::to_string(other).c_str());
    HMENU menu = MakePopup({{kStarFieldXBase, "X可选"}});
    UpdateMenuItems(world.frame, menu, FALSE);
    const MenuItems items = ItemsOf(menu);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0], (std::pair<UINT, std::string>{29400, GetColumnName(known).GetString()}));
    EXPECT_EQ(items[1], (std::pair<UINT, std::string>{29402, GetColumnName(other).GetString()})) << "no gap";
    EXPECT_EQ(items[2].first, 29410u);
    EXPECT_NE(StateOf(menu, 29410) & MF_MENUBREAK, 0u) << "the eleventh key starts a new column";
    EXPECT_EQ(StateOf(menu, 29402) & MF_MENUBREAK, 0u);
    // The radio mark is part of the item's type, so the item is read with GetMenuItemInfo, which
    // returns type and state separately.
    MENUITEMINFOA info{sizeof info, MIIM_FTYPE | MIIM_STATE};
    ::GetMenuItemInfoA(menu, 29402, FALSE, &info);
    EXPECT_NE(info.fState & MFS_CHECKED, 0u);
    EXPECT_NE(info.fType & MFT_RADIOCHECK, 0u);
    ::DestroyMenu(menu);
    WriteProfile("星空图X", nullptr, nullptr);
}

TEST(PageCommands, SaveCloseAndTheCommandsThatDoNothing)
{
    CommandWorld world;
    RecordingServices& services = *world.services;
    CommandFrame* frame = world.frame;
    // One named page open: closing it does nothing.
    world.Named(frame, "单页");
    // The case below depends on this frame being the only named one. A name left over from another
    // test would make the close command act and the failure hard to understand.
    ASSERT_EQ(GetPageNameMapCount(), 1) << "the fixture keeps no other named page";
    frame->SendMessage(WM_COMMAND, kClosePageCommand, 0);
    EXPECT_TRUE(services.saves.empty());
    for (UINT id : {kNothingPageCommand, 40630u})
        frame->SendMessage(WM_COMMAND, id, 0);
    EXPECT_TRUE(services.saves.empty());
    EXPECT_TRUE(services.opened.empty());
    EXPECT_TRUE(services.dialogs.empty());

    // A newly added frame becomes the active one, so the save goes to a page without a name. The
    // first frame is activated again before its own save.
    CommandFrame* unnamed = world.Add("unnamed");
    unnamed->SendMessage(WM_COMMAND, kSavePageCommand, 0);
    EXPECT_TRUE(services.saves.empty()) << "a page without a name is not saved";

    World().main->MDIActivate(frame);
    frame->SendMessage(WM_COMMAND, kSavePageCommand, 0);
    ASSERT_EQ(services.saves.size(), 1u);
    EXPECT_EQ(services.saves[0].name, "单页");
    EXPECT_EQ(services.saves[0].mode, 1);
    // The recorder now returns -1 for a save. The frame must tell the user instead of passing over
    // it in silence.
    services.hasDocument = false;
    frame->SendMessage(WM_COMMAND, kSavePageCommand, 0);
    EXPECT_EQ(frame->boxes, (std::vector<std::string>{"未知错误！"}));
    UnregisterPageFrame(frame);
}

TEST(PageCommands, SaveAsRefusesTheSameNameAsksForAStoredOneAndTakesOverAnOpenOne)
{
    CommandWorld world;
    RecordingServices& services = *world.services;
    CommandFrame* current = world.frame;
    world.Named(current, "当前页");
    services.dialogAnswer = IDOK;

    // The dialog gives back the name the page already has. The frame refuses after the dialog and
    // before any save, so there is a message box but no recorded save.
    services.dialogName = "当前页";
    current->SendMessage(WM_COMMAND, kSavePageAsCommand, 0);
    EXPECT_EQ(services.dialogs, (std::vector<std::string>{"页面另保存为..."}));
    EXPECT_EQ(services.dialogMode, 1);
    EXPECT_EQ(current->boxes, (std::vector<std::string>{"不能保存和当前相同的页面!"}));
    EXPECT_TRUE(services.saves.empty());

    // A system page name exists for the page settings: the user is asked, and No changes nothing.
    current->boxes.clear();
    services.dialogName = "多图组合";
    current->SendMessage(WM_COMMAND, kSavePageAsCommand, 0);
    ASSERT_EQ(current->boxes.size(), 1u);
    EXPECT_NE(current->boxes[0].find("已经存在，是否覆盖？"), std::string::npos);
    EXPECT_TRUE(services.saves.empty());
    EXPECT_EQ(current->GetPageDefinition().name, "当前页");

    // Onto the name of another open page: that page is saved and closed first.
    CommandFrame* other = world.Add("other");
    world.Named(other, "另一页");
    World().main->MDIActivate(current);
    // Ties the second page's view to its frame, so that saving the view in mode 4 destroys the
    // frame within the call. The frame under test has to finish its own save with that page gone.
    services.closeOnSave[world.pages[other]] = other;
    services.dialogName = "另一页";
    current->boxes.clear();
    current->SendMessage(WM_COMMAND, kSavePageAsCommand, 0);
    EXPECT_TRUE(current->boxes.empty()) << "no stored page of that name: nothing to ask";
    // The order matters: the page holding the wanted name is saved and closed in mode 4, then the
    // current page is saved in mode 2, then in mode 4 under the new name. Only after that is the
    // page opened by its new name.
    ASSERT_EQ(services.saves.size(), 3u);
    EXPECT_EQ(services.saves[0].view, world.pages[other]);
    EXPECT_EQ(services.saves[0].name, "另一页");
    EXPECT_EQ(services.saves[0].mode, 4);
    EXPECT_EQ(services.saves[1].view, world.pages[current]);
    EXPECT_EQ(services.saves[1].mode, 2);
    EXPECT_EQ(services.saves[2].mode, 4);
    EXPECT_EQ(services.saves[2].name, "另一页");
    EXPECT_EQ(services.viewFlags & 0x2, 0x2u);
    EXPECT_EQ(services.opened, (std::vector<std::string>{"另一页"})) << "reopened by its new name";
    // Checked through the stored handle, as the frame object may be gone together with its window.
    EXPECT_FALSE(::IsWindow(world.handles[other]));
    EXPECT_EQ(FindPageFrameByName("另一页"), current);
    EXPECT_EQ(FindPageFrameByName("当前页"), nullptr);
    EXPECT_EQ(GetPageNameMapCount(), 1) << "the new name once";
    UnregisterPageFrame(current);
}

namespace {

class RecordingStyleServices : public StyleDefaultPageServices {
public:
    // Reports the style that is current at the moment of the call and a fixed default page. A
    // switch that gets through therefore ends by opening that page, and the counter shows whether
    // the switch got this far.
    bool ReadPageStyle(PageStyleRecord& record) override
    {
        record.styleName = GetPublicData()->GetStyleName();
        record.defaultPage = "默认";
        ++reads;
        return true;
    }
    CZqChildFrame* OpenPageByName(const CString& name, const StockKey*) override
    {
        opened.emplace_back(name.GetString());
        return nullptr;
    }
    int reads = 0;
    std::vector<std::string> opened;
};

}  // namespace

TEST(PageCommands, PageStyleSwitchWritesTheChoiceOrLogsAStaleIndex)
{
    CommandWorld world;
    ResetPageStyles("[页面风格]\r\n当前风格=甲\r\n[甲]\r\n风格ID=0\r\n[乙]\r\n风格ID=0\r\n");
    auto owned = std::make_unique<RecordingStyleServices>();
    RecordingStyleServices* styles = owned.get();
    auto previous = ReplaceStyleDefaultPageServices(std::move(owned));
    const std::string fileBefore = MarketTempFolder::ReadBytes(GetWindowStyleFilePath().GetString());
    const size_t logBefore = RunLog().size();
    // Two styles have the indexes 0 and 1, so 2 is a number from a menu that no longer fits the
    // file. The command writes a log line and stops before the style is read or the file is
    // touched.
    world.frame->SendMessage(WM_COMMAND, kPageStyleFirst + 2, 0);
    const std::string added = RunLog().substr(logBefore);
    EXPECT_NE(added.find("5074"), std::string::npos);
    EXPECT_NE(added.find("风格切换出错了"), std::string::npos);
    EXPECT_EQ(MarketTempFolder::ReadBytes(GetWindowStyleFilePath().GetString()), fileBefore) << "nothing else";
    EXPECT_EQ(styles->reads, 0);

    world.frame->SendMessage(WM_COMMAND, kPageStyleFirst + 1, 0);
    char current[64] = "";
    ::GetPrivateProfileStringA("页面风格", "当前风格", "", current, sizeof current, GetWindowStyleFilePath());
    EXPECT_STREQ(current, "乙");
    // The choice has to reach both the file and the public data: the file for the next start, the
    // data for the pages opened from now on.
    EXPECT_EQ(GetPublicData()->GetStyleName(), "乙");
    EXPECT_EQ(styles->opened, (std::vector<std::string>{"默认"}));
    ReplaceStyleDefaultPageServices(std::move(previous));
    ResetPageStyles("");
}

TEST(FrameCommands, MarketReportsLogOrClearTheMarketListAndOpenTheCategory)
{
    CommandWorld world;
    CommandFrame* frame = world.frame;
    {
        RemoveGroup(0x1000);
        // This market has only its first category, while the report command opens the second one,
        // as the later case shows. The command therefore logs and sends nothing further.
        ScopedMarket sh(0x1100, {{0x1100, 5, "上证指数"}});
        const size_t before = RunLog().size();
        frame->commands.clear();
        frame->SendMessage(WM_COMMAND, 28768, 0);
        EXPECT_NE(RunLog().substr(before).find("出错了"), std::string::npos);
        EXPECT_EQ(frame->commands, (std::vector<UINT>{28768})) << "nothing opened";
    }
    const FixtureMarkets markets;
    ChartOpenRequest request;
    request.openType = 7;
    std::memcpy(request.stock.code, "600000", 6);
    // Fills bytes 48 to 71 with a recognisable value. The command has to clear exactly this range
    // of the page's open request; the comparison of the first 48 bytes shows that type and stock
    // stay as they were.
    std::memset(reinterpret_cast<uint8_t*>(&request) + 48, 0x5A, 24);
    CViewCutPage* page = world.pages[frame];
    page->SetOpenRequest(request);
    frame->commands.clear();
    frame->SendMessage(WM_COMMAND, 28768, 0);
    const MarketInfo* sh = FindMarketInfo(0x1100);
    ASSERT_NE(sh, nullptr);
    // The first entry is the report command, the second the category's command that the frame
    // sends to itself.
    ASSERT_EQ(frame->commands.size(), 2u);
    EXPECT_EQ(frame->commands[1], static_cast<UINT>(sh->block.commandNumbers[1]));
    const ChartOpenRequest* after = page->GetOpenRequest();
    const auto* bytes = reinterpret_cast<const uint8_t*>(after);
    EXPECT_EQ(std::vector<uint8_t>(bytes + 48, bytes + 72), std::vector<uint8_t>(24, 0));
    EXPECT_EQ(0, std::memcmp(bytes, &request, 48)) << "the rest kept";

    const size_t before = RunLog().size();
    frame->SendMessage(WM_COMMAND, 28772, 0);
    const MarketInfo* fx = FindMarketInfo(0x8100);
    ASSERT_NE(fx, nullptr);
    const std::string line = "打开外汇ID " + std::to_string(fx->block.commandNumbers[0]);
    EXPECT_NE(RunLog().substr(before).find(line), std::string::npos);
}

TEST(FrameCommands, IndicatorMenusAndTechListLines)
{
    CommandWorld world;
    // The middle key has no value and is left out, and the numbering closes the gap: the third
    // line of the section gets id 2, not 3.
    WriteSettingFile("TechList.ini", "[趋势指标]\r\n名=说明\r\n空=\r\n二=第二\r\n");
    world.services->trackAnswer = 0;
    world.frame->SendMessage(WM_COMMAND, kTrendIndicatorsCommand, 0);
    ASSERT_EQ(world.services->tracked.size(), 1u);
    EXPECT_EQ(world.services->tracked[0], (MenuItems{{1, "名\t说明"}, {2, "二\t第二"}}));

    // The chosen item's second field names the formula, sent with 0x1002.
    CExpressionMap formulas;
    auto* formula = new CExpression;
    formula->SetName("MACD");
    formula->m_kind = 1;
    formula->SetSource("1;");
    auto* value = new CExpValue;
    value->SetFormula(formula);
    formulas.SetAt(MakeFormulaKey("MACD", 1), value);
    CExpressionMap* previousMap = GetPublicData()->m_formulaMaps[0];
    // The public data now points to a local map, so the former one has to be put back before the
    // test ends.
    GetPublicData()->m_formulaMaps[0] = &formulas;
    WriteSettingFile("TechList.ini", "[摆动指标]\r\n震荡=KDJ\r\n平滑=MACD\r\n");
    // The answer 2 picks the second line, whose value names the formula in the map. The answer 1
    // picks the first line, whose formula is not in the map, so nothing is sent for it.
    world.services->trackAnswer = 2;
    world.frame->SendMessage(WM_COMMAND, kTrendIndicatorsCommand + 1, 0);
    EXPECT_EQ(world.frame->formulas, (std::vector<CExpression*>{formula}));
    world.services->trackAnswer = 1;
    world.frame->SendMessage(WM_COMMAND, kTrendIndicatorsCommand + 1, 0);
    EXPECT_EQ(world.frame->formulas.size(), 1u) << "KDJ is no formula here";
    // A group counts once the next "[" follows it. The first group gives numbers 0 and 1, of which
    // only the second is a known formula; the second group has no bracket after it. Four commands
    // thus send one formula.
    WriteSettingFile("NewTechList.ini", "[一]\r\nKDJ\r\nMACD\r\n[二]\r\nMACD\r\n");
    world.frame->formulas.clear();
    for (UINT id = kNewTechListFirstCommand; id < kNewTechListFirstCommand + 4; ++id)
        world.frame->SendMessage(WM_COMMAND, id, 0);
    EXPECT_EQ(world.frame->formulas, (std::vector<CExpression*>{formula})) << "the second group is never closed";
    world.frame->formulas.clear();
    world.frame->SendMessage(WM_COMMAND, kNamedFormulaFirst + 1, 0);
    EXPECT_TRUE(world.frame->formulas.empty()) << "红白圈 is not defined";
    GetPublicData()->m_formulaMaps[0] = previousMap;
    ::DeleteFileA(SettingPath("NewTechList.ini").c_str());

    // Lines after the last "[" have no number.
    const std::string text = "[一]\r\nMACD\r\n\r\nKDJ\r\n[二]\r\nRSI\r\n[三]\r\nWR\r\nBOLL";
    EXPECT_EQ(ParseNewTechList(text.data(), text.size()), (std::vector<CString>{"MACD", "KDJ", "RSI"}));
}

TEST(FrameCommands, TemplatesWindowListPeriodMenuAndHongKongIndex)
{
    CommandWorld world;
    CommandFrame* frame = world.frame;
    WriteSettingFile("ColorTempl.cfg", "[经典]\r\na=1\r\n[黑白]\r\na=2\r\n");
    ResetPageStyles("[页面风格]\r\n当前风格=甲\r\n[甲]\r\n风格ID=0\r\n");
    CPublicData* data = GetPublicData();
    // Makes the first template the current one, so that the command for it meets a choice that is
    // already made. No repaint and an unchanged file are then the proof that it stopped early.
    data->SaveTemplateChoice("经典", "", "");
    const std::string styleFile = MarketTempFolder::ReadBytes(GetWindowStyleFilePath().GetString());
    frame->SendMessage(WM_COMMAND, kColourTemplateFirst, 0);
    EXPECT_EQ(frame->repaints, 0) << "the chosen template again changes nothing";
    EXPECT_EQ(MarketTempFolder::ReadBytes(GetWindowStyleFilePath().GetString()), styleFile);
    frame->SendMessage(WM_COMMAND, kColourTemplateFirst + 5, 0);
    EXPECT_EQ(frame->repaints, 0) << "a number beyond the file";
    frame->SendMessage(WM_COMMAND, kColourTemplateFirst + 1, 0);
    EXPECT_EQ(frame->repaints, 1);
    CString colours, fonts, hotKeys;
    data->LoadTemplateChoice(colours, fonts, hotKeys);
    EXPECT_EQ(colours, "黑白");
    HMENU templates = MakePopup({{kColourTemplateFirst, "经典"}, {kColourTemplateFirst + 1, "黑白"}});
    UpdateMenuItems(frame, templates, FALSE);
    EXPECT_EQ(StateOf(templates, kColourTemplateFirst) & MF_CHECKED, 0u);
    EXPECT_NE(StateOf(templates, kColourTemplateFirst + 1) & MF_CHECKED, 0u);
    ::DestroyMenu(templates);
    ResetPageStyles("");

    // The window list: the first frame of the page-name map comes forward and refreshes.
    CommandFrame* second = world.Add("second");
    world.Named(second, "窗口一");
    World().main->MDIActivate(frame);
    frame->SendMessage(WM_COMMAND, kWindowListFirst, 0);
    EXPECT_EQ(second->refreshes, 1);
    frame->SendMessage(WM_COMMAND, kWindowListFirst + 3, 0);
    EXPECT_EQ(second->refreshes, 1) << "an index beyond the map does nothing";
    UnregisterPageFrame(second);

    // The period menu: 180 minutes only for foreign exchange.
    const FixtureMarkets markets;
    CViewCutPage* page = world.pages[frame];
    // The menu is loaded new for each security with all three periods. For the stock the item
    // 30063 is deleted before the menu opens, for the currency pair it stays.
    for (const auto& [market, code, keeps] : {std::tuple<MarketType, const char*, bool>{0x1101, "600000", false},
                                              std::tuple<MarketType, const char*, bool>{0x8100, "USDJPY", true}}) {
        ChartOpenRequest request;
        request.stock.type = market;
        std::memcpy(request.stock.code, code, 6);
        page->SetOpenRequest(request);
        world.services->tracked.clear();
        frame->SendMessage(WM_COMMAND, kPeriodMenuCommand, 0);
        ASSERT_EQ(world.services->tracked.size(), 1u) << code;
        bool has180 = false;
        for (const auto& item : world.services->tracked[0])
            has180 = has180 || item.first == 30063;
        EXPECT_EQ(has180, keeps) << code;
    }

    // The Hong Kong index list sends the index's key.
    ScopedMarket hk(0x2300, {{0x2300, 2, "港股指数"}}, {"HSI", "HSCEI"});
    frame->drags.clear();
    frame->SendMessage(WM_COMMAND, kHongKongIndexFirst, 0);
    ASSERT_EQ(frame->drags.size(), 1u);
    EXPECT_EQ(frame->drags[0].first, 0x1000);
    EXPECT_EQ(frame->drags[0].second.type, 0x2300);
    // The code has no terminator after its text, so exactly as many characters as expected are
    // compared.
    EXPECT_EQ(std::string(frame->drags[0].second.code, 3), "HSI");
    frame->SendMessage(WM_COMMAND, kHongKongIndexFirst + 2, 0);
    EXPECT_EQ(frame->drags.size(), 1u) << "beyond the category";
}

// A category that starts further down the market's list: the item and its command name the
// same security.
TEST(FrameCommands, HongKongIndexItemsAndCommandsCountFromTheCategorysStart)
{
    CommandWorld world;
    ScopedMarket hk(0x2300, {{0x2300, 3, "港股指数"}}, {"OTHER", "HSI", "HSCEI"});
    // The category now claims the stocks 1 to 3, but the list holds only 0 to 2. The menu shows
    // stocks 1 and 2; the command for item 1 reaches stock 1 + 1 = 2, and item 2 would be stock 3,
    // which does not exist, so nothing is sent.
    FindMarketInfo(0x2300)->block.categories[0].firstIndex = 1;
    HMENU menu = MakePopup({{kHongKongIndexPlaceholder, "港股指数"}});
    UpdateMenuItems(world.frame, menu, FALSE);
    EXPECT_EQ(ItemsOf(menu), (MenuItems{{kHongKongIndexFirst, "HSI"}, {kHongKongIndexFirst + 1, "HSCEI"}}))
        << "the list ends before the category's count";
    ::DestroyMenu(menu);
    world.frame->SendMessage(WM_COMMAND, kHongKongIndexFirst + 1, 0);
    ASSERT_EQ(world.frame->drags.size(), 1u);
    EXPECT_EQ(std::string(world.frame->drags[0].second.code, 5), "HSCEI");
    world.frame->SendMessage(WM_COMMAND, kHongKongIndexFirst + 2, 0);
    EXPECT_EQ(world.frame->drags.size(), 1u);
}

TEST(FrameCommands, RandomItemFilesNeverCrashOrInventLines)
{
    CommandWorld world;
    // A fixed seed makes each run use the same files, so a failing round can be repeated.
    std::mt19937 random(112);
    // Characters that have a meaning in these files, with a few bytes above 0x7F, so that text can
    // break off inside a two-byte character. One byte in four is fully random instead, which also
    // brings in null bytes.
    const char alphabet[] = "[]=,;\t\r\n abAB\xB0\xA1\x81";
    for (int round = 0; round < 2000; ++round) {
        std::string bytes(random() % 500, '\0');
        for (char& c : bytes)
            c = random() % 4 == 0 ? static_cast<char>(random()) : alphabet[random() % (sizeof(alphabet) - 1)];
        // In every 200th round a line of 3000 characters is added, followed by a bracket so that
        // it belongs to a closed group. It tests the limit of 255 characters per line.
        if (round % 200 == 0)
            bytes += "\n" + std::string(3000, 'x') + "\n[";
        for (const CString& line : ParseNewTechList(bytes.data(), bytes.size())) {
            ASSERT_LE(line.GetLength(), 255);
            ASSERT_NE(bytes.find(line.GetString()), std::string::npos) << "a numbered line is text of the file";
        }
        // The commands run in every fourth round, 500 of the 2000, since each writes files and
        // sends window messages; the parser alone is tried in all of them.
        if (round % 4 != 0)
            continue;
        // The files as the commands read them.
        WriteSettingFile("NewTechList.ini", bytes);
        // The section header in front puts the random text where the command looks for its keys;
        // without it most rounds would end at a missing section.
        WriteSettingFile("STockMenu.ini", "[新增菜单]\r\n" + bytes);
        WriteSettingFile("TechList.ini", "[摆动指标]\r\n" + bytes);
        world.frame->SendMessage(WM_COMMAND, kNewTechListFirstCommand + random() % 94, 0);
        world.frame->SendMessage(WM_COMMAND, kStockMenuFirstCommand + random() % 39, 0);
        world.frame->SendMessage(WM_COMMAND, kTrendIndicatorsCommand + 1, 0);
        MarketTempFolder::WriteBytes(GetWindowStyleFilePath().GetString(), bytes);
        GetPageStyleNames()->RemoveAll();
        HMENU menu = MakePopup({{kPageStylePlaceholder, "无"}});
        UpdateMenuItems(world.frame, menu, FALSE);
        ASSERT_LE(::GetMenuItemCount(menu), 11);
        ::DestroyMenu(menu);
        // The section is not emptied between rounds, so the keys pile up to at most twenty, 29421
        // to 29440. The values from 10000 to 11999 include both known and unknown columns, so the
        // menu can be shorter but not longer than that.
        WriteProfile("星空图Y", std::to_string(29421 + random() % 20).c_str(), std::to_string(10000 + random() % 2000).c_str());
        HMENU axis = MakePopup({{kStarFieldYBase, "Y可选"}});
        UpdateMenuItems(world.frame, axis, FALSE);
        ASSERT_LE(::GetMenuItemCount(axis), 20);
        ::DestroyMenu(axis);
    }
    WriteProfile("星空图Y", nullptr, nullptr);
    ResetPageStyles("");
    ::DeleteFileA(SettingPath("STockMenu.ini").c_str());
    ::DeleteFileA(SettingPath("NewTechList.ini").c_str());
    ::DeleteFileA(SettingPath("TechList.ini").c_str());
}

namespace {

bool g_styleMenuShot = false;
// TrackPopupMenu runs its own message loop and returns only when the menu closes, so the picture
// has to be taken from a timer. The timer is stopped first so that it fires once; EndMenu then
// lets the test go on.
void CALLBACK ShootStyleMenu(HWND hWnd, UINT, UINT_PTR id, DWORD)
{
    ::KillTimer(hWnd, id);
    g_styleMenuShot = SaveScreen("page_style_menu.bmp");
    ::EndMenu();
}

}  // namespace

// For a person: the page-style pop-up with three styles, the second checked, over a report
// page frame.
TEST(FrameCommandsScreens, PageStyleMenu)
{
    World().main->ShowWindow(SW_SHOWNORMAL);
    World().main->MoveWindow(0, 0, 800, 600);
    CommandWorld world;
    world.frame->SetWindowText("行情-沪深A股");
    world.frame->MoveWindow(10, 10, 600, 400);
    ResetPageStyles("[页面风格]\r\n当前风格=看盘\r\n[经典]\r\n风格ID=0\r\n[看盘]\r\n风格ID=0\r\n[分析]\r\n风格ID=0\r\n");
    HMENU menu = MakePopup({{40611, "风格设置..."}, {0, ""}, {kPageStylePlaceholder, "无"}});
    UpdateMenuItems(world.frame, menu, FALSE);
    // Two items stood before the placeholder, a command and a separator, and three styles take its
    // place.
    ASSERT_EQ(::GetMenuItemCount(menu), 5);
    // Gives the windows time to paint, so the picture shows the finished frame behind the menu.
    PumpMessagesFor(200);
    g_styleMenuShot = false;
    ::SetTimer(world.frame->GetSafeHwnd(), 7112, 400, &ShootStyleMenu);
    ::TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RETURNCMD, 300, 120, 0, world.frame->GetSafeHwnd(), nullptr);
    EXPECT_TRUE(g_styleMenuShot);
    ::DestroyMenu(menu);
    ResetPageStyles("");
    World().main->ShowWindow(SW_HIDE);
}

namespace {

// A page view that the frame takes for the information view, by its class name.
class InfoNamedView : public CViewCutPage {
public:
    // The frame recognises the information view by the name in its runtime class. This one reports
    // that name with the page view as its base, so no real information view is needed. The
    // structure is static because the caller gets a pointer to it.
    CRuntimeClass* GetRuntimeClass() const override
    {
        static CRuntimeClass named = {"CViewInfo", sizeof(InfoNamedView), ZQ_NO_SCHEMA, nullptr,
                                      RUNTIME_CLASS(CViewCutPage), nullptr};
        return &named;
    }
};

class MenuPageServices : public FrameDragServices {
public:
    // Records each type asked for and finds a frame only for the menu page, and only if the test
    // has set one.
    CZqChildFrame* FindPageFrame(int nPageType) override
    {
        asked.push_back(nPageType);
        return nPageType == kMenuPageType ? menuPage : nullptr;
    }
    void OpenUrlInView(CWnd* pView, LPCSTR lpszUrl, BOOL bAddressBar) override
    {
        urls.push_back({pView, lpszUrl, bAddressBar});
    }
    struct Url {
        CWnd* view;
        std::string url;
        BOOL addressBar;
    };
    CZqChildFrame* menuPage = nullptr;
    std::vector<int> asked;
    std::vector<Url> urls;
};

}  // namespace

// Without the web home page, the menu page shows webmenu.htm of the SelfMenu folder.
TEST(FrameCommands, HomePageWithoutTheWebSiteOpensTheMenuPage)
{
    CommandWorld world;
    auto* menuPage = new CommandFrame;
    menuPage->Create(NULL, "主页", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), World().main);
    auto* view = new InfoNamedView;
    view->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), menuPage, 0xE900, nullptr);
    auto owned = std::make_unique<MenuPageServices>();
    MenuPageServices* services = owned.get();
    services->menuPage = menuPage;
    auto previous = ReplaceFrameDragServices(std::move(owned));
    // With the web site switched off the home command turns to the menu page, the branch under
    // test. The setting is deleted again at the end.
    WriteProfile("启用网站", "启用网站", "0");
    world.frame->SendMessage(WM_COMMAND, kHomePageCommand, 0);
    ASSERT_EQ(services->urls.size(), 1u);
    EXPECT_EQ(services->urls[0].view, view);
    EXPECT_EQ(services->urls[0].url, std::string(GetFolderPath(kFolderSelfMenu)) + "webmenu.htm");
    EXPECT_TRUE(services->urls[0].addressBar);

    // A menu page whose first window is no information view is left alone.
    view->DestroyWindow();
    world.frame->SendMessage(WM_COMMAND, kHomePageCommand, 0);
    EXPECT_EQ(services->urls.size(), 1u);
    WriteProfile("启用网站", "启用网站", nullptr);
    ReplaceFrameDragServices(std::move(previous));
    menuPage->DestroyWindow();
}

namespace {

std::vector<std::string> g_started;
// Takes the place of starting a program. By the convention of ShellExecute a result above 32 means
// success. Missing parameters leave just the space, which is why an expected text can end in one.
INT_PTR RecordStart(HWND, LPCSTR file, LPCSTR parameters, LPCSTR)
{
    g_started.push_back(std::string(file) + " " + (parameters != nullptr ? parameters : ""));
    return 42;
}

}  // namespace

// What the simpler commands hand on, each once.
TEST(FrameCommands, SimpleCommandsReachTheirServices)
{
    CommandWorld world;
    CommandFrame* frame = world.frame;
    RecordingServices& services = *world.services;
    WriteProfile("system", "29005", "http://127.0.0.1/help");
    struct Case {
        UINT id;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {29005, {"shell http://127.0.0.1/help"}},
        {29006, {}},  // no link
        {kComparisonDialogCommand, {"comparison"}},
        {kComparisonDialogCommand, {"comparison"}},  // the tools keep the one window while it lives
        {kDisplayFieldsCommand, {"fields 10138"}},
        {kRankItemsCommand, {"fields 30842"}},
        {kInfoTreeToggleCommand, {"tree"}},
        {29389, {"chart 29389 page"}},
        {29441, {"chart 29441 page"}},  // (the MA groups from 29443 are the page's own)
        {kColourTemplatePlaceholder, {}},
        {kFontTemplatePlaceholder, {}},
    };
    // The list is emptied before each command, so every row is compared with its own calls alone;
    // an empty row means that the command asks for none of the recorded services.
    for (const Case& c : cases) {
        services.calls.clear();
        frame->SendMessage(WM_COMMAND, c.id, 0);
        EXPECT_EQ(services.calls, c.calls) << c.id;
    }
    WriteProfile("system", "29005", nullptr);

    // 28802-28805 send the category of their market word, -1 without it.
    {
        ScopedMarket concepts(0x7100, {{0x7100, 3, "概念"}});
        frame->commands.clear();
        frame->SendMessage(WM_COMMAND, 28802, 0);
        frame->SendMessage(WM_COMMAND, 28803, 0);
        // The first command finds its market and sends the number of its category. The second has
        // none and sends -1, seen here as 0xFFFF because the command is recorded as a 16-bit word.
        EXPECT_EQ(frame->commands, (std::vector<UINT>{28802, static_cast<UINT>(concepts.CommandOf(0)), 28803, 0xFFFF}));
    }

    // The menu's items run their own entry of "外部程序"; 29122 runs the first one.
    const ProgramLauncher previous = SetProgramLauncher(&RecordStart);
    g_started.clear();
    // An entry holds the title, the program, its parameters and further fields, separated by
    // semicolons. The word for "none" in the parameter field has to become an empty parameter and
    // must not be handed to the program.
    WriteProfile("外部程序", "29112", "交易;C:\\trade\\trade.exe;-q;无;C:\\trade\\;48");
    WriteProfile("外部程序", "29113", "其他;C:\\other.exe;无;无;C:\\;48");
    HMENU menu = ::CreatePopupMenu();
    EXPECT_EQ(AppendOutsideProgramMenu(menu), 2);
    const UINT second = ::GetMenuItemID(menu, 1);
    ::DestroyMenu(menu);
    frame->SendMessage(WM_COMMAND, second, 0);
    frame->SendMessage(WM_COMMAND, kExternalProgramPlaceholder + 3, 0);  // no such entry
    frame->SendMessage(WM_COMMAND, kExternalProgramLast, 0);
    // The second item starts its own entry, the id without an entry starts nothing, and the last
    // id starts the first entry. So the order of the two starts is the reverse of their order in
    // the settings.
    EXPECT_EQ(g_started, (std::vector<std::string>{"C:\\other.exe ", "C:\\trade\\trade.exe -q"}));
    WriteProfile("外部程序", nullptr, nullptr);
    // With the section deleted both ids still arrive but find no entry, so nothing may start.
    g_started.clear();
    frame->SendMessage(WM_COMMAND, kExternalProgramPlaceholder, 0);
    frame->SendMessage(WM_COMMAND, kExternalProgramLast, 0);
    EXPECT_TRUE(g_started.empty());
    SetProgramLauncher(previous);
}

namespace {

// A chart object that keeps the commands it is passed.
class ObjectCommandPane : public CCutBase {
public:
    // Returning 1 marks the command as handled, and the parameter is kept too, since the test
    // expects it to be 0.
    int OnCommand(UINT id, LPARAM param) override
    {
        commands.push_back({id, param});
        return 1;
    }
    std::vector<std::pair<UINT, LPARAM>> commands;
};

}  // namespace

// The program's own form: the page's active chart object takes 29389-29441 with 0.
TEST(FrameCommands, ChartObjectCommandsGoToThePagesActiveChartObject)
{
    // The real class is used here and not the recorder, because its own way of finding the chart
    // object is under test.
    FrameCommandServices services;
    CViewCutPage page;
    ObjectCommandPane pane;
    EXPECT_FALSE(services.ChartObjectCommand(nullptr, 29389));
    EXPECT_FALSE(services.ChartObjectCommand(&page, 29389)) << "no chart object";
    page.activePane = &pane;
    EXPECT_TRUE(services.ChartObjectCommand(&page, 29390));
    EXPECT_TRUE(services.ChartObjectCommand(&page, 29421));
    EXPECT_EQ(pane.commands, (std::vector<std::pair<UINT, LPARAM>>{{29390, 0}, {29421, 0}}));
    // The pane is declared after the page and so is destroyed before it. Clearing the pointer
    // keeps the page from ending with one to an object that is gone.
    page.activePane = nullptr;
}

TEST(FrameCommands, StockMenuItemsOpenOnlyPagesAndIndicatorMenusOpenBelowTheReference)
{
    CommandWorld world;
    // Read again at the command's position; a program is never an item's address.
    WriteSettingFile("STockMenu.ini", "[新增菜单]\r\nk0=甲,0,http://127.0.0.1/a.htm;url\r\nk1=乙,0,calc.exe;exe\r\n"
                                      "k2=丙,0\r\nk3=丁,0,http://127.0.0.1/d.htm;url\r\n");
    world.frame->drags.clear();
    world.frame->SendMessage(WM_COMMAND, kStockMenuFirstCommand, 0);
    ASSERT_EQ(world.frame->drags.size(), 1u);
    EXPECT_EQ(world.frame->drags[0].first, 0x1009);
    EXPECT_EQ(world.frame->dragTexts.back(), "http://127.0.0.1/a.htm");
    // The second item is marked as a program and the third has no address field, so neither may
    // send anything. The fourth still answers to offset 3, because skipped items keep their place
    // in the count.
    world.frame->SendMessage(WM_COMMAND, kStockMenuFirstCommand + 1, 0);
    world.frame->SendMessage(WM_COMMAND, kStockMenuFirstCommand + 2, 0);
    EXPECT_EQ(world.frame->drags.size(), 1u) << "a program and a two-field value open nothing";
    world.frame->SendMessage(WM_COMMAND, kStockMenuFirstCommand + 3, 0);
    ASSERT_EQ(world.frame->drags.size(), 2u) << "the position counts every key";
    EXPECT_EQ(world.frame->dragTexts.back(), "http://127.0.0.1/d.htm");
    world.frame->SendMessage(WM_COMMAND, kStockMenuFirstCommand + 4, 0);
    EXPECT_EQ(world.frame->drags.size(), 2u);
    ::DeleteFileA(SettingPath("STockMenu.ini").c_str());

    // The shell's pop-up reference: the menu's top is its bottom edge.
    CWnd reference;
    ASSERT_TRUE(reference.CreateEx(0, "STATIC", "", WS_POPUP | WS_VISIBLE, CRect(40, 30, 240, 77), nullptr, 0));
    // Static, so that the lambda can use it without a capture; a lambda with a capture would not
    // convert to a plain function pointer.
    static CWnd* s_reference = nullptr;
    s_reference = &reference;
    SetPopupReferenceSource([]() { return s_reference; });
    WriteSettingFile("TechList.ini", "[趋势指标]\r\n名=说明\r\n");
    world.services->trackAnswer = 0;
    world.frame->SendMessage(WM_COMMAND, kTrendIndicatorsCommand, 0);
    ASSERT_EQ(world.services->trackedAt.size(), 1u);
    // The reference window reaches from 30 to 77, so a menu placed below it starts at 77.
    EXPECT_EQ(world.services->trackedAt[0].y, 77);
    // Taken out before the window is destroyed, so no later menu asks for the position of a window
    // that is gone.
    SetPopupReferenceSource(nullptr);
    reference.DestroyWindow();
    ::DeleteFileA(SettingPath("TechList.ini").c_str());
}
