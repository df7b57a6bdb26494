// What clicks on category, link, button and drop-down tabs and the strip's push buttons do,
// with the program's side recorded by stand-in services.
#include "platform/classlib/tests/ThreadWindow.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketFixture.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "shared/skin/VelMenuTracking.h"
#include "tickdesk/globals/InProcessMessages.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/pageviews/ReportCommandDialogs.h"
#include "tickdesk/pageviews/ReportTabItem.h"
#include "tickdesk/pageviews/ReportTabTable.h"
#include "tickdesk/pageviews/TabButton.h"
#include "tickdesk/pageviews/TabStripServices.h"
#include "tickdesk/pageviews/VelCoolTab.h"
#include "tickdesk/tools/ORNBlockWIZDlg.h"

namespace {

// Records the commands and tab notifications it gets.
class CRecorder : public CWnd {
public:
    // Both lists grow in order of arrival and are never emptied here, so a test that runs several
    // rounds clears them between rounds.
    std::vector<int> codes;
    std::vector<UINT> commands;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The id is looked up at run time, so it can't be a switch case. A notification with a
        // null lParam has no code to read and goes on to the base class.
        if (message == GetRegisteredMessageId(kMsgTabChangeActive) && lParam != 0) {
            codes.push_back(reinterpret_cast<const TabNotify*>(lParam)->code);
            return 0;
        }
        // LOWORD keeps the command id and drops the notification code that a control may put in
        // the high word. The message is recorded and still passed on, so normal command handling
        // runs too.
        if (message == WM_COMMAND)
            commands.push_back(LOWORD(wParam));
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Writes each recorded call as one line of text, so a test can compare the whole sequence, order
// included, with a plain vector of strings.
class RecordingServices : public TabStripServices {
public:
    // Null until a test points it at its own frame window.
    CWnd* frame = nullptr;
    std::vector<std::string> calls;
    CString reportKey;
    CWnd* GetActivePageFrame() override { return frame; }
    int OpenHtmlPage(LPCSTR path) override
    {
        calls.push_back(std::string("html ") + path);
        return 1;
    }
    // Only the exact word "news" has a mode, 3. Every other word gets 0, which is how the link
    // test reaches a link that is handled without being sent on.
    int GetLinkOpenMode(LPCSTR word) override { return std::string(word) == "news" ? 3 : 0; }
    void SendLinkToActivePage(int mode, LPCSTR text) override
    {
        calls.push_back("link " + std::to_string(mode) + " " + text);
    }
    int ShowMarketMenu(int kind, CPoint, CWnd*, const std::vector<uint16_t>& markets, const std::vector<uint16_t>& second,
                       LPCSTR) override
    {
        // The first list is written market by market in decimal, the second only as its size:
        // 0x1100, 0x1200 and 0x1140 with three more give "market 0 4352 4608 4416 +3".
        std::string call = "market " + std::to_string(kind);
        for (uint16_t m : markets)
            call += " " + std::to_string(m);
        if (!second.empty())
            call += " +" + std::to_string(second.size());
        calls.push_back(call);
        return 0;
    }
    int ShowRankingMenu(CPoint, CWnd*) override
    {
        calls.push_back("ranking");
        return 0;
    }
    void NewPage() override { calls.push_back("new page"); }
    void ExecuteInfoItem(CWnd*, int index, LPCSTR section, LPCSTR value) override
    {
        calls.push_back("item " + std::to_string(index) + " " + section + " " + value);
    }
    void OpenInfoUrl(LPCSTR url) override { calls.push_back(std::string("url ") + url); }
    void OpenLinkFile(LPCSTR path) override { calls.push_back(std::string("file ") + path); }
};

// A table window parent: its report tabs and what it was asked to do.
class CTableParent : public CRecorder, public ReportTabTable {
public:
    // Decides whether the strip treats this parent as a table with a tab list of its own. Tests of
    // that path must set it, as the default is false.
    bool accepts = false;
    CString reportKey;
    CStringArray list;
    std::vector<std::string> calls;
    CWnd* GetTableWindow() override { return this; }
    int OpenTabRequest(ChartOpenRequest& request, ReportTabItem*, int) override
    {
        // The name is a fixed-size field, so strnlen keeps the read inside it even if no
        // terminator is there.
        calls.push_back("open " + std::to_string(request.openType) + " " + std::to_string(request.subType) + " " +
                        std::string(request.name, strnlen(request.name, sizeof request.name)));
        return 1;
    }
    void RefreshTable() override { calls.push_back("refresh"); }
    bool AcceptsReportTabSettings() override { return accepts; }
    CStringArray& GetReportTabList() override { return list; }
    CString GetReportTabKey() override { return reportKey; }
    void LoadReportTabs(int mode, LPCSTR text, const CStringArray* pList, int select) override
    {
        // An empty text leaves two spaces in a row, which is why expected strings look like "load
        // 2  1 ...".
        std::string call = "load " + std::to_string(mode) + " " + text + " " + std::to_string(select);
        // The null test sits in the loop condition, so a call without a list simply records no
        // entries.
        for (INT_PTR i = 0; pList != nullptr && i < pList->GetSize(); ++i)
            call += " " + std::string((*pList)[i]);
        calls.push_back(call);
    }
};

// Acts on a modal dialog of this thread once its loop runs: a thread timer finds the window by
// its caption and hands it to the action.
class ModalAction {
public:
    // The state is static because a timer procedure without a window gets no pointer to an object.
    // So only one ModalAction may be alive at a time, and it must exist before the modal call that
    // it is to act on.
    ModalAction(const char* caption, std::function<void(HWND)> action)
    {
        s_caption = caption;
        s_action = std::move(action);
        s_acted = false;
        // With no window the system picks the timer id itself, so the returned value has to be
        // kept for KillTimer. The ticks arrive through whichever message loop this thread is
        // running, the dialog's own included.
        m_timer = ::SetTimer(NULL, 0, 30, Tick);
    }
    ~ModalAction() { ::KillTimer(NULL, m_timer); }
    static bool Acted() { return s_acted; }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        HWND dialog = FindThreadWindow(nullptr, s_caption.c_str());
        if (dialog == NULL || s_acted)
            return;
        // Set before the action runs: the action may pump messages, and a further tick delivered
        // meanwhile must not start it again.
        s_acted = true;
        s_action(dialog);
    }
    static inline std::string s_caption;
    static inline std::function<void(HWND)> s_action;
    static inline bool s_acted = false;
    UINT_PTR m_timer = 0;
};

// A drop-down page tab's owner.
class DropDownOwner : public TabDropDownSource {
public:
    int shown = 0;
    int GetSubItemCount() const override { return 2; }
    CString GetBlockFileName() const override { return ""; }
    // Returns the new count, so the answer is nonzero from the first call on, and shown tells how
    // often the menu was asked for.
    int ShowSubItemMenu(CPoint) override { return ++shown; }
};

// Gives each test a temporary program folder, a profile, two windows that are never shown, the
// recording services and a strip. Members are built anew for each test, but the globals set in
// SetUp have to be put back in TearDown.
class TabStripActionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes first because the setting folder and the profile path below are both built from
        // GetFolderPath.
        SetModuleFolder(folder.Path().c_str());
        ::CreateDirectoryA(std::string(GetFolderPath(kFolderSetting)).c_str(), nullptr);
        GetPublicData()->LoadDefaults();
        RegisterProgramMessages();
        app = new CWinApp("TabStripActions");
        profile = std::string(GetFolderPath(kFolderSetting)) + "Peltomark.ini";
        app->SetProfileNameOnce(profile.c_str());
        // A failed ASSERT leaves SetUp at once. The test body is then skipped but TearDown still
        // runs, with strip still null, which delete accepts.
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "strip owner", WS_POPUP, 0, 0, 800, 200, NULL, NULL));
        ASSERT_TRUE(frame.CreateEx(0, nullptr, "page frame", WS_POPUP, 0, 0, 10, 10, NULL, NULL));
        SetTabStripServices(&services);
        strip = CVelCoolTab::CreateVelCoolTab(&parent, kTabAtTop | kTabShow1203 | kTabShowSettings);
        ASSERT_NE(strip, nullptr);
        strip->MoveWindow(0, 0, 700, 24);
    }
    void TearDown() override
    {
        // The choosers set by the tests capture locals of the test body by reference, and those
        // are gone by now, so the chooser is dropped before any window is taken down.
        SetVelMenuChooser(nullptr);
        SetTabStripServices(nullptr);
        // The strip goes while its parent window still exists; destroying the parent first would
        // take the strip's window with it.
        delete strip;
        parent.DestroyWindow();
        frame.DestroyWindow();
        delete app;
        FreeAllMarkets();
        SetModuleFolder("");
    }
    // Makes both kinds of tab: every tab is added as a link tab and then gets its key overwritten.
    // It relies on AddLinkTab putting the new tab last in GetCategoryTabs.
    TabItem* Category(int32_t key, uint32_t flags = 0, const char* link = "")
    {
        strip->AddLinkTab(flags, "标签", link);
        TabItem* tab = strip->GetCategoryTabs().back();
        tab->key = key;
        return tab;
    }
    // The name is joined on directly, so GetFolderPath must end in a separator.
    std::string Setting(const char* name) const { return std::string(GetFolderPath(kFolderSetting)) + name; }

    MarketTempFolder folder;
    CWinApp* app = nullptr;
    std::string profile;
    CTableParent parent;
    CRecorder frame;
    RecordingServices services;
    CVelCoolTab* strip = nullptr;
};

}  // namespace

// A link is a word, a comma or semicolon, and the rest; "PAGE,x.htm" shows that the case of the
// word does not matter. The result 1 means the link was recognised, not that a service was called:
// "other;600000" gives 1 and no call. A page path that climbs out of its folder gives 0.
TEST_F(TabStripActionsTest, LinkTabsOpenTheirPageOrHandTheLinkOnAndTellNobody)
{
    struct Case {
        const char* link;
        int result;
        std::vector<std::string> calls;
    } const cases[] = {
        {"nothing here", 0, {}},
        {"PAGE,x.htm", 1, {"html " + std::string(GetFolderPath(kFolderSelfMenu)) + "x.htm"}},
        {"page;首页.htm", 1, {"html " + std::string(GetFolderPath(kFolderSelfMenu)) + "首页.htm"}},
        {"page;..\\..\\evil.htm", 0, {}},
        {"news;600000", 1, {"link 3 600000"}},
        {"other;600000", 1, {}},
    };
    for (const Case& c : cases) {
        services.calls.clear();
        TabItem* tab = Category(CVelCoolTab::kLinkTabKey, 0, c.link);
        // The parent is passed in on purpose: the check after the loop needs a window that could
        // have been notified and was not.
        EXPECT_EQ(tab->OnClick(&parent, -3, strip), c.result) << c.link;
        EXPECT_EQ(services.calls, c.calls) << c.link;
    }
    EXPECT_TRUE(parent.codes.empty()) << "link tabs send no notification";
}

TEST_F(TabStripActionsTest, CategoryKeysOpenTheirMarketMenus)
{
    services.frame = &frame;
    // A null call means that no menu was shown. Keys 2 to 16 still answer 1 then, because the key
    // is known and only its markets are not loaded; 999 is no known key and answers 0.
    struct Case {
        int32_t key;
        uint32_t flags;
        int result;
        const char* call;
    } const cases[] = {
        {1, 0, 1, "market 0 4352 4608 4416"}, {1, 0x100000, 1, "market 0 4352 4608 4416 +3"},
        {2, 0, 1, nullptr},  {4, 0, 1, nullptr},  {8, 0, 1, nullptr},  {16, 0, 1, nullptr},
        {32, 0, 1, "market 512"}, {64, 0, 1, "market 768"}, {128, 0, 1, "ranking"}, {999, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        services.calls.clear();
        EXPECT_EQ(TrackMarketTabMenu(&frame, CPoint(0, 0), c.key, c.flags, "x"), c.result) << c.key;
        EXPECT_EQ(services.calls, c.call != nullptr ? std::vector<std::string>{c.call} : std::vector<std::string>{})
            << c.key;
    }
    // Once a market is registered, key 2 has something to list: 0x2100 is 8448 in decimal.
    RegisterMarketInfo(BuildMarket(0x2100, 20240102, {{"港股", 0x2101, 1000, 3, {}}}));
    services.calls.clear();
    EXPECT_EQ(TrackMarketTabMenu(&frame, CPoint(0, 0), 2, 0, "x"), 1);
    EXPECT_EQ(services.calls, std::vector<std::string>{"market 0 8448"});
    // A category tab's click runs its menu and then tells the parent.
    services.calls.clear();
    // The notification carries the code given to OnClick, here -5. No market is loaded for key 4,
    // and the parent is told all the same.
    Category(4)->OnClick(&parent, -5, strip);
    EXPECT_EQ(parent.codes, std::vector<int>{-5});
}

TEST_F(TabStripActionsTest, Button1203SendsTheIndicatorTreeCommandOnlyForThatFirstTab)
{
    services.frame = &frame;
    // The order of the two names matters. "指标树x" shows that the whole name is compared, and the
    // exact name comes last so that its command is still in frame.commands after the loop.
    for (const char* first : {"指标树x", "指标树"}) {
        strip->DeleteAllItems();
        strip->InsertItem(0x9, -1, first);
        // The second tab has the exact name in both rounds, so the first round also shows that a
        // match in second place does not count.
        strip->InsertItem(0x9, -1, "指标树");
        frame.commands.clear();
        parent.codes.clear();
        strip->SendMessage(WM_COMMAND, 1203, 0);
        // The parent hears -8 in both rounds; only the command to the page frame depends on the
        // first tab's name.
        EXPECT_EQ(parent.codes, std::vector<int>{-8}) << first;
        EXPECT_EQ(frame.commands.size(), std::string(first) == "指标树" ? 1u : 0u) << first;
    }
    EXPECT_EQ(frame.commands, std::vector<UINT>{28508});
}

TEST_F(TabStripActionsTest, TheSettingsMenuListsElevenCategoriesWithTheCurrentOneMarked)
{
    // Without the user's file the shipped one is copied in its place first.
    std::string shipped;
    // Thirteen sections go in and eleven come out: "股票风格" is left out of the menu, and of the
    // twelve others the last, "g", is beyond the limit.
    for (const char* s : {"1000", "股票风格", "2000", "4000", "5000", "8000", "a", "b", "c", "d", "e", "f", "g"})
        shipped += "[" + std::string(s) + "]\r\nx=1\r\n";
    // Binary mode keeps the \r\n pairs exactly as they were built.
    FILE* f = std::fopen(Setting("ReportTab.ini").c_str(), "wb");
    std::fwrite(shipped.data(), 1, shipped.size(), f);
    std::fclose(f);
    parent.reportKey = "2000";
    std::vector<std::string> items;
    std::vector<UINT> checkedIds;
    // Stands in for the popup: it reads the finished menu and returns the id of the entry that
    // counts as chosen.
    SetVelMenuChooser([&](HMENU menu, UINT) {
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
            char text[64] = {};
            ::GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof(text), MF_BYPOSITION);
            items.emplace_back(text);
            if (::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED)
                checkedIds.push_back(::GetMenuItemID(menu, i));
        }
        return 27871;
    });
    strip->SendMessage(WM_COMMAND, 1208, 0);
    EXPECT_EQ(items, (std::vector<std::string>{"设置", "沪深股票", "香港股市", "国内期货", "国际指数", "外汇市场", "a", "b",
                                               "c", "d", "e", "f"}));
    // The marked entry is the one for the parent's key 2000, shown as "香港股市". The chooser returns
    // the same id, so the load that follows must turn that caption back into 2000.
    EXPECT_EQ(checkedIds, std::vector<UINT>{27871});
    EXPECT_EQ(parent.calls, std::vector<std::string>{"load 1 2000 -1"}) << "the name goes back to its key";
    // The copy must end under its final name, with no ".new" file left beside it.
    EXPECT_TRUE(MarketTempFolder::Exists(Setting("ReportTabUsr.ini")));
    EXPECT_FALSE(MarketTempFolder::Exists(Setting("ReportTabUsr.ini.new")));
}

// A profile value has three parts: caption, command and kind. "手机;28508;2" gives kind 2 with the
// command "28508"; a value with only two parts, or an empty one, gives kind -1 and no command.
TEST_F(TabStripActionsTest, ButtonActionsComeFromTheProfile)
{
    struct Case {
        const char* value;
        int kind;
        const char* command;
    } const cases[] = {{"只有;两段", -1, ""}, {"手机;28508;2", 2, "28508"}, {"网页;http://127.0.0.1/;0", 0, "http://127.0.0.1/"},
                       {"", -1, ""}};
    for (const Case& c : cases) {
        app->WriteProfileString("TAB添加按钮", "1206", c.value);
        // The constructor reads the profile, so the value has to be written before the button is
        // made. A button that already exists keeps its old action, which is why a new one is made
        // for each value.
        TabButton button(1206, "手机炒股", CSize(10, 10));
        EXPECT_EQ(button.m_nActionKind, c.kind) << c.value;
        EXPECT_STREQ(button.m_strCommandText, c.command) << c.value;
    }
    // An action of kind 2 is sent as a command to the program's main window, so the frame takes
    // that place to record it. Kind 0 goes to the services as an address.
    app->m_pMainWnd = &frame;
    app->WriteProfileString("TAB添加按钮", "1206", "手机;28508;2");
    TabButton command(1206, "手机炒股", CSize(10, 10));
    command.RunAction();
    EXPECT_EQ(frame.commands, std::vector<UINT>{28508});
    app->WriteProfileString("TAB添加按钮", "1206", "网页;http://127.0.0.1/;0");
    TabButton url(1206, "手机炒股", CSize(10, 10));
    url.RunAction();
    EXPECT_EQ(services.calls, std::vector<std::string>{"url http://127.0.0.1/"});
    app->m_pMainWnd = nullptr;
    // The block name is both the entry's key and its last field. "自选板块" gets 300 as its second
    // number, "银行" gets 200.
    EXPECT_STREQ(MakeBlockWizardEntry("自选板块"), "自选板块=82;300;1101;自选板块");
    EXPECT_STREQ(MakeBlockWizardEntry("银行"), "银行=82;200;1101;银行");
}

TEST_F(TabStripActionsTest, ADropDownClickCountsOnlyOnTheMarker)
{
    DropDownOwner owner;
    strip->InsertItem(0x9, -1, "下拉页", 256, &owner);
    TabItem* tab = strip->GetItemPtr(0);
    // Set by hand so that the hit test does not depend on fonts or layout. With the right edge at
    // 110 and a marker 12 wide, x 105 is on the marker and x 50 is not.
    tab->rect = CRect(10, 2, 110, 22);
    tab->markerWidth = 12;
    EXPECT_EQ(tab->HandleDropDown(strip, CPoint(50, 10)), 0) << "outside the marker: an ordinary click";
    EXPECT_EQ(owner.shown, 0);
    EXPECT_EQ(tab->HandleDropDown(strip, CPoint(105, 10)), 1);
    EXPECT_EQ(owner.shown, 1);
    // The same point outside the marker, this time through the strip's own mouse handling; the
    // count must stay at 1.
    strip->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 10));
    EXPECT_EQ(owner.shown, 1);
}

TEST_F(TabStripActionsTest, RandomButtonValuesAndLinksStayInTheirPieces)
{
    // The fixed seed gives the same values on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    // "\xB0" is a lead byte on its own, so values can contain or end in half a character.
    const char* pieces[] = {";", ",", "page", "PAGE", "x.htm", "..\\", "2", "0", "1", "-1", "", "news", "\xB0", "甲"};
    for (int round = 0; round < 3000; ++round) {
        std::string value;
        for (int i = 0; i < 6; ++i)
            value += pieces[rng() % std::size(pieces)];
        app->WriteProfileString("TAB添加按钮", "1205", value.c_str());
        TabButton button(1205, "下单", CSize(1, 1));
        // Without a semicolon there is only one part, so no kind can have been read.
        EXPECT_TRUE(button.m_nActionKind == -1 || value.find(';') != std::string::npos) << value;
        EXPECT_LE(button.m_strCommandText.GetLength(), static_cast<int>(value.size()));
        services.calls.clear();
        TabItem* tab = Category(CVelCoolTab::kLinkTabKey, 0, value.c_str());
        // No parent window is given, so a click must also work with nobody to tell.
        tab->OnClick(nullptr, -3, strip);
        for (const std::string& call : services.calls) {
            // True only for calls that begin with "html ", since rfind with position 0 looks
            // nowhere else. The values mix "page" with "..\", and no opened path may contain the
            // latter.
            if (call.rfind("html ", 0) == 0) {
                EXPECT_EQ(call.find("..\\"), std::string::npos) << value;
            }
        }
    }
}

TEST_F(TabStripActionsTest, BlockDropDownsListTheBlockFileAndOpenTheChosenBlock)
{
    ::CreateDirectoryA(GetFolderPath(kFolderBlock), nullptr);
    // Longer than the name field, so both the menu text and the open request have to cut it.
    const std::string longName = "行业板块甲乙丙丁戊己庚辛壬癸子丑寅卯";  // 36 bytes
    const std::string def = "[地区板块]\r\n北京=1\r\n[" + longName + "]\r\n银行=1\r\n";
    FILE* f = std::fopen((std::string(GetFolderPath(kFolderBlock)) + "block.def").c_str(), "wb");
    std::fwrite(def.data(), 1, def.size(), f);
    std::fclose(f);
    ReportTabItem item;
    item.owner = &parent;
    item.SetSource("block.def");
    strip->InsertItem(0x9, -1, "板块", 1024, &item);
    TabItem* tab = strip->GetItemPtr(0);
    tab->rect = CRect(10, 2, 110, 22);
    tab->markerWidth = 12;
    std::vector<std::string> shown;
    // Captured by reference, so the test changes the chooser's answer without installing a new
    // one. 0 stands for a menu closed without a choice.
    int choose = 0;
    SetVelMenuChooser([&](HMENU menu, UINT) {
        shown.clear();
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
            char text[64] = {};
            ::GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof(text), MF_BYPOSITION);
            shown.emplace_back(text);
        }
        return choose;
    });
    // The result says whether the click hit the marker, not whether a block was chosen.
    EXPECT_EQ(tab->HandleDropDown(strip, CPoint(105, 10)), 1) << "cancelled, but inside the marker";
    ASSERT_EQ(item.GetSubItemCount(), 2);
    // 30 bytes are fifteen whole two-byte characters.
    EXPECT_EQ(shown, (std::vector<std::string>{"地区板块", longName.substr(0, 30)})) << "cut whole characters to the field";
    EXPECT_TRUE(parent.calls.empty()) << "nothing opened, nothing refreshed";
    // Answer 2 picks the second section, the one with the long name.
    choose = 2;
    EXPECT_EQ(tab->HandleDropDown(strip, CPoint(105, 10)), 1);
    // A second opening must reuse the sections, not add them again, which would make four.
    EXPECT_EQ(item.GetSubItemCount(), 2) << "the sections are read once";
    // The request carries the name as cut to the field, and the table is refreshed after the open,
    // not before.
    EXPECT_EQ(parent.calls, (std::vector<std::string>{"open 130 512 " + longName.substr(0, 30), "refresh"}));
    // Without an owner the sub-item menu does not open.
    item.owner = nullptr;
    // The chooser would still answer 2, so the 0 comes from the missing owner alone.
    EXPECT_EQ(item.ShowSubItemMenu(CPoint(0, 0)), 0);
}

// What the tab manager was given and answers; the dialog itself is built above this folder.
struct ManagerCall {
    bool tableMode;
    std::vector<std::string> lines;
    std::string group;
};
// Global because the manager is installed as a plain function pointer, which can carry no state.
// They outlive a test, so the test sets both before relying on them.
std::vector<ManagerCall> g_managerCalls;
int g_managerAnswer = IDOK;

int RecordTabManager(CWnd*, bool tableMode, CStringArray& lines, const CString& group)
{
    // Copied before the edit below, so the record shows the lines as they were handed in.
    ManagerCall call{tableMode, {}, group.GetString()};
    for (INT_PTR i = 0; i < lines.GetSize(); ++i)
        call.lines.emplace_back(lines[i]);
    g_managerCalls.push_back(call);
    // Moves the first line to the end so that an edit can be seen in the result: A, B becomes B,
    // A. The array is a reference, and that is how the change gets back to the caller.
    if (tableMode && lines.GetSize() > 1) {
        // A copy, because RemoveAt takes the element itself away.
        const CString first = lines[0];
        lines.RemoveAt(0);
        lines.Add(first);
    }
    return g_managerAnswer;
}

TEST_F(TabStripActionsTest, TheTabManagerEditsATablesOwnListOrItsGroup)
{
    parent.accepts = true;
    parent.list.Add("沪A=82;8100;1101;股票");
    parent.list.Add("银行=82;200;1101;银行");
    // Without a manager the command ends as a cancel.
    SetReportTabManagerDialog(nullptr);
    strip->OnItemCommand(27881);
    EXPECT_TRUE(parent.calls.empty());

    SetReportTabManagerDialog(&RecordTabManager);
    g_managerCalls.clear();
    g_managerAnswer = IDOK;
    strip->OnItemCommand(27881);
    ASSERT_EQ(g_managerCalls.size(), 1u);
    EXPECT_TRUE(g_managerCalls[0].tableMode);
    EXPECT_EQ(g_managerCalls[0].lines, (std::vector<std::string>{"沪A=82;8100;1101;股票", "银行=82;200;1101;银行"}));
    // Mode 2 passes on the list as the manager left it, so the two lines arrive swapped.
    EXPECT_EQ(parent.calls, std::vector<std::string>{"load 2  -1 银行=82;200;1101;银行 沪A=82;8100;1101;股票"});
    // A table without a list of its own: the group of its key by its display name.
    parent.accepts = false;
    // With accepts off, the manager gets no lines but the display name of the parent's key, 2000.
    // Afterwards the tabs are loaded in mode 1 with no list.
    parent.calls.clear();
    parent.reportKey = "2000";
    strip->OnItemCommand(27881);
    ASSERT_EQ(g_managerCalls.size(), 2u);
    EXPECT_FALSE(g_managerCalls[1].tableMode);
    EXPECT_EQ(g_managerCalls[1].group, "香港股市");
    EXPECT_TRUE(g_managerCalls[1].lines.empty());
    EXPECT_EQ(parent.calls, std::vector<std::string>{"load 1  -1"});
    // Cancel changes nothing.
    parent.calls.clear();
    g_managerAnswer = IDCANCEL;
    strip->OnItemCommand(27881);
    EXPECT_TRUE(parent.calls.empty());
    // TearDown does not reset the manager, so it is removed here for the tests that follow.
    SetReportTabManagerDialog(nullptr);
}

TEST_F(TabStripActionsTest, TheBlockWizardReplacesOrAppendsTheBlocksTab)
{
    // Entries are matched by the name before "=". "银行=old" is replaced where it stands and index 1
    // is selected; "自选板块" is not in the list, so it is added at the end and index 3 is selected.
    struct Case {
        const char* block;
        std::string load;
    } const cases[] = {
        {"银行", "load 2  1 沪A=82;8100;1101;股票 银行=82;200;1101;银行 深A=x"},
        {"自选板块", "load 2  3 沪A=82;8100;1101;股票 银行=old 深A=x 自选板块=82;300;1101;自选板块"},
    };
    parent.accepts = true;
    for (const Case& c : cases) {
        // Filled anew for each case so that the second one again starts from "银行=old" and three
        // entries.
        parent.list.RemoveAll();
        parent.list.Add("沪A=82;8100;1101;股票");
        parent.list.Add("银行=old");
        parent.list.Add("深A=x");
        parent.calls.clear();
        // The wizard is captioned by its first step; no securities chosen writes no block.
        ModalAction act("选择板块", [&](HWND dialog) {
            // FromHandlePermanent returns only the object already attached to the window, never a
            // temporary wrapper, so the cast can reach the real wizard class.
            auto* pWizard = dynamic_cast<ORNBlockWIZDlg*>(CWnd::FromHandlePermanent(dialog));
            ASSERT_NE(pWizard, nullptr);
            // The steps are order-bound: a new block is started, then named, and only then does
            // OnNext leave the page.
            pWizard->BlockPage().OnNewBlock();
            pWizard->BlockPage().SetDlgItemText(kBlockWizardName, c.block);
            // The IDOK after this is posted, not sent, so the dialog closes from its own loop once
            // this action has returned.
            pWizard->OnNext();
            ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        });
        // Returns only when the dialog has closed, so the load is already recorded on the next
        // line.
        strip->OnItemCommand(27882);
        EXPECT_EQ(parent.calls, std::vector<std::string>{c.load}) << c.block;
    }
    // Only a table with its own list runs the wizard.
    parent.accepts = false;
    parent.calls.clear();
    // No ModalAction is waiting here, so the command has to return without opening the wizard.
    strip->OnItemCommand(27882);
    EXPECT_TRUE(parent.calls.empty());
}

TEST_F(TabStripActionsTest, RandomBlockNamesFitTheirFieldWholeCharactersOnly)
{
    std::mt19937 rng(1024);
    // The last piece is a two-byte character whose second byte is also the ASCII "@", so a byte
    // can't be judged without knowing where its character starts.
    const char* pieces[] = {"a", "甲", "\xB0", "板块", "[", "]", "=", " ", "\x81\x40"};
    for (int round = 0; round < 2000; ++round) {
        std::string name;
        // Names run from empty to 29 pieces, well past the 32-byte field.
        const int parts = static_cast<int>(rng() % 30);
        for (int i = 0; i < parts; ++i)
            name += pieces[rng() % std::size(pieces)];
        char field[32];
        // The filler makes every byte that the copy leaves unwritten show up in the zero check
        // below.
        std::memset(field, 'x', sizeof field);
        CopyToNameField(field, sizeof field, name.c_str());
        const size_t length = strnlen(field, sizeof field);
        // A length below the field size proves that there is a terminator; at most 31 bytes are
        // text.
        ASSERT_LT(length, sizeof field) << name;
        EXPECT_EQ(std::string(field, length), name.substr(0, length)) << name;
        for (size_t i = length; i < sizeof field; ++i)
            EXPECT_EQ(field[i], '\0');
        // Never half a character at the end.
        size_t at = 0;
        // Walks from the start, the only way to tell lead from trail bytes. Had 31 bytes been kept
        // with the last one a lead byte, the walk would step from 30 to 32 and miss the length. A
        // lone lead byte that ends the name itself counts as one.
        while (at < length)
            at += ::IsDBCSLeadByte(static_cast<BYTE>(field[at])) && name[at + 1] != '\0' ? 2 : 1;
        EXPECT_EQ(at, length) << name;
        // Cutting is allowed only for want of room: a name of up to 31 bytes must arrive whole,
        // even if it ends in a lone lead byte.
        if (name.size() < sizeof field)
            EXPECT_EQ(length, name.size()) << name;
    }
}
