// What the page frame answers its grids and tables: the focus view, the layout permit of a
// paged grid, the active frame a stopped analysis reports to, the detail tables' section
// facts, where a block row opens, and the grid's keys of the selected stock.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>
#include "FrameFixture.h"
#include "chartlib/objects/ChartOpenRequest.h"
#include "platform/classlib/MDIFrameWnd.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/frame/ChildFrameSplit.h"
#include "tickdesk/frame/GridFrameQueries.h"
#include "tickdesk/frame/GridStockKeys.h"
#include "tickdesk/pageviews/UserStockMenu.h"
#include "tickdesk/pageviews/ViewCutPage.h"
#include "tickdesk/reports/DetailRequest.h"

namespace {

// A page that records the requests it is asked to open in the report page.
class BlockPage : public CViewCutPage {
public:
    int OpenInReportPage(const ChartOpenRequest& request, int nPageType, BOOL) override
    {
        // The request is copied, so the test can compare all its bytes with the one it passed in.
        opened.emplace_back(request, nPageType);
        return 1;
    }
    std::vector<std::pair<ChartOpenRequest, int>> opened;
};

class AddressHost : public UserStockMenuHost {
public:
    void OpenInfoAddress(LPCSTR lpszAddress) override { addresses.emplace_back(lpszAddress); }
    std::vector<std::string> addresses;
};

// Two page frames, of which the first has a page with a grid window inside it and is the active
// one. The second is there to take the activation away.
struct TwoFrames {
    TwoFrames()
    {
        first = MakeFrame("first");
        second = MakeFrame("second");
        page = new BlockPage;
        page->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), first, 0xE900, nullptr);
        first->SetMainCutPage(page, FALSE);
        first->SetActiveViewQuiet(page);
        grid.Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), page, 0x1234, nullptr);
        World().main->MDIActivate(first);
    }
    ~TwoFrames()
    {
        // This destroys the page and the grid window as well, since they are its children. It
        // happens before the grid member itself goes away.
        first->DestroyWindow();
        second->DestroyWindow();
    }
    TestPageFrame* first = nullptr;
    TestPageFrame* second = nullptr;
    BlockPage* page = nullptr;
    CWnd grid;
};

StockKey Key(MarketType type, const char* code)
{
    // The key starts out zeroed, because the tests compare whole keys byte by byte and leftover
    // bytes behind the code would make equal keys differ.
    StockKey key{};
    key.type = type;
    key.SetCode(code);
    return key;
}

TEST(GridFrameServices, OnlyTheActiveFramesGridsLayOutAndTheFrameTakesTheirFocusView)
{
    TwoFrames world;
    ASSERT_NE(world.first, nullptr);
    EXPECT_TRUE(IsGridLayoutPermittedByFrame(&world.grid));
    EXPECT_EQ(GetActivePageFrameWindow(), world.first->GetSafeHwnd());
    // The grid itself does not change here. Only its frame loses the activation, and that alone
    // must withdraw the permit.
    World().main->MDIActivate(world.second);
    EXPECT_FALSE(IsGridLayoutPermittedByFrame(&world.grid)) << "a hidden frame's grid waits";
    EXPECT_EQ(GetActivePageFrameWindow(), world.second->GetSafeHwnd()) << "the analysis stop goes to the active frame";
    CWnd loose;
    ASSERT_TRUE(loose.CreateEx(0, "STATIC", "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    // This window has no page frame above it, so there is no activation to wait for.
    EXPECT_TRUE(IsGridLayoutPermittedByFrame(&loose)) << "outside any page frame a grid may";
    loose.DestroyWindow();

    SetFrameFocusViewOf(world.first, world.page);
    EXPECT_EQ(world.first->GetFocusView(), world.page);
}

TEST(GridFrameServices, DetailFactsComeFromTheTablesOwnFrame)
{
    TwoFrames world;
    world.first->m_nPageType = 26023;
    world.first->m_nLayoutFlag = 20;
    int type = 0;
    // Both flags start with the opposite of the expected answer, so the checks fail if the call
    // leaves them untouched.
    bool split = true, inRange = false;
    ASSERT_TRUE(GetDetailFrameFacts(&world.grid, &type, &split, &inRange));
    EXPECT_EQ(type, 26023);
    EXPECT_FALSE(split);
    EXPECT_TRUE(inRange);
    // The range is tried at its edges: 20 is still inside, 21 and 0 are outside, and the call
    // itself succeeds in all three cases.
    world.first->m_nLayoutFlag = 21;
    ASSERT_TRUE(GetDetailFrameFacts(&world.grid, &type, &split, &inRange));
    EXPECT_FALSE(inRange) << "the layout value counts only in 1..20";
    world.first->m_nLayoutFlag = 0;
    ASSERT_TRUE(GetDetailFrameFacts(&world.grid, &type, &split, &inRange));
    EXPECT_FALSE(inRange);
    CWnd loose;
    ASSERT_TRUE(loose.CreateEx(0, "STATIC", "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    EXPECT_FALSE(GetDetailFrameFacts(&loose, &type, &split, &inRange)) << "no frame: no facts";
    loose.DestroyWindow();
}

TEST(GridFrameServices, ABlockRowOpensOnTheActivePageInTheReportPage)
{
    TwoFrames world;
    ChartOpenRequest request;
    request.openType = 130;
    request.subType = 0x8300;
    std::strcpy(request.name, "银行");
    // The grid is passed only as the starting point. The request must arrive unchanged, name
    // included, at the active page, together with the report page type.
    OpenBlockOnActivePage(&world.grid, request);
    ASSERT_EQ(world.page->opened.size(), 1u);
    EXPECT_EQ(world.page->opened[0].second, 26201);
    EXPECT_EQ(std::memcmp(&world.page->opened[0].first, &request, sizeof request), 0);
}

TEST(GridFrameServices, StockKeysOpenTheDetailsAndTheBoundMenuItemsOfTheSelectedStock)
{
    TwoFrames world;
    ChartOpenRequest shown;
    shown.openType = 80;
    // The page shows another stock than the one selected in the grid, so the checks can tell which
    // of the two a key used.
    shown.stock = Key(0x1101, "600001");
    world.page->CViewCutPage::SetOpenRequest(shown);
    std::vector<ChartOpenRequest> details;
    // The opener writes into a local list, so it is taken back before the test ends. It returns
    // true to report the page as opened.
    SetDetailPageOpener([&](const ChartOpenRequest& request) {
        details.push_back(request);
        return true;
    });
    StockEntry stock;
    stock.key = Key(0x1201, "000002");
    HandleGridStockKey(&world.grid, VK_F1, &stock);
    HandleGridStockKey(&world.grid, VK_F2, &stock);
    // Without a selected stock F1 opens nothing, which is why two details are expected from three
    // keys.
    HandleGridStockKey(&world.grid, VK_F1, nullptr);
    SetDetailPageOpener(nullptr);
    ASSERT_EQ(details.size(), 2u) << "F1 and F2 with a stock each open one detail";
    for (const ChartOpenRequest& request : details)
        EXPECT_EQ(std::memcmp(&request.stock, &stock.key, sizeof(StockKey)), 0) << "the selected stock, market and code";
    EXPECT_NE(details[0].openType, details[1].openType) << "trade detail and price table";
    EXPECT_EQ(std::memcmp(&world.page->GetOpenRequest()->stock, &shown.stock, sizeof(StockKey)), 0)
        << "the page keeps its own request";

    const std::string menu = std::string(GetFolderPath(kFolderSetting)) + "STockMenu.ini";
    {
        std::ofstream out(menu, std::ios::binary | std::ios::trunc);
        // Each entry holds a label, a command number and an address. F9 uses the first entry, and
        // F10 and F11 both use the second. The stock code is added to the address as a page name,
        // here 000002.
        out << "[新增菜单]\r\nk0=甲,30128,http://127.0.0.1/f9\r\nk1=乙,30129,http://127.0.0.1/f10\r\n";
    }
    AddressHost host;
    UserStockMenuHost* previous = SetUserStockMenuHost(&host);
    HandleGridStockKey(&world.grid, VK_F9, &stock);
    HandleGridStockKey(&world.grid, VK_F10, &stock);
    HandleGridStockKey(&world.grid, VK_F11, &stock);
    // The host is a local too, so the previous one goes back before this one disappears.
    SetUserStockMenuHost(previous);
    ::DeleteFileA(menu.c_str());
    const std::vector<std::string> expected = {"http://127.0.0.1/f9/000002.html?;urlnotbar",
                                               "http://127.0.0.1/f10/000002.html?;urlnotbar",
                                               "http://127.0.0.1/f10/000002.html?;urlnotbar"};
    EXPECT_EQ(host.addresses, expected);
}

}  // namespace
