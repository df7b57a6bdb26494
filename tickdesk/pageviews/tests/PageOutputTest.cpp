// What a page gives out, under the virtual display: the K-line pan mode and stock drops of
// WM_USER+101, and the display title of a minute page and a day chart.
#include "MenuTestText.h"
#include "platform/classlib/tests/ThreadWindow.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "chartlib/objects/CutBase.h"
#include "chartlib/objects/PaneFactory.h"
#include "chartlib/objects/ZqBase.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/InfoPaths.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/StockEntry.h"
#include "shared/market/tests/MarketFixture.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/pageviews/PageFrameHost.h"
#include "tickdesk/pageviews/ReportCommandDialogs.h"
#include "tickdesk/pageviews/ViewCutPage.h"

namespace {

// A pane that records the commands the page sends it.
class CommandPane : public CCutBase {
public:
    // Every command answers 9, a value the drop test can recognise: when Send gives 9, the pane's
    // own answer came back through the page. The pan toggles give 0 although this pane answered
    // them with 9 as well.
    int OnCommand(UINT command, LPARAM value) override
    {
        commands.emplace_back(command, value);
        return 9;
    }
    // Writes the text; a failing export leaves half a file and answers 0.
    int Export(LPCSTR path, int kind, CWnd*) override
    {
        exports.emplace_back(path, kind);
        // The bytes go out before the result is chosen, so a failing export really leaves "half"
        // at the given path and the caller has something to clean up.
        WriteTestFile(path, fails ? "half" : "new text");
        return fails ? 0 : 1;
    }
    std::vector<std::pair<UINT, LPARAM>> commands;
    std::vector<std::pair<std::string, int>> exports;
    bool fails = false;
};

std::string ReadAll(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr)
        return "<none>";
    std::string text;
    char buffer[256];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        text.append(buffer, n);
    std::fclose(f);
    return text;
}

// Answers the confirmation box of this thread with the button, from a timer of the modal loop.
UINT g_answer = IDYES;
// The timer belongs to no window, so whichever message loop runs on this thread calls this, the
// loop inside the modal box included. A tick that finds no box changes nothing and the timer goes
// on. Once the box is there, the timer is killed before the answer is posted, so one box gets one
// answer.
void CALLBACK AnswerPrompt(HWND, UINT, UINT_PTR id, DWORD)
{
    if (HWND box = FindThreadWindow(nullptr, "确认提示")) {
        ::KillTimer(NULL, id);
        ::PostMessageA(box, WM_COMMAND, g_answer, 0);
    }
}

CCutBase* MakeCommandPane(const PaneOpening& opening)
{
    auto* pane = new CommandPane;
    pane->SetHost(opening.host);
    return pane;
}

class OutputFrame : public CFrameWnd, public PageFrameHost {
public:
    BOOL IsSplitFrame() const override { return FALSE; }
    const std::vector<CViewCutPage*>* GetFramePages() const override { return &pages; }
    // A page that is not in the list leaves the list as it was.
    void ForgetFramePage(CViewCutPage* page) override
    {
        pages.erase(std::remove(pages.begin(), pages.end(), page), pages.end());
    }
    // In MFC a CFrameWnd deletes itself in this call. The frames here are a fixture member and a
    // local variable, so the override must do nothing.
    void PostNcDestroy() override {}
    // The chart menu is counted here instead of tracked.
    BOOL ShowOwnPageMenu(CViewCutPage*, CPoint) override
    {
        ++menus;
        return TRUE;
    }
    std::vector<CViewCutPage*> pages;
    // Goes up by one for each chart menu asked for. The pan test reads 1, 1, 2 over its three
    // right releases.
    int menus = 0;
};

// Two pages share one frame, and neither has a pane until a test calls Open. That lets a test send
// a message to one page and watch the pane of the other.
class PageOutputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This comes first because the next lines ask GetFolderPath where to put the setting
        // folder and its file.
        SetModuleFolder(folder.Path().c_str());
        ::CreateDirectoryA(GetFolderPath(kFolderSetting), nullptr);
        // The pan hint was silenced before: the box stays away.
        WriteTestFile(std::string(GetFolderPath(kFolderSetting)) + "again.ini", "[K线平移状态]\r\n33554432=0\r\n");
        GetPublicData()->LoadDefaults();
        // The name and code of 600000 under 0x1101 come back in Open, in the drop test's lookup
        // and in the expected titles. Change them together.
        RegisterMarketInfo(BuildMarket(0x1100, 20261216,
                                       {{"指数", 0x1100, 1000, 0, {{"1A0001", "上证指数", "SZZS", 3000000}}},
                                        {"A股", 0x1101, 1000, 0, {{"600000", "浦发银行", "PFYH", 10000}}}}));
        // Every slot gets the same maker, so whichever slot a chart opens in, PaneOf can cast the
        // pane to CommandPane.
        for (int slot = 0; slot < kPaneSlotCount; ++slot)
            SetPaneMaker(slot, MakeCommandPane);
        ASSERT_TRUE(frame.Create(NULL, "output", WS_POPUP | WS_VISIBLE, CRect(0, 0, 500, 300)));
        page = MakePage();
        other = MakePage();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use both
        // pages without a null check.
        ASSERT_NE(page, nullptr);
        ASSERT_NE(other, nullptr);
    }
    void TearDown() override
    {
        // Destroying the frame destroys its child pages too. It goes first, while the markets and
        // the module folder are still in place.
        frame.DestroyWindow();
        for (int slot = 0; slot < kPaneSlotCount; ++slot)
            SetPaneMaker(slot, nullptr);
        FreeAllMarkets();
        SetModuleFolder("");
    }
    CViewCutPage* MakePage()
    {
        auto* p = new CViewCutPage;
        // The counter gives each page its own child id: 0xE900 for the first, 0xE901 for the
        // second.
        if (!p->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 500, 300), &frame, 0xE900 + pageCount++, nullptr))
            return nullptr;
        p->OnInitialUpdate();
        p->SetDataObject(&data);
        frame.pages.push_back(p);
        return p;
    }
    // The tests use type 105 with 0x30006 for the day chart and type 96 with 0 for the minute
    // page.
    void Open(CViewCutPage* p, int type, uint32_t subType)
    {
        ChartOpenRequest r;
        r.openType = type;
        r.subType = subType;
        r.stock = FixtureKey(0x1101, "600000");
        p->OpenChart(r, 1, 1, 0, 0);
    }
    // Gives null both without a pane and for a pane of another class, so the tests assert the
    // result before using it.
    CommandPane* PaneOf(CViewCutPage* p) { return dynamic_cast<CommandPane*>(p->GetActivePane()); }
    // The page acts on this message only when it comes through AfxSendInProcess. A plain
    // SendMessageA with the same values changes nothing.
    LRESULT Send(CViewCutPage* p, WPARAM w, LPARAM l)
    {
        return AfxSendInProcess(p->GetSafeHwnd(), kPageStockDropMessage, w, l);
    }

    // Members are destroyed in reverse order, so the folder outlives the frame and the data object
    // that the pages were given.
    MarketTempFolder folder;
    MainDataObject data;
    OutputFrame frame;
    CViewCutPage* page = nullptr;
    CViewCutPage* other = nullptr;
    int pageCount = 0;
};

}  // namespace

TEST_F(PageOutputTest, PanModeTogglesOnTheCurrentPaneOnly)
{
    EXPECT_EQ(Send(page, 0x8000, 0), 0);
    EXPECT_EQ(page->GetActivePane(), nullptr) << "without a pane nothing changes";
    Open(page, 105, 0x30006);
    CommandPane* pane = PaneOf(page);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(Send(page, 0x8000, 0), 0);
    EXPECT_NE(pane->TestStyle(kZqStylePanMode), 0u);
    EXPECT_EQ(Send(page, 0x8000, 0), 0);
    EXPECT_EQ(pane->TestStyle(kZqStylePanMode), 0u);
    ASSERT_EQ(pane->commands.size(), 2u);
    // Command -1 is stored as the UINT 0xFFFFFFFF. Its value is 5 when pan mode goes on and 6 when
    // it goes off.
    EXPECT_EQ(pane->commands[0], (std::pair<UINT, LPARAM>(static_cast<UINT>(-1), 5)));
    EXPECT_EQ(pane->commands[1], (std::pair<UINT, LPARAM>(static_cast<UINT>(-1), 6)));
    // The same message from another sender is not heard.
    ::SendMessageA(page->GetSafeHwnd(), kPageStockDropMessage, 0x8000, 0);
    EXPECT_EQ(pane->TestStyle(kZqStylePanMode), 0u);
    EXPECT_EQ(pane->commands.size(), 2u);
}

TEST_F(PageOutputTest, InPanModeTheRightReleaseEndsThePanInsteadOfAMenu)
{
    Open(page, 105, 0x30006);
    CommandPane* pane = PaneOf(page);
    ASSERT_NE(pane, nullptr);
    EXPECT_FALSE(page->IsPanMode());
    page->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(40, 40));
    EXPECT_EQ(frame.menus, 1) << "out of pan mode the release opens the chart menu";

    ASSERT_EQ(Send(page, 0x8000, 0), 0);
    EXPECT_TRUE(page->IsPanMode()) << "the page sees the pan mode it turned on";
    page->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(40, 40));
    EXPECT_EQ(frame.menus, 1) << "no menu in pan mode";
    EXPECT_EQ(pane->TestStyle(kZqStylePanMode), 0u) << "the release ended the pan";
    EXPECT_FALSE(page->IsPanMode());
    page->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(40, 40));
    EXPECT_EQ(frame.menus, 2);
}

TEST_F(PageOutputTest, DropsReachOnlyLivePagesOfTheFrame)
{
    Open(other, 105, 0x30006);
    CommandPane* pane = PaneOf(other);
    ASSERT_NE(pane, nullptr);
    const StockKey key = FixtureKey(0x1101, "600000");
    const StockEntry* stock = FindStock(&key, false);
    ASSERT_NE(stock, nullptr);
    // The record names the other page as its target while the message goes to the first one, so
    // the command must be passed on to arrive.
    PageStockDrop drop{12, other, stock};
    EXPECT_EQ(Send(page, 3, reinterpret_cast<LPARAM>(&drop)), 9) << "the target's pane answers";
    ASSERT_EQ(pane->commands.size(), 1u);
    EXPECT_EQ(pane->commands[0].first, 3u);
    EXPECT_EQ(pane->commands[0].second, reinterpret_cast<LPARAM>(&drop));
    EXPECT_EQ(GetLastClickedPage(), other);
    // A page that is not this frame's, a record with a zero field, a foreign sender: nothing.
    OutputFrame stranger;
    ASSERT_TRUE(stranger.Create(NULL, "stranger", WS_POPUP, CRect(0, 0, 10, 10)));
    // This target is a live window too, but it was never added to frame.pages.
    PageStockDrop foreign{12, &stranger, stock};
    EXPECT_EQ(Send(page, 3, reinterpret_cast<LPARAM>(&foreign)), 0);
    PageStockDrop empty{12, other, nullptr};
    EXPECT_EQ(Send(page, 3, reinterpret_cast<LPARAM>(&empty)), 0);
    EXPECT_EQ(::SendMessageA(page->GetSafeHwnd(), kPageStockDropMessage, 3, reinterpret_cast<LPARAM>(&drop)), 0);
    EXPECT_EQ(Send(page, 3, 0), 0);
    // Four refused messages later the pane still has only the first drop.
    EXPECT_EQ(pane->commands.size(), 1u);
    stranger.DestroyWindow();
}

TEST_F(PageOutputTest, DisplayTitleOfAMinutePageAndADayChart)
{
    CString title;
    const CString market = GetInfoSourceName(0x1101, "");
    Open(page, 96, 0);
    ASSERT_NE(page->GetCurrentStock(0), nullptr);
    page->GetDisplayTitle(title);
    EXPECT_EQ(std::string(title), std::string(" 浦发银行-600000 ") + std::string(market) + "分时走势 ");
    Open(page, 105, 0x30006);
    page->GetDisplayTitle(title);
    EXPECT_EQ(std::string(title), std::string(" 浦发银行-600000 ") + std::string(market) + "日线 ");
}

TEST_F(PageOutputTest, ExportReplacesAConfirmedFileWholeOrNotAtAll)
{
    Open(page, 105, 0x30006);
    CommandPane* pane = PaneOf(page);
    ASSERT_NE(pane, nullptr);
    // The dialog function captures nothing, and a static local can be used in it without a
    // capture.
    static std::string target;
    target = std::string(GetFolderPath(kFolderSetting)) + "out.txt";
    WriteTestFile(target, "old text");
    SetDataOutputDialog([](CWnd*, int option, CString& path, int& kind) {
        EXPECT_EQ(option, 7);
        path = target.c_str();
        kind = 1;
        return IDOK;
    });
    struct Case {
        UINT answer;
        bool fails;
        int result;
        const char* text;
    } const cases[] = {
        {IDNO, false, 0, "old text"},   // No: nothing written
        {IDYES, true, 0, "old text"},   // the export failed: the old file stays
        {IDYES, false, 1, "new text"},
    };
    for (const Case& c : cases) {
        // Answer and timer must be ready before OnExportData, which waits in the modal box until
        // AnswerPrompt presses the button.
        g_answer = c.answer;
        pane->fails = c.fails;
        ::SetTimer(NULL, 0, 50, AnswerPrompt);
        EXPECT_EQ(page->OnExportData(), c.result) << c.answer << c.fails;
        EXPECT_EQ(ReadAll(target), c.text) << c.answer << c.fails;
        EXPECT_EQ(ReadAll(target + ".part"), "<none>") << "nothing left beside it";
    }
    // Three cases but two exports: after No the pane is never asked.
    ASSERT_EQ(pane->exports.size(), 2u);
    EXPECT_EQ(pane->exports[0].first, target + ".part");
    EXPECT_EQ(pane->exports[0].second, 1);
    // IDOK with an empty path. No timer runs here, so a confirmation box would wait without an
    // answer.
    SetDataOutputDialog([](CWnd*, int, CString& path, int&) {
        path.Empty();
        return IDOK;
    });
    EXPECT_EQ(page->OnExportData(), 0) << "an empty path ends the command";
    // The dialog hook outlives the test, so it is taken out again.
    SetDataOutputDialog(nullptr);
}
