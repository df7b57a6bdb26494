// The analysis unit: inserting contents (with and without Ctrl), unit numbers among the
// frame's units, the title while links are edited, the stock an inserted chart opens, the
// locks told to the splitter, the unit menu, the hint of an empty unit.
#include <gtest/gtest.h>
#include <windows.h>
#include "platform/classlib/ClientDC.h"
#include "platform/classlib/CmdUI.h"
#include "platform/classlib/DC.h"
#include "shared/market/tests/MarketFixture.h"
#include "shared/skin/VelMenuTracking.h"
#include "tickdesk/frame/PageOperations.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/pages/InsertContentMenus.h"
#include "tickdesk/pageviews/LastShownStock.h"
#include "tickdesk/pageviews/PageDefinitionTitle.h"
#include "tickdesk/pageviews/SplitUnitCast.h"
#include "tickdesk/pageviews/ViewTopPage.h"
#include "UnitTestSupport.h"
#include "chartlib/objects/CutBase.h"

namespace {

// Drives analysis units with the same command ids their menus send and checks what is left behind:
// tabs, content, flag bits, titles, opened stocks. SetUp fills the insert table with test pages
// and creates a plain owner window, MakeUnit hangs a unit under that owner or under a frame or
// splitter, and Content reads the inserted page back. Key state, the link dialog and the menu
// chooser are shared beyond one test, so TearDown resets them. Later tests put a reduced page
// frame above the unit to follow commands from the frame down to it.
class UnitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The table is built before the classes are set, so the test page is what these ids hold
        // when a test body starts. Content() casts to that class and gives null for a page of
        // another one.
        BuildInsertContentMenus();
        for (int id : {40531, 40533, 40537, 40584, 40553})
            SetInsertContentClass(id, RUNTIME_CLASS(CStandInPage));
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "unit owner", WS_POPUP, 0, 0, 420, 320, NULL, NULL));
    }
    void TearDown() override
    {
        // A failed ASSERT leaves a test at once, perhaps with Ctrl still down, and the next test's
        // plain insert would then add a tab instead of replacing the content.
        SetCtrl(false);
        SetLinkSettingsDialog(nullptr);
        // A chooser may hold references to a test's local variables, so it must not survive the
        // test that set it.
        SetVelMenuChooser(nullptr);
        // Destroying the owner also destroys its child windows, so units made under it need no
        // cleanup of their own.
        owner.DestroyWindow();
    }
    // Sets the calling thread's key table, not the physical key. The whole table is read first and
    // written back, so only the Ctrl entry changes; the high bit 0x80 means held down.
    static void SetCtrl(bool down)
    {
        BYTE keys[256] = {};
        ::GetKeyboardState(keys);
        keys[VK_CONTROL] = down ? 0x80 : 0;
        ::SetKeyboardState(keys);
    }
    // Uses EXPECT because ASSERT returns without a value and cannot stand in a function that
    // returns a pointer. A null unit is therefore reported but still handed to the caller.
    CZqSplitViewBase* MakeUnit(CWnd* parent = nullptr)
    {
        CZqSplitViewBase* unit = MakeView<CZqSplitViewBase>(parent != nullptr ? parent : &owner);
        EXPECT_NE(unit, nullptr);
        return unit;
    }
    // Null means either no content or content of another class, so callers assert on the result
    // before they read fields through it. The pointer is good only until the next insert without
    // Ctrl or the next close.
    static CStandInPage* Content(CZqSplitViewBase* unit) { return dynamic_cast<CStandInPage*>(unit->GetContent()); }
    CWnd owner;
};

TEST_F(UnitTest, StartsEmptyWithTheCaptionFlagAndIsKnownAsAUnit)
{
    CZqSplitViewBase* unit = MakeUnit();
    // The two tab bits are masked out and the rest compared for equality, so a further flag set at
    // birth would fail here too.
    EXPECT_EQ(unit->TestFlag(0xFFFFFFFF) & ~(kUnitTabShown | kUnitTabAtTop), kUnitCaptionAtTop);
    EXPECT_EQ(unit->GetContent(), nullptr);
    EXPECT_EQ(AsSplitUnit(unit), unit);
    EXPECT_EQ(AsSplitUnit(&owner), nullptr);
    EXPECT_STREQ(unit->GetUnitTitle(), "");
    EXPECT_EQ(unit->ProcessAnswer(0, nullptr), -1);
    // Only the low 16 bits decide the match: for unit number 5 the value asked is 0x70005, and the
    // 7 in the high word is ignored.
    EXPECT_TRUE(unit->IsUnitNumberOf(0x70000 | unit->GetUnitNumber()));
}

TEST_F(UnitTest, CtrlInsertKeepsTheOldContentAsATab)
{
    CZqSplitViewBase* unit = MakeUnit();
    // The first insert goes into an empty unit, so there is nothing to close and the page becomes
    // tab 0.
    unit->OnUnitCommand(40533, 0, nullptr);
    CStandInPage* first = Content(unit);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(TabText(unit, 0), "走势图");
    EXPECT_NE(first->TestFlag(kUnitFromInsert), 0u);
    EXPECT_EQ(unit->GetInsertCommand(first), 40533);
    // Without Ctrl the old content is closed first.
    unit->OnUnitCommand(40584, 0, nullptr);
    EXPECT_EQ(unit->GetTabCount(), 1);
    EXPECT_STREQ(TabText(unit, 0), "成交明细表");
    // Ctrl is down only around the insert, since the unit looks at the key while it handles the
    // command. The count goes from 1 to 2, and the new page is appended as tab 1 and made current.
    SetCtrl(true);
    unit->OnUnitCommand(40533, 0, nullptr);
    SetCtrl(false);
    EXPECT_EQ(unit->GetTabCount(), 2);
    EXPECT_STREQ(TabText(unit, 1), "走势图");
    EXPECT_EQ(unit->GetCurrentIndex(), 1);
    // An insert whose class the program lacks does nothing (with Ctrl nothing is closed).
    SetCtrl(true);
    SetInsertContentClass(40586, nullptr);
    // Ctrl is held for both ids, so an insert that did succeed would show as a third tab.
    unit->OnUnitCommand(40586, 0, nullptr);
    unit->OnUnitCommand(40999, 0, nullptr);
    SetCtrl(false);
    EXPECT_EQ(unit->GetTabCount(), 2);
}

TEST_F(UnitTest, APageFromAPageFileNamesItsTabWithItsDefinitionsTitle)
{
    CZqSplitViewBase* unit = MakeUnit();
    unit->OnUnitCommand(40533, 0, nullptr);
    SetCtrl(true);
    unit->OnUnitCommand(40584, 0, nullptr);
    SetCtrl(false);
    ASSERT_EQ(unit->GetTabCount(), 2);
    // The page is told its definition and the title travels up to the unit, which must find the
    // tab that belongs to this page. Tab 0 changes from "走势图" to "明细表" although tab 1 is the
    // current one.
    PassDefinitionTitle(dynamic_cast<CViewCutPage*>(unit->GetTabView(0)), 26023);
    EXPECT_STREQ(TabText(unit, 0), "明细表") << "the page's own tab";
    EXPECT_STREQ(TabText(unit, 1), "成交明细表") << "the other tab keeps its text";
    PassDefinitionTitle(dynamic_cast<CViewCutPage*>(unit->GetTabView(1)), 0);
    EXPECT_STREQ(TabText(unit, 1), "成交明细表") << "no definition, no change";
    auto* alone = MakeView<CStandInPage>(&owner);
    ASSERT_NE(alone, nullptr);
    PassDefinitionTitle(alone, 26023);  // outside a unit: nobody to tell
    // Checks that the page outside the unit did not rename a tab here; tab 0 still has the text
    // from the first call.
    EXPECT_STREQ(TabText(unit, 0), "明细表");
}

TEST_F(UnitTest, ANewUnitTakesOneMoreThanTheFramesLargestNumber)
{
    auto* pFrame = new CStandInPageFrame;  // a frame deletes itself with its window
    // The reference is valid only until DestroyWindow at the end of the test, because the frame
    // object goes with its window.
    CStandInPageFrame& frame = *pFrame;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "unit frame", WS_POPUP, 0, 0, 400, 300, NULL, NULL));
    CZqSplitViewBase* three = MakeUnit(&frame);
    CZqSplitViewBase* seven = MakeUnit(&frame);
    three->SetUnitNumber(3);
    seven->SetUnitNumber(7);
    // The list is filled by hand after both numbers are set; it is where a new unit under this
    // frame looks for numbers in use.
    frame.pages = {three, seven};
    // The counter is set well below the expected number, so 8 can only come from the frame's list:
    // the larger of 3 and 7, plus one.
    CZqSplitViewBase::SetUnitCounter(2);
    CZqSplitViewBase* next = MakeUnit(&frame);
    EXPECT_EQ(next->GetUnitNumber(), 8);
    // A page that went away is not asked (its pointer stays in the list).
    frame.pages.push_back(next);
    next->DestroyWindow();
    // Gives 8 again and not 9: with the destroyed unit skipped, the largest number in the list is
    // still 7.
    EXPECT_EQ(MakeUnit(&frame)->GetUnitNumber(), 8);
    // Past the 16-bit top the smallest free positive number.
    seven->SetUnitNumber(32767);
    three->SetUnitNumber(1);
    // Assigning the list anew also drops the pointer to the destroyed unit.
    frame.pages = {three, seven};
    CZqSplitViewBase* wrapped = MakeUnit(&frame);
    EXPECT_EQ(wrapped->GetUnitNumber(), 2);
    CZqSplitViewBase::SetUnitCounter(32767);
    // A unit without a window or frame takes its number straight from the counter. It gets 32767,
    // and the counter moves on to 1 rather than to a negative value.
    CZqSplitViewBase later;
    EXPECT_EQ(later.GetUnitNumber(), 32767);
    EXPECT_EQ(CZqSplitViewBase::PeekUnitCounter(), 1) << "the counter wraps to a positive number";
    frame.DestroyWindow();
}

CZqSplitViewBase* g_unit = nullptr;
// The dialog hook captures nothing, so it leaves what it saw in these globals, and the test reads
// them after the command has returned.
CString g_titleDuring, g_caption;
DWORD g_flagsDuring = 0;

TEST_F(UnitTest, TheTitleNamesTheUnitWhileLinksAreEdited)
{
    CZqSplitViewBase* unit = MakeUnit();
    // A fixed number makes the expected title exact; the number given at creation depends on units
    // made earlier.
    unit->SetUnitNumber(2);
    unit->OnUnitCommand(40533, 0, nullptr);
    g_unit = unit;
    // Replaces the modal dialog. The title and flags must be read inside the hook, because the
    // unit sets the three flags before the call and clears them after it.
    SetLinkSettingsDialog([](CZqSplitViewBase* pUnit, const CString& caption) {
        g_titleDuring = pUnit->GetUnitTitle();
        g_caption = caption;
        g_flagsDuring = pUnit->TestFlag(kUnitShowNumbers | kUnitLinkTarget | kUnitLinkEditing);
        return 1;
    });
    unit->OnUnitCommand(40509, 0, nullptr);
    EXPECT_STREQ(g_titleDuring, "分析单元：2");
    EXPECT_STREQ(g_caption, "请给\" 分析单元：2 \"设定关联页面");
    EXPECT_EQ(g_flagsDuring, kUnitShowNumbers | kUnitLinkTarget | kUnitLinkEditing);
    EXPECT_EQ(unit->TestFlag(kUnitShowNumbers | kUnitLinkTarget | kUnitLinkEditing), 0u);
    // With the editing flags gone the title comes from the content again, no longer from the unit
    // number.
    EXPECT_STREQ(unit->GetUnitTitle(), "内容标题");
    EXPECT_STREQ(MakeUnit()->GetUnitTitle(), "") << "an empty unit has no title";
}

// A chart whose request is five bytes, the third the sequence it was given.
class RequestingPane : public CCutBase {
public:
    // The array passes to the caller, which frees it with delete[]. The sequence is cut to one
    // byte, so 9 arrives as 9 and 256 would arrive as 0.
    uint8_t* BuildRequest(int, int sequence, int16_t* length, int, int, int, int) override
    {
        *length = 5;
        return new uint8_t[5]{0x11, 0x22, static_cast<uint8_t>(sequence), 0x44, 0x55};
    }
};

TEST_F(UnitTest, TheFramesRequestOfAUnitIsItsContentsRequest)
{
    CZqSplitViewBase* unit = MakeUnit();
    CZqView* host = unit;  // as a chart object asks its pane host
    // Starts at a value no request here has, so the 0 checked below must have been written by the
    // call.
    int16_t length = 77;
    EXPECT_EQ(host->BuildRequest(0, 9, &length, 0, 0, 0, 0), nullptr);
    EXPECT_EQ(length, 0) << "without content the length is cleared";
    std::vector<void*> owners;
    std::vector<uint8_t*> packets;
    std::vector<int> lengths;
    GetPageOperations().CollectRequests(unit, 9, owners, packets, lengths);
    EXPECT_TRUE(packets.empty());

    unit->OnUnitCommand(40533, 0, nullptr);  // 走势图
    CStandInPage* content = Content(unit);
    ASSERT_NE(content, nullptr);
    RequestingPane pane;
    // The page holds only a pointer to this local pane, so the pointer is taken back at the end of
    // the test, before the pane goes out of scope and while the page still lives.
    content->activePane = &pane;
    length = 0;
    // The call goes from the unit to its content and on to the content's active pane, with
    // sequence 9 passed through to the third byte.
    uint8_t* packet = host->BuildRequest(0, 9, &length, 0, 0, 0, 0);
    ASSERT_NE(packet, nullptr);
    ASSERT_EQ(length, 5);
    EXPECT_EQ(std::vector<uint8_t>(packet, packet + 5), (std::vector<uint8_t>{0x11, 0x22, 9, 0x44, 0x55}));
    delete[] packet;
    // The frame refreshing its active page (the unit) sends the content's chart request for it.
    GetPageOperations().CollectRequests(unit, 12, owners, packets, lengths);
    ASSERT_EQ(packets.size(), 1u);
    // The owner recorded beside the packet is the pane that built it, not the unit the collection
    // was asked for. The three vectors run in parallel, index by index.
    EXPECT_EQ(owners[0], &pane);
    ASSERT_EQ(lengths[0], 5);
    EXPECT_EQ(packets[0][2], 12);
    delete[] packets[0];
    content->activePane = nullptr;
}

TEST_F(UnitTest, InsertedChartsOpenTheLastShownStockButReportsKeepTheirOwn)
{
    RegisterFixtureMarkets();
    StockKey shown{};
    shown.type = 0x1101;
    shown.SetCode("600000");
    // The noted stock is program-wide state that the insert command reads later; the unit itself
    // is not told about it.
    NoteLastShownStock(shown);
    CZqSplitViewBase* unit = MakeUnit();
    unit->OnUnitCommand(40533, 0, nullptr);  // 走势图
    ASSERT_NE(Content(unit), nullptr);
    // Content(unit) is fetched anew for each check because every insert here closes the page
    // before it. A count of 1 shows that the insert opens its page once, with the noted stock
    // already in the request.
    EXPECT_EQ(Content(unit)->openCount, 1);
    EXPECT_EQ(Content(unit)->opened.openType, 96);
    EXPECT_STREQ(Content(unit)->opened.stock.GetCode(), "600000");
    EXPECT_EQ(Content(unit)->opened.stock.type, 0x1101);
    unit->OnUnitCommand(40531, 0, nullptr);  // 行情报价表
    EXPECT_EQ(Content(unit)->opened.openType, 130);
    EXPECT_STRNE(Content(unit)->opened.stock.GetCode(), "600000");
    // This entry brings a stock of its own: the request has type 17 and code "1A0001", although
    // 600000 is still the noted stock.
    unit->OnUnitCommand(40537, 0, nullptr);  // 大盘分析
    EXPECT_EQ(Content(unit)->opened.openType, 17);
    EXPECT_STREQ(Content(unit)->opened.stock.GetCode(), "1A0001");
}

TEST_F(UnitTest, LocksAreToldToTheSplitterAndCodeLinkageOnlyToggles)
{
    CStandInSplitter splitter;
    ASSERT_TRUE(splitter.CreateEx(0, nullptr, "splitter", WS_POPUP, 0, 0, 400, 300, NULL, NULL));
    // The unit must be a child of the splitter, since it reports its locks to the splitter that
    // holds it.
    CZqSplitViewBase* unit = MakeUnit(&splitter);
    unit->OnUnitCommand(40511, 0, nullptr);
    EXPECT_NE(unit->TestFlag(kUnitWidthLocked), 0u);
    unit->OnUnitCommand(40511, 0, nullptr);
    EXPECT_EQ(unit->TestFlag(kUnitWidthLocked), 0u);
    // Each toggle gives one record, whose width member tells a width lock (true) from a height
    // lock (false).
    ASSERT_EQ(splitter.locks.size(), 2u);
    EXPECT_TRUE(splitter.locks[0].locked && splitter.locks[0].width);
    EXPECT_TRUE(!splitter.locks[1].locked && splitter.locks[1].width) << "unlocked, the width";
    unit->OnUnitCommand(40512, 0, nullptr);
    EXPECT_TRUE(unit->IsSizeLocked());
    // Holds because the width lock was toggled on and off again above, so the height lock is the
    // only one left.
    EXPECT_TRUE(unit->IsHeightLockedAlone());
    EXPECT_TRUE(splitter.locks.back().locked && !splitter.locks.back().width);
    unit->OnUnitCommand(40533, 0, nullptr);
    // Kept to show that code linkage only flips a flag: the same page in the same single tab is
    // there after the command.
    CViewCutPage* content = unit->GetContent();
    unit->OnUnitCommand(40513, 0, nullptr);
    EXPECT_NE(unit->TestFlag(kUnitCodeLinkage), 0u);
    EXPECT_EQ(unit->GetContent(), content);
    EXPECT_EQ(unit->GetTabCount(), 1);
    unit->OnUnitCommand(40513, 0, nullptr);
    EXPECT_EQ(unit->TestFlag(kUnitCodeLinkage), 0u);
    unit->OnUnitCommand(40510, 0, nullptr);
    EXPECT_NE(unit->TestFlag(kUnitLocked), 0u);
    // Closing the content releases both locks in the splitter.
    splitter.locks.clear();
    unit->OnUnitCommand(40508, 0, nullptr);
    EXPECT_EQ(unit->GetContent(), nullptr);
    // Two records arrive although only the height was still locked: the close releases width and
    // height without asking which was set.
    ASSERT_EQ(splitter.locks.size(), 2u);
    EXPECT_FALSE(splitter.locks[0].locked || splitter.locks[1].locked);
    // The zoom asks the frame only inside a unit splitter that holds panes.
    EXPECT_EQ(ToggleUnitZoom(unit), 1);
    splitter.noPanes = TRUE;
    EXPECT_EQ(ToggleUnitZoom(unit), 0);
    // This unit sits under the plain owner window, so there is no splitter to zoom in and the
    // answer is 0.
    EXPECT_EQ(ToggleUnitZoom(MakeUnit()), 0);
    splitter.DestroyWindow();
}

TEST_F(UnitTest, TheUnitMenuCarriesTheInsertPopupAndRunsItsCommands)
{
    CZqSplitViewBase* unit = MakeUnit();
    CString last;
    // Stands in for the user's pick: it receives the finished menu, notes the text of the last
    // item, and returns the id that the unit then runs as a command. The item is read by position
    // because a popup entry is not found by a command id.
    SetVelMenuChooser([&](HMENU menu, UINT) {
        const int n = ::GetMenuItemCount(menu);
        char text[64] = {};
        ::GetMenuStringA(menu, static_cast<UINT>(n - 1), text, sizeof text, MF_BYPOSITION);
        last = text;
        return 40533;
    });
    EXPECT_EQ(unit->TrackUnitMenu(CPoint(10, 10)), 1);
    EXPECT_STREQ(last, "插入内容");
    ASSERT_NE(Content(unit), nullptr) << "the chosen insert command reached the unit";
    EXPECT_STREQ(TabText(unit, 0), "走势图");
}

TEST_F(UnitTest, AnEmptyUnitDrawsItsHint)
{
    CZqSplitViewBase* empty = MakeUnit();
    CZqSplitViewBase* full = MakeUnit();
    full->OnUnitCommand(40533, 0, nullptr);
    for (CZqSplitViewBase* unit : {empty, full}) {
        CClientDC screen(unit);
        CDC memory;
        ASSERT_TRUE(memory.CreateCompatibleDC(&screen));
        // Made from the screen DC on purpose. A new memory DC holds a monochrome 1x1 bitmap, and a
        // bitmap compatible with it would be monochrome as well.
        HBITMAP bitmap = ::CreateCompatibleBitmap(screen.GetSafeHdc(), 400, 300);
        HGDIOBJ old = ::SelectObject(memory.GetSafeHdc(), bitmap);
        ::PatBlt(memory.GetSafeHdc(), 0, 0, 400, 300, BLACKNESS);
        unit->OnPrepareDC(&memory);
        unit->DrawBackground(&memory);
        int lit = 0;
        // Samples every second pixel of a band across the middle: 30 rows of 200 points, 6000 in
        // all. The bitmap starts black, so a point of another colour was drawn by the unit.
        for (int y = 120; y < 180; y += 2)
            for (int x = 0; x < 400; x += 2)
                lit += ::GetPixel(memory.GetSafeHdc(), x, y) != RGB(0, 0, 0) ? 1 : 0;
        if (unit == empty)
            EXPECT_GT(lit, 20) << "the hint is drawn across the middle";
        else
            EXPECT_EQ(lit, 0) << "a unit with content draws no hint";
        ::SelectObject(memory.GetSafeHdc(), old);
        ::DeleteObject(bitmap);
    }
}

}  // namespace

namespace {

TEST_F(UnitTest, TheTabMenuOfAUnitInsertsIntoTheUnit)
{
    CZqSplitViewBase* unit = MakeUnit();
    unit->OnUnitCommand(40533, 0, nullptr);
    SetVelMenuChooser([](HMENU, UINT) { return 40584; });
    TabNotify beside{-7, unit->GetCoolTab()};
    // The menu's choice runs as a normal unit command, and with Ctrl up it replaces the chart in
    // tab 0.
    EXPECT_EQ(unit->OnTabRightClick(static_cast<WPARAM>(-7), &beside), 0) << "a unit always answers 0";
    EXPECT_STREQ(TabText(unit, 0), "成交明细表");
    SetVelMenuChooser([](HMENU, UINT) { return static_cast<int>(kUnitCloseContent); });
    unit->OnTabRightClick(static_cast<WPARAM>(-7), &beside);
    EXPECT_EQ(unit->GetContent(), nullptr);
}

}  // namespace

namespace {

// A page frame that is only a window and its command road: no real frame's start-up.
class CommandFrame : public CZqChildFrame {
public:
    // Only WM_COMMAND reaches the real frame code; creation, sizing and the rest go to the system
    // default, so the frame's start-up never runs.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND)
            return CZqChildFrame::WindowProc(message, wParam, lParam);
        return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
    }
    // Left empty because the tests keep this frame on the stack, and it must not delete itself
    // when its window goes.
    void PostNcDestroy() override {}
};

// Runs the menu update for a one-item popup and returns MF_CHECKED or 0. The mask drops other
// state bits, such as a greyed item, so callers can compare with equality.
UINT CheckOf(CCmdTarget* target, UINT id)
{
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuA(menu, MF_STRING, id, "item");
    UpdateMenuItems(target, menu, FALSE);
    const UINT state = ::GetMenuState(menu, id, MF_BYCOMMAND) & MF_CHECKED;
    ::DestroyMenu(menu);
    return state;
}

}  // namespace

TEST_F(UnitTest, TheFrameHandsUnitCommandsToTheNearestUnitAndChecksItsLocks)
{
    CommandFrame frame;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_POPUP, 0, 0, 420, 320, NULL, NULL));
    CZqSplitViewBase* unit = MakeUnit(&frame);
    unit->OnUnitCommand(40533, 0, nullptr);
    CStandInPage* content = Content(unit);
    ASSERT_NE(content, nullptr);
    // From the content (a child of the unit) up to the unit.
    frame.SetActiveView(content, FALSE);
    EXPECT_EQ(frame.GetEnclosingSplitView(), unit);
    const struct {
        UINT command;
        DWORD flag;
    } checks[] = {{40510, kUnitLocked}, {40511, kUnitWidthLocked}, {40512, kUnitHeightLocked}, {40513, kUnitCodeLinkage}};
    for (const auto& check : checks) {
        EXPECT_EQ(CheckOf(&frame, check.command), 0u) << check.command;
        // SendMessage returns only after the command has run, so the flag and the check mark can
        // be read on the next lines.
        frame.SendMessage(WM_COMMAND, check.command, 0);
        EXPECT_NE(unit->TestFlag(check.flag), 0u) << check.command;
        EXPECT_EQ(CheckOf(&frame, check.command), static_cast<UINT>(MF_CHECKED)) << check.command;
    }
    EXPECT_EQ(CheckOf(&frame, 40509), 0u) << "only the four lock items carry a check";
    EXPECT_EQ(unit->GetContent(), content) << "the locks leave the content";
    // An insert through the frame replaces the content (Ctrl not held).
    frame.SendMessage(WM_COMMAND, 40531, 0);
    ASSERT_NE(Content(unit), nullptr);
    EXPECT_EQ(unit->GetTabCount(), 1);
    EXPECT_EQ(Content(unit)->opened.openType, 130);
    // The insert closed the page that was active, so the new page is made active first; the walk
    // up to the unit starts at the active view.
    frame.SetActiveView(Content(unit), FALSE);
    frame.SendMessage(WM_COMMAND, 40508, 0);
    EXPECT_EQ(unit->GetContent(), nullptr);

    // A view inside a splitter below the unit: the walk ends at the splitter.
    CStandInSplitter splitter;
    ASSERT_TRUE(splitter.CreateEx(0, nullptr, "splitter", WS_CHILD | WS_VISIBLE, 0, 0, 200, 200, unit->m_hWnd, NULL));
    auto* inner = MakeView<CStandInPage>(&splitter);
    ASSERT_NE(inner, nullptr);
    frame.SetActiveView(inner, FALSE);
    EXPECT_EQ(frame.GetEnclosingSplitView(), nullptr);
    // The whole flag word is compared, so a change to a bit other than the lock would be noticed
    // too.
    const DWORD before = unit->TestFlag(0xFFFFFFFF);
    frame.SendMessage(WM_COMMAND, 40510, 0);
    EXPECT_EQ(unit->TestFlag(0xFFFFFFFF), before) << "no unit reached through a splitter";
    EXPECT_EQ(CheckOf(&frame, 40510), 0u);
    // The active view is cleared before its window is destroyed, so the frame keeps no pointer to
    // a page that is gone.
    frame.SetActiveView(nullptr, FALSE);
    splitter.DestroyWindow();
    frame.DestroyWindow();
}

TEST_F(UnitTest, FocusChangesRepaintTheNumberedUnitOrDropTheCaptionBarInAFrame)
{
    CommandFrame frame;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_POPUP, 0, 0, 420, 320, NULL, NULL));
    frame.ShowWindow(SW_SHOWNOACTIVATE);  // a hidden window keeps no update region
    CZqSplitViewBase* unit = MakeUnit(&frame);
    // Both caption bits are set first, so the test can tell "left alone" from "dropped" in the
    // three situations that follow.
    unit->SetFlag(kUnitCaptionAtTop | kUnitCaptionShown, FALSE);
    // No page frame active: the caption bar stays.
    SetCurrentPageFrame(nullptr);
    GetPageOperations().FocusNotice(unit, 1);
    EXPECT_EQ(unit->TestFlag(kUnitCaptionAtTop | kUnitCaptionShown), kUnitCaptionAtTop | kUnitCaptionShown);
    SetCurrentPageFrame(&frame);
    // While the numbers show, only a repaint.
    unit->SetFlag(kUnitShowNumbers, FALSE);
    // Empties the update region, so the one found afterwards was caused by the focus notice.
    unit->ValidateRect(nullptr);
    GetPageOperations().FocusNotice(unit, 1);
    EXPECT_EQ(unit->TestFlag(kUnitCaptionAtTop | kUnitCaptionShown), kUnitCaptionAtTop | kUnitCaptionShown);
    EXPECT_TRUE(::GetUpdateRect(unit->m_hWnd, nullptr, FALSE));
    unit->ClearFlag(kUnitShowNumbers, FALSE);
    GetPageOperations().FocusNotice(unit, 1);
    EXPECT_EQ(unit->TestFlag(kUnitCaptionAtTop | kUnitCaptionShown), 0u);
    // The current frame is a global pointer to a local object, so it is reset before that object
    // goes away.
    SetCurrentPageFrame(nullptr);
    frame.DestroyWindow();
}

TEST_F(UnitTest, RedrawWithoutAnObjectRepaintsOnlyTheNumberBand)
{
    owner.ShowWindow(SW_SHOWNOACTIVATE);  // a hidden window keeps no update region
    CZqSplitViewBase* unit = MakeUnit();
    // Pending painting is done and the rest validated, so the unit starts with an empty update
    // region and the checks see only what RedrawObject adds.
    unit->UpdateWindow();
    unit->ValidateRect(nullptr);
    unit->RedrawObject(nullptr);
    EXPECT_FALSE(::GetUpdateRect(unit->m_hWnd, nullptr, FALSE));
    unit->SetFlag(kUnitShowNumbers, FALSE);
    unit->RedrawObject(nullptr);
    EXPECT_TRUE(::GetUpdateRect(unit->m_hWnd, nullptr, FALSE));
}

TEST_F(UnitTest, TheInnerSplitterIsLaidOverTheDrawingRectangle)
{
    CZqSplitViewBase* unit = MakeUnit();
    unit->RelayoutInnerSplitter();  // none: nothing to do
    auto* inner = new CWnd;  // the page owns its splitter
    ASSERT_TRUE(inner->CreateEx(0, nullptr, "inner", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, unit->m_hWnd, NULL));
    unit->splitter = inner;
    unit->RelayoutInnerSplitter();
    CRect expected;
    unit->GetDrawRect(expected);
    CRect placed;
    inner->GetWindowRect(&placed);
    // GetWindowRect gives screen coordinates while the drawing rectangle is in the unit's client
    // coordinates, so one must be converted before comparing.
    unit->ScreenToClient(&placed);
    EXPECT_EQ(placed, expected);
    // The splitter was created 10 pixels wide, so a greater width shows that it was really moved.
    EXPECT_GT(placed.Width(), 10);
}

// The insert menu's "锐盈实时监控" puts a top page of type 118 into the unit, registered as
// the page the K-line cursor's dates go to.
TEST_F(UnitTest, TheMoneyFlowEntryInsertsARegisteredTopPage)
{
    BuildInsertContentMenus();
    int command = 0;
    // The id is looked up by the entry's name because these entries are numbered in sequence. The
    // loop stops at the first match or after 16 ids, and 0 means not found.
    for (int id = kFirstRunningInsertCommand; id < kFirstRunningInsertCommand + 16 && command == 0; ++id) {
        const InsertContentEntry* entry = FindInsertContentEntry(id);
        if (entry != nullptr && entry->name == "锐盈实时监控")
            command = id;
    }
    ASSERT_NE(command, 0);
    CZqSplitViewBase* unit = MakeUnit();
    unit->OnUnitCommand(static_cast<UINT>(command), 0, nullptr);
    auto* page = dynamic_cast<CViewTopPage*>(unit->GetContent());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetOpenRequest()->openType, 118);
    EXPECT_EQ(page->GetTitle(), CString("锐盈实时监控"));
    EXPECT_EQ(CViewTopPage::GetRegisteredPage(118), page);
    unit->OnUnitCommand(40508, 0, nullptr);  // closing the content ends the registration
    // Only the registry is asked here; the page pointer is not followed once the content has been
    // closed.
    EXPECT_EQ(CViewTopPage::GetRegisteredPage(118), nullptr);
}
