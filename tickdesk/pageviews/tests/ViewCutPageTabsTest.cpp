// The page's indicator strip on real windows: shown and hidden with its companion, filled from
// the settings files of the Setting folder, and what clicks and right clicks on its tabs send.
#include "MenuTestText.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "chartlib/objects/ChartOpenRequest.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/ClientDC.h"
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/StringArray.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/WriteReadStandardConfig.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "shared/skin/VelMenuTracking.h"
#include "tickdesk/globals/InProcessMessages.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/pageviews/IndicatorTabStrip.h"
#include "tickdesk/pageviews/PageFrameHost.h"
#include "tickdesk/pageviews/TabItem.h"
#include "tickdesk/pageviews/VelCoolTab.h"
#include "tickdesk/pageviews/ViewCutPage.h"

namespace {

// The active page frame: records the commands and drag data it is sent, and the page that
// became its focus view.
class TabFrame : public CFrameWnd, public PageFrameHost {
public:
    TabFrame() { Create(NULL, "tab pages", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 400)); }
    BOOL IsSplitFrame() const override { return FALSE; }
    void ActivateFramePage(CViewCutPage* page) override { focus = page; }
    // Both kinds of message are recorded and end here, so no command goes on to the frame's own
    // handling. The drag id is looked up at run time and cannot be a case label; what it carries
    // in lParam is not read.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND) {
            heard.push_back("command " + std::to_string(LOWORD(wParam)));
            return 0;
        }
        if (message == GetRegisteredMessageId(kMsgCompileDragData)) {
            heard.push_back("drag " + std::to_string(wParam));
            return 1;
        }
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
    // TearDown deletes the frame itself, after destroying its window.
    void PostNcDestroy() override {}
    std::vector<std::string> heard;
    CViewCutPage* focus = nullptr;
};

TabFrame* g_frame = nullptr;

// A page whose chart answers the template drag codes.
class TabPage : public CViewCutPage {
public:
    // The code decides what data points to. For kDragTemplateValue it is a string the page fills
    // with its template; for kDragTemplate it is a list of groups, noted as name and item count,
    // such as "groups 主:2 副:1".
    LRESULT OnCompileDragData(WPARAM code, LPARAM data) override
    {
        if (code == kDragTemplateValue) {
            *reinterpret_cast<CString*>(data) = chartTemplate;
        } else if (code == kDragTemplate) {
            std::string line = "groups";
            for (const NamedStringList& g : *reinterpret_cast<std::vector<NamedStringList>*>(data))
                line += " " + std::string(g.name) + ":" + std::to_string(g.items.size());
            heard.push_back(line);
        }
        return 0;
    }
    // The page is made with new and ends with its window, so the tests only destroy the frame and
    // never delete the page.
    void PostNcDestroy() override { delete this; }
    CString chartTemplate;
    std::vector<std::string> heard;
};

CString g_typedName;
// Answers as a user who confirms whatever was typed, even an empty name. Refusing a bad name is
// therefore left to the code that asked.
bool AskName(CWnd*, CString& name)
{
    name = g_typedName;
    return true;
}

// "text/kind" per page tab.
std::string Items(const CVelCoolTab& strip)
{
    std::string out;
    // Walks the page tabs only. Buttons are reached through GetCategoryTabs, so an entry that
    // became a button is absent from this text.
    for (int i = 0; i < strip.GetItemCount(); ++i)
        out += (out.empty() ? "" : " ") + std::string(strip.GetItemPtr(i)->text) + "/" +
               std::to_string(strip.GetItemPtr(i)->key);
    return out;
}

class ViewCutPageTabsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The module folder is set before the paths below are read, because they are copied once
        // and would not follow a later change.
        SetModuleFolder(folder.Path().c_str());
        advance = std::string(GetAdvanceFilePath());
        GetPublicData()->LoadDefaults();
        // Must run before a test asks for a registered message id, as both Notify and the frame's
        // WindowProc do.
        RegisterProgramMessages();
        app = new CWinApp("ViewCutPageTabs");
        profile = std::string(GetFolderPath(kFolderSetting)) + "Peltomark.ini";
        app->SetProfileNameOnce(profile.c_str());
        frame = new TabFrame;
        g_frame = frame;
        SetActivePageFrameFinder([]() -> CFrameWnd* { return g_frame; });
        page = new TabPage;
        // The page fills the frame, 600 by 400, which gives the strip test its expected bottom
        // edge of 400.
        ASSERT_TRUE(page->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), frame, 0xE900, nullptr));
        // Most tests start from open type 105, for which the template button reads the section
        // 技术-Tab公式分组; type 96 reads 分时-Tab公式分组.
        Open(105);
        SetTemplateNameAsker(AskName);
    }
    void TearDown() override
    {
        SetTemplateNameAsker(nullptr);
        // The choosers set by the tests capture local variables by reference. Left in place, one
        // would write to variables of a test that has ended.
        SetVelMenuChooser(nullptr);
        SetActivePageFrameFinder(nullptr);
        // The window goes first, taking the page with it, while the frame object is still alive;
        // only then may the object be deleted.
        frame->DestroyWindow();
        delete frame;
        g_frame = nullptr;
        delete app;
        SetModuleFolder("");
    }
    void Open(int openType)
    {
        // Sets only the request's type and opens no chart, so the strip's choice of files can be
        // tested without market data.
        ChartOpenRequest request;
        request.openType = openType;
        page->SetOpenRequest(request);
    }
    // The notice the strip sends its parent.
    LRESULT Notify(int message, WPARAM index, int code, CWnd* from = nullptr)
    {
        // The record lives on the stack, which is enough because the send returns only after the
        // page has handled it. Going through SendInProcess matters: the page ignores the same
        // message sent plainly.
        TabNotify record{code, from != nullptr ? from : page->GetCoolTab()};
        return SendInProcess(page->GetSafeHwnd(), GetRegisteredMessageId(message), index, reinterpret_cast<LPARAM>(&record));
    }
    // Code -1 stands for an ordinary click on the page tab with this index.
    LRESULT Click(int index) { return Notify(kMsgTabChangeActive, static_cast<WPARAM>(index), -1); }

    MarketTempFolder folder;
    std::string advance;
    CWinApp* app = nullptr;
    std::string profile;
    TabFrame* frame = nullptr;
    TabPage* page = nullptr;
};

TEST_F(ViewCutPageTabsTest, ShowTabStripMakesTheStripOnceAndShowsItWithItsCompanion)
{
    ASSERT_EQ(page->GetCoolTab(), nullptr);
    CVelCoolTab* strip = page->ShowTabStrip(kTabStripShown, nullptr);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(page->GetCoolTab(), strip);
    EXPECT_EQ(strip->GetTabStyle() & kPageTabStripStyle, kPageTabStripStyle);
    EXPECT_EQ(strip->GetParent(), static_cast<CWnd*>(page));
    EXPECT_NE(page->TestFlag(kZqFlagHasTab), 0u);
    page->AddTabItem("另存模板...", nullptr, kIndicatorTabSaveTemplate, FALSE, kIndicatorTabPlain, nullptr);
    // The second call finds the strip made and now holding a tab, so it lays it out and shows it.
    page->ShowTabStrip(kTabStripShown, nullptr);
    EXPECT_TRUE(strip->IsWindowVisible()) << "one tab: shown all the same";
    EXPECT_TRUE(strip->IsWindowEnabled());
    CRect placed;
    strip->GetWindowRect(&placed);
    // GetWindowRect answers in screen coordinates; converted to the page's, the bottom edge can be
    // compared with the page height of 400.
    page->ScreenToClient(&placed);
    EXPECT_EQ(placed.bottom, 400);
    EXPECT_GT(placed.Height(), 0);
    CRect draw;
    page->GetDrawRect(draw);
    EXPECT_EQ(draw.bottom, placed.top) << "the chart leaves the strip its room";

    CVelCoolTab* companion = CVelCoolTab::CreateVelCoolTab(page, kPageTabStripStyle);
    ASSERT_NE(companion, nullptr);
    // The companion is linked before it is shown, as ShowLinkedStrip works on the strip linked at
    // that time.
    strip->SetLinkedStrip(companion);
    strip->ShowLinkedStrip(TRUE, nullptr);
    EXPECT_EQ(page->ShowTabStrip(0, nullptr), strip) << "the same strip, no second one";
    EXPECT_FALSE(strip->IsWindowVisible());
    EXPECT_FALSE(strip->IsWindowEnabled());
    EXPECT_FALSE(companion->IsWindowVisible());
    EXPECT_FALSE(companion->IsWindowEnabled());
    EXPECT_EQ(page->TestFlag(kZqFlagHasTab), 0u);
    page->ShowTabStrip(kTabStripShown, nullptr);
    // ShowLinkedStrip is not called again, so the companion's shown state has to survive the
    // hiding of the main strip.
    EXPECT_TRUE(companion->IsWindowVisible());
    EXPECT_TRUE(companion->IsWindowEnabled());
}

TEST_F(ViewCutPageTabsTest, DayAndMinuteStripsFromTheirFilesAndTheirFallbacks)
{
    CVelCoolTab* strip = page->ShowTabStrip(kTabStripShown, nullptr);
    ASSERT_NE(strip, nullptr);
    // Entries are parted by semicolons and their fields by commas. 常用,0 becomes a button, MACD and
    // KDJ become indicator tabs of kind -3, and 换手,1,30072 a command tab of kind -2. The closing
    // 更多... is added by the fill.
    WriteProfileString("日线分析", "底部技术指标列表", "常用,0;MACD;KDJ;换手,1,30072", advance.c_str());
    // A tab from before the fill; it is missing from the expected text, so the fill has to empty
    // the strip first.
    page->AddTabItem("旧", nullptr, kIndicatorTabIndicator, FALSE, kIndicatorTabPlain, nullptr);
    page->FillDayTab(nullptr, TRUE);
    EXPECT_EQ(Items(*strip), "MACD/-3 KDJ/-3 换手/-2 更多.../-2");
    ASSERT_EQ(strip->GetCategoryTabs().size(), 1u);
    EXPECT_EQ(std::string(strip->GetCategoryTabs()[0]->text), "常用");
    EXPECT_EQ(strip->GetCategoryTabs()[0]->flags, kIndicatorTabPlain + kIndicatorTabInButtons)
        << "a button keeps its style word";

    const std::string techList = std::string(GetFolderPath(kFolderSetting)) + "TechList.ini";
    page->FillMinuteTab(nullptr, TRUE);
    EXPECT_EQ(Items(*strip), "分时走势/-2 量比指标/-2 买卖力道/-2") << "no minute list: the items of menu 31907";
    // The data field holds the command number itself in place of an address, hence the cast to an
    // integer of pointer size.
    EXPECT_EQ(reinterpret_cast<INT_PTR>(strip->GetItemPtr(1)->data), 28404);
    // Here the kind-less VOL stands first and becomes a button. In the day list above 常用,0 stood
    // first, and MACD stayed a tab.
    WriteProfileString("分时分析", "底部技术指标列表", "VOL;下拉^,1,31907", techList.c_str());
    page->FillMinuteTab(nullptr, TRUE);
    EXPECT_EQ(Items(*strip), "下拉^/-2 更多.../-2") << "the first kind-less entry is a button";
    EXPECT_EQ(strip->GetItemPtr(0)->flags, kIndicatorTabPlain | kIndicatorTabDropDown);
}

TEST_F(ViewCutPageTabsTest, ClicksRunTheirItemsForTheFrameAndThePage)
{
    CVelCoolTab* strip = page->ShowTabStrip(kTabStripShown, nullptr);
    ASSERT_NE(strip, nullptr);
    FillTabFromSpec("常用,0;MACD;换手,1,30072;下拉^,1,31907", strip);
    page->ShowTabStrip(kTabStripShown, nullptr);  // filled, then laid out
    ASSERT_EQ(Items(*strip), "MACD/-3 换手/-2 下拉^/-2 更多.../-2");
    std::vector<std::string> menus;
    // Records the menu and returns 0, as if the user had closed it without a choice. No real menu
    // opens, which would hold up the test.
    SetVelMenuChooser([&](HMENU menu, UINT) {
        menus.push_back(DescribeMenu(menu));
        return 0;
    });
    // The three clicks cover three kinds of item: MACD sends drag code 4098, 换手 sends its command
    // 30072, and 下拉^ only opens its menu.
    Click(0);
    Click(1);
    Click(2);
    EXPECT_EQ(frame->heard, (std::vector<std::string>{"drag 4098", "command 30072"}));
    EXPECT_EQ(menus, std::vector<std::string>{"分时走势:28403 量比指标:28404 买卖力道:28405"})
        << "the drop-down shows its menu and sends no command";
    EXPECT_EQ(frame->focus, page) << "the page became the frame's focus view";

    // Codes -2, -5, -6, index -1 and another strip's notice do nothing.
    frame->heard.clear();
    Notify(kMsgTabChangeActive, 1, -2);
    Notify(kMsgTabChangeActive, 1, -5);
    Notify(kMsgTabChangeActive, 1, -6);
    Notify(kMsgTabChangeActive, static_cast<WPARAM>(-1), -1);
    // The strip has four tabs, so index 9 lies past its end and must be dropped like -1.
    Notify(kMsgTabChangeActive, 9, -1);
    CVelCoolTab stranger;
    Notify(kMsgTabChangeActive, 1, -1, &stranger);
    // Same code, index and strip as Click(1), which does send a command. The only difference is
    // the plain SendMessage.
    TabNotify unmarked{-1, strip};
    page->SendMessage(GetRegisteredMessageId(kMsgTabChangeActive), 1, reinterpret_cast<LPARAM>(&unmarked));
    EXPECT_TRUE(frame->heard.empty());

    // A real click on the strip's window reaches the page the same way.
    {
        CClientDC dc(strip);
        // Drawing gives each tab its rectangle, which the click below needs; the assertion on an
        // empty rectangle guards that. The inner block releases the device context before the
        // click.
        strip->DrawTabs(&dc);
    }
    const CRect tab = strip->GetItemPtr(1)->rect;
    ASSERT_FALSE(tab.IsRectEmpty());
    strip->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(tab.CenterPoint().x, tab.CenterPoint().y));
    EXPECT_EQ(frame->heard, std::vector<std::string>{"command 30072"});

    // Without an active page frame nothing runs.
    frame->heard.clear();
    SetActivePageFrameFinder(nullptr);
    Click(1);
    EXPECT_TRUE(frame->heard.empty());
}

TEST_F(ViewCutPageTabsTest, ButtonsRefillByOpenType)
{
    CVelCoolTab* strip = page->ShowTabStrip(kTabStripShown, nullptr);
    ASSERT_NE(strip, nullptr);
    strip->AddMarketTabs(kStripIndicatorButton | kStripTemplateButton);
    // The button pointers are used again after several refills, so a refill may replace the page
    // tabs but has to leave these two items alive.
    const TabItem* indicators = strip->GetCategoryTabs()[0];
    const TabItem* templates = strip->GetCategoryTabs()[1];
    ASSERT_EQ(std::string(indicators->text), "指标");
    ASSERT_EQ(std::string(templates->text), "模板");
    WriteProfileString("日线分析", "底部技术指标列表", "MACD;KDJ", advance.c_str());
    WriteProfileString("技术-Tab公式分组", "波段", "主,MA", advance.c_str());
    WriteProfileString("分时-Tab公式分组", "盘中", "主,VOL", advance.c_str());
    const auto press = [&](const TabItem* button) {
        // With code -3 the WPARAM carries the address of the button's item, not an index.
        Notify(kMsgTabChangeActive, reinterpret_cast<WPARAM>(button), -3);
    };
    press(templates);
    EXPECT_EQ(Items(*strip), "波段/-6 另存模板.../-7");
    press(indicators);
    EXPECT_EQ(Items(*strip), "KDJ/-3 更多.../-2") << "MACD, the first kind-less entry, is a button";
    Open(96);
    press(templates);
    EXPECT_EQ(Items(*strip), "盘中/-6 另存模板.../-7");
    press(indicators);
    EXPECT_EQ(Items(*strip), "分时走势/-2 量比指标/-2 买卖力道/-2");
    Open(130);
    press(templates);
    // The text is the one left by the press before, so nothing was cleared either.
    EXPECT_EQ(Items(*strip), "分时走势/-2 量比指标/-2 买卖力道/-2") << "other open types: nothing";
}

TEST_F(ViewCutPageTabsTest, TemplatesAreSavedLoadedAndDeleted)
{
    CVelCoolTab* strip = page->ShowTabStrip(kTabStripShown, nullptr);
    ASSERT_NE(strip, nullptr);
    page->FillTemplateTab("技术-Tab公式分组", nullptr, TRUE);
    ASSERT_EQ(Items(*strip), "另存模板.../-7");
    // Saving: the chart's value under the typed name, then the strip again.
    page->chartTemplate = "主,MA,BOLL;副,MACD";
    g_typedName = "波段";
    // With no templates stored 另存模板... is tab 0. Once 波段 is saved it takes index 0 and the save
    // tab moves to 1, so the clicks below use 1.
    Click(0);
    EXPECT_EQ(std::string(ReadProfileValue("技术-Tab公式分组", "波段", "", advance.c_str())), "主,MA,BOLL;副,MACD");
    ASSERT_EQ(Items(*strip), "波段/-6 另存模板.../-7");
    // Refused names and values, and a chart of another kind, write nothing.
    for (const char* name : {"", "a=b", "a;b", "a,b", "[a", "a\r\nb"}) {
        g_typedName = name;
        Click(1);
    }
    g_typedName = "换行";
    // The name is fine this time, but the value is not: its line break would put a new section [x]
    // into the file.
    page->chartTemplate = "主,MA\r\n[x]";
    Click(1);
    g_typedName = "空";
    page->chartTemplate = "";
    Click(1);
    Open(130);
    g_typedName = "报表";
    page->chartTemplate = "主,MA";
    Click(1);
    CStringArray keys;
    ReadProfileKeys("技术-Tab公式分组", keys, advance.c_str());
    EXPECT_EQ(keys.GetSize(), 1);
    // A null section name lists the sections of the file instead of keys, so 报表 saved elsewhere
    // would show up as a second one.
    ReadProfileKeys(nullptr, keys, advance.c_str());
    EXPECT_EQ(keys.GetSize(), 1) << "no other section was written";

    // Loading sends the groups to the page.
    Open(105);
    // Loading splits the stored text 主,MA,BOLL;副,MACD into groups: 主 with two items and 副 with
    // one.
    Click(0);
    EXPECT_EQ(page->heard, std::vector<std::string>{"groups 主:2 副:1"});

    // The right button: only on a template; the chosen entry deletes it.
    std::vector<std::string> menus;
    int choice = 0;
    SetVelMenuChooser([&](HMENU menu, UINT flags) {
        menus.push_back(DescribeMenu(menu));
        // With this flag the choice comes back as the return value, so the chooser's 1 below is
        // what triggers the deletion.
        EXPECT_NE(flags & kVelTrackReturnOnly, 0u);
        return choice;
    });
    Notify(kMsgTabRightButtonUp, 1, 0);
    Notify(kMsgTabRightButtonUp, static_cast<WPARAM>(-7), -7);
    EXPECT_TRUE(menus.empty()) << "另存模板... and no tab show no menu";
    Notify(kMsgTabRightButtonUp, 0, -1);
    ASSERT_EQ(menus, std::vector<std::string>{"删除 \"波段\" 模板:1"});
    EXPECT_EQ(Items(*strip), "波段/-6 另存模板.../-7") << "cancelled: kept";
    choice = 1;
    Notify(kMsgTabRightButtonUp, 0, -1);
    EXPECT_EQ(Items(*strip), "另存模板.../-7") << "the last template deleted";
    // The default "gone" tells a removed key from one left with an empty value, which would read
    // back as an empty string.
    EXPECT_EQ(std::string(ReadProfileValue("技术-Tab公式分组", "波段", "gone", advance.c_str())), "gone");
}

TEST_F(ViewCutPageTabsTest, GroupSwitchesShowTheCompanionAndSendTheGroups)
{
    CVelCoolTab* strip = page->ShowTabStrip(kTabStripShown, nullptr);
    ASSERT_NE(strip, nullptr);
    CVelCoolTab* companion = CVelCoolTab::CreateVelCoolTab(page, kPageTabStripStyle);
    ASSERT_NE(companion, nullptr);
    strip->SetLinkedStrip(companion);
    companion->InsertItem(kIndicatorTabPlain, -1, "甲", kIndicatorTabIndicator);
    companion->InsertItem(kIndicatorTabPlain, -1, "乙", kIndicatorTabIndicator);
    page->AddTabItem("分组", nullptr, kIndicatorTabShowGroup, FALSE, kIndicatorTabPlain, nullptr);
    page->AddTabItem("收起", nullptr, kIndicatorTabHideGroup, FALSE, kIndicatorTabPlain, nullptr);
    // The key is the clicked tab's own text, and the value names one companion tab per group. 乙 is
    // the last group and the companion's second tab, hence selection 1.
    app->WriteProfileString("Tab公式分组", "分组", "甲,MA;乙,MACD,KDJ");
    Click(0);
    EXPECT_TRUE(strip->IsLinkedStripShown());
    EXPECT_TRUE(companion->IsWindowVisible());
    EXPECT_EQ(companion->GetCurSel(), 1) << "the last group's name is selected";
    EXPECT_EQ(page->heard, std::vector<std::string>{"groups 甲:1 乙:2"});
    Click(1);
    EXPECT_FALSE(strip->IsLinkedStripShown());
    EXPECT_FALSE(companion->IsWindowVisible());
    // The size is still 1 from the first click; 收起 has no entry in the profile, so it hides the
    // companion without sending an empty list.
    EXPECT_EQ(page->heard.size(), 1u) << "no groups under 收起: nothing sent";
}

}  // namespace
