// The keyboard road on the demo market with the real Calcforge.dll: typing on the quote report
// opens the keyboard wizard with the matching securities, Enter opens the chosen security's
// chart page, Esc opens nothing.
#include "tools/quoteserver/tests/demo/DemoWindowMarket.h"  // first: it brings the sockets header
#include <gtest/gtest.h>
#include "ModalCloser.h"
#include "PageTestApp.h"
#include "RoadPump.h"
#include <windows.h>
#include <commctrl.h>
#include <string>
#include <vector>
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/settings/PublicData.h"
#include "datastore/IntradayStore.h"
#include "shared/market/BlockFileReader.h"
#include "shared/market/CommSiteSettings.h"
#include "shared/market/FormulaEngineLibrary.h"
#include "shared/market/MarketFile.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/RequestRoad.h"
#include "tickdesk/frame/ExpressWindow.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/globals/ProgramClosing.h"
#include "tickdesk/pageviews/ViewCutPage.h"
#include "tickdesk/pageviews/ViewReport.h"
#include "tickdesk/reports/GridTableReport.h"
#include "tools/demodata/DemoMarket.h"
#include "chartlib/panes/CutTechAnalysis.h"
#include "chartlib/panes/CutStockTrend.h"
#include "chartlib/objects/DrawTStockTrend.h"
#include "chartlib/panes/KLineDataSet.h"
#include "tickdesk/pageviews/ViewDetail.h"
#include "tickdesk/reports/GridTableDetailBase.h"
#include "tickdesk/tools/DlgAddToBlock.h"
#include "formulaui/manager/KeyboardListBox.h"
#include "KLineFigures.h"
#include "tickdesk/tools/DlgNewName.h"

namespace {

// The library's wizard: its window class and its list and input field.
constexpr const char* kKeyboardWizardClass = "CWndKeyboard";
constexpr int kKeyboardListId = 101;
constexpr int kKeyboardEditId = 102;

using demo_road::Pump;
using demo_road::PumpUntil;

// The wizard of this thread (the library's window class), visible or not.
HWND FindWizard()
{
    HWND found = NULL;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            char name[64] = {};
            ::GetClassNameA(hWnd, name, sizeof name);
            if (std::string(name) != kKeyboardWizardClass)
                return TRUE;
            *reinterpret_cast<HWND*>(lParam) = hWnd;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

std::vector<std::string> Rows(HWND list)
{
    std::vector<std::string> rows;
    const int count = static_cast<int>(::SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[256] = {};
        ::SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        rows.emplace_back(text);
    }
    return rows;
}

class KeyboardRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = MakeProgramFolder("keyboard");
        char exe[MAX_PATH] = {};
        ::GetModuleFileNameA(NULL, exe, MAX_PATH);
        std::string library(exe);
        library = library.substr(0, library.find_last_of('\\') + 1) + "Calcforge.dll";
        ASSERT_TRUE(::CopyFileA(library.c_str(), (folder + "Calcforge.dll").c_str(), FALSE)) << library;
        SetModuleFolder(folder.c_str());
        ASSERT_GT(market.Write(folder), 0);
        // Without automatic login the first page of the process asks for one in a modal loop
        // that nothing here answers (run alone, these tests would hang there).
        SiteCommonInfo common = {};
        common.autoLogin = 1;
        ASSERT_TRUE(CommSiteSettings().WriteSiteCommonInfo(&common, (folder + "Setting\\Communication.ini").c_str()));
        SetProgramClosing(false);
        app = new CTickdeskApp;
        app->SetCurrentHandles(AfxGetModuleInstance());
        ASSERT_TRUE(app->InitInstance());
        ReadStockFiles("");
        BuildAllMarketIndexes();
        // The frame start-up of the service message loads the library (this folder's) and
        // hands it the keyboard lists of this folder's markets.
        CZqChildFrame* frame = GetActiveChildFrame();
        ASSERT_NE(frame, nullptr);
        // A library an earlier program object of this process opened knows that object's main
        // window: its manager goes first, so that the start-up opens it for this one.
        GetFormulaEngineLibrary().VelCloseCompile(0);
        const UINT service = ::RegisterWindowMessageA("VEL_GET_VELMAIN");
        EXPECT_EQ(frame->SendMessage(service, service, 0), 1);
        ASSERT_NE(FindWizard(), HWND(NULL)) << "the library made its wizard for the lists";
        flags = GetPublicData()->m_displayFlags[0];
        GetPublicData()->m_displayFlags[0] &= ~0x2u;  // the plain chart page, not the Level-2 one
    }
    void TearDown() override
    {
        FlushPendingRequests();
        if (app == nullptr)
            return;
        GetPublicData()->m_displayFlags[0] = flags;
        if (OptionItem* option = GetPublicData()->FindOptionByKey(26211))
            option->value = "0";
        if (app->m_pMainWnd != nullptr)
            app->m_pMainWnd->SendMessage(WM_CLOSE);
        app->ExitInstance();
        ClearPageTemplates();
        delete app;
        FreeAllMarkets();
        // The library was loaded from this test's folder: the next test loads its own copy.
        GetFormulaEngineLibrary().Release();
        SetModuleFolder("");
        SetProgramClosing(false);
    }

    // The report's grid after its rows came, the key typed on it; the wizard's window.
    HWND TypeOnReport(char first)
    {
        CZqChildFrame* report = GetActiveChildFrame();
        auto* page = report != nullptr ? dynamic_cast<CViewReport*>(report->GetActiveCutPage()) : nullptr;
        if (page == nullptr) {
            ADD_FAILURE() << "no report page is active";
            return NULL;
        }
        CGridTableReport* grid = page->GetReportTable();
        if (grid == nullptr || !PumpUntil([&] { return grid->GetRowStockCount() >= 6; })) {
            ADD_FAILURE() << "the report's rows did not come";
            return NULL;
        }
        return TypeOn(grid, page, report, first);
    }

    // The key typed on the window (then on its page, then on its frame, as far as none took it).
    HWND TypeOn(CWnd* window, CWnd* page, CWnd* frame, char first)
    {
        window->SetFocus();
        window->SendMessage(WM_KEYDOWN, static_cast<WPARAM>(first), 1);
        window->SendMessage(WM_CHAR, static_cast<WPARAM>(first), 1);
        Pump();
        const HWND wizard = FindWizard();
        if (wizard != NULL && !::IsWindowVisible(wizard) && page != window) {
            // The page's own key handling passes a key no view took to the wizard.
            page->SendMessage(WM_KEYDOWN, static_cast<WPARAM>(first), 1);
            Pump();
        }
        if (wizard != NULL && !::IsWindowVisible(wizard)) {
            // The frame's own character handling opens it for the frame.
            frame->SendMessage(WM_CHAR, static_cast<WPARAM>(first), 1);
            Pump();
        }
        if (wizard == NULL || !::IsWindowVisible(wizard))
            ADD_FAILURE() << "wizard " << wizard << " not shown; library bound " << GetExpressLibrary().IsBound();
        return wizard != NULL && ::IsWindowVisible(wizard) ? wizard : NULL;
    }

    // The rest typed into the wizard's field; the search thread's rows for the whole text came.
    static void TypeRest(HWND wizard, const std::string& rest)
    {
        const HWND edit = ::GetDlgItem(wizard, kKeyboardEditId);
        for (char c : rest)
            ::SendMessageA(edit, WM_CHAR, static_cast<WPARAM>(c), 1);
        char typed[16] = {};
        ::GetWindowTextA(edit, typed, sizeof typed);
        // A security row shows four letters of its pinyin.
        const std::string shown = std::string(typed).substr(0, 4);
        const HWND list = ::GetDlgItem(wizard, kKeyboardListId);
        PumpUntil([&] {
            const std::vector<std::string> rows = Rows(list);
            return !rows.empty() && rows[0].find(shown) != std::string::npos;
        });
    }

    const DemoSecurity& FirstShare() const
    {
        for (const DemoSecurity& security : market.Securities())
            if (security.kind == DemoKind::Share && (security.key.type & 0xF000) == 0x1000)
                return security;
        return market.Securities().front();
    }
    // A share below the report's first row: opening the selected row in place of the typed code
    // would show another stock.
    const DemoSecurity& LaterShare() const
    {
        int seen = 0;
        for (const DemoSecurity& security : market.Securities())
            if (security.kind == DemoKind::Share && (security.key.type & 0xF000) == 0x1000 && ++seen == 3)
                return security;
        return FirstShare();
    }

    // Enter on the wizard: the chart page frame that came forward, and what its page shows.
    CZqChildFrame* Choose(HWND wizard)
    {
        CZqChildFrame* before = GetActiveChildFrame();
        ::SendMessageA(::GetDlgItem(wizard, kKeyboardEditId), WM_KEYDOWN, VK_RETURN, 1);
        Pump();
        CZqChildFrame* after = GetActiveChildFrame();
        return after != before ? after : nullptr;
    }

    DemoMarket market{DemoWindowMarketOptions()};
    std::string folder;
    CTickdeskApp* app = nullptr;
    uint32_t flags = 0;
};

}  // namespace

TEST_F(KeyboardRoad, TypedCodeShowsTheSecurityFirstAndEnterOpensItsChartPage)
{
    const DemoSecurity& share = LaterShare();
    const std::string code = share.key.GetCode().GetString();
    const HWND wizard = TypeOnReport(code[0]);
    ASSERT_NE(wizard, HWND(NULL)) << "typing on the report shows the wizard";
    TypeRest(wizard, code.substr(1));
    const std::vector<std::string> rows = Rows(::GetDlgItem(wizard, kKeyboardListId));
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].substr(0, 6), code) << rows[0];
    EXPECT_NE(rows[0].find(share.pinyin.substr(0, 4)), std::string::npos) << "code, name and pinyin";

    CZqChildFrame* chart = Choose(wizard);
    ASSERT_NE(chart, nullptr) << "Enter brings a chart page forward";
    EXPECT_FALSE(::IsWindowVisible(wizard));
    CViewCutPage* page = chart->GetActiveCutPage();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->GetLastShownStock(), nullptr);
    EXPECT_TRUE(*page->GetLastShownStock() == share.key) << "the whole key of the chosen security";
}

TEST_F(KeyboardRoad, PinyinInitialsFindTheSecurityAndEscapeOpensNothing)
{
    const DemoSecurity& share = FirstShare();
    const std::string pinyin = share.pinyin.substr(0, 6);

    // Esc: the wizard goes and no page comes forward.
    CZqChildFrame* report = GetActiveChildFrame();
    HWND wizard = TypeOnReport(pinyin[0]);
    ASSERT_NE(wizard, HWND(NULL));
    ::SendMessageA(::GetDlgItem(wizard, kKeyboardEditId), WM_KEYDOWN, VK_ESCAPE, 1);
    Pump();
    EXPECT_FALSE(::IsWindowVisible(wizard));
    EXPECT_EQ(GetActiveChildFrame(), report);

    wizard = TypeOnReport(pinyin[0]);
    ASSERT_NE(wizard, HWND(NULL));
    TypeRest(wizard, pinyin.substr(1));
    const HWND list = ::GetDlgItem(wizard, kKeyboardListId);
    const std::vector<std::string> rows = Rows(list);
    ASSERT_FALSE(rows.empty());
    bool listed = false;
    for (const std::string& row : rows)
        listed = listed || row.substr(0, 6) == share.key.GetCode().GetString();
    EXPECT_TRUE(listed) << "the security is among the rows";
    const auto* record = reinterpret_cast<const KeyboardItemData*>(::SendMessageA(list, LB_GETITEMDATA, 0, 0));
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->kind, kKeyboardRowSecurity) << rows[0];
    const auto* first = static_cast<const StockEntry*>(record->pointer);
    ASSERT_NE(first, nullptr);
    const StockKey chosen = first->key;
    CZqChildFrame* chart = Choose(wizard);
    ASSERT_NE(chart, nullptr);
    ASSERT_NE(chart->GetActiveCutPage(), nullptr);
    ASSERT_NE(chart->GetActiveCutPage()->GetLastShownStock(), nullptr);
    EXPECT_TRUE(*chart->GetActiveCutPage()->GetLastShownStock() == chosen);
}

namespace {

// The detail page that came forward for a function key on a chart page, with its rows.
CViewDetail* DetailPageOf(CZqChildFrame* detail)
{
    if (detail == nullptr || detail->m_nPageType != 26023)
        return nullptr;
    return dynamic_cast<CViewDetail*>(detail->GetActiveView());
}

bool HasRows(CViewDetail* view)
{
    CGridTableDetailBase* table = view != nullptr ? view->GetDetailTable() : nullptr;
    return table != nullptr && PumpUntil([&] { return table->GetRowCount() > table->GetFixedRowCount(); });
}

}  // namespace

// The page keys on the demo market: the typed code's Enter on the report opens its minute page;
// F1 there shows its trades in the detail page and Escape comes back; F5 switches to the day
// K-line of the same security, whose F1 is the daily detail.
TEST_F(KeyboardRoad, TypedCodeThenF1F5AndEscapeWalkTheChartAndDetailPages)
{
    // The program's own request road, whatever an earlier test left: the local store answers.
    ConnectRequestRoad();
    const DemoSecurity& share = LaterShare();
    const std::string code = share.key.GetCode().GetString();
    const HWND wizard = TypeOnReport(code[0]);
    ASSERT_NE(wizard, HWND(NULL));
    TypeRest(wizard, code.substr(1));
    CZqChildFrame* chart = Choose(wizard);
    ASSERT_NE(chart, nullptr) << "Enter on the wizard opens a chart page";
    CViewCutPage* page = chart->GetActiveCutPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetOpenRequest()->openType, 96) << "the minute page";
    EXPECT_TRUE(page->GetOpenRequest()->stock == share.key);

    page->SendMessage(WM_KEYDOWN, VK_F1, 1);
    Pump();
    CZqChildFrame* detail = GetActiveChildFrame();
    CViewDetail* view = DetailPageOf(detail);
    ASSERT_NE(view, nullptr) << "F1 brings the detail page forward";
    EXPECT_EQ(view->GetShownOpenType(), 97) << "the trade details";
    ASSERT_NE(view->GetLastShownStock(), nullptr);
    EXPECT_TRUE(*view->GetLastShownStock() == share.key);
    EXPECT_TRUE(HasRows(view)) << "the trades' rows";
    view->SendMessage(WM_KEYDOWN, VK_ESCAPE, 1);
    Pump();
    EXPECT_EQ(GetActiveChildFrame(), chart) << "Escape goes back to the chart";

    page->SendMessage(WM_KEYDOWN, VK_F5, 1);
    Pump();
    CZqChildFrame* kline = GetActiveChildFrame();
    ASSERT_NE(kline, nullptr);
    page = kline->GetActiveCutPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetOpenRequest()->openType, 105) << "F5: the K-line";
    EXPECT_EQ(page->GetOpenRequest()->subType & 0xFFu, 6u) << "of day bars";
    EXPECT_TRUE(page->GetOpenRequest()->stock == share.key) << "of the same whole key";
    auto* pane = dynamic_cast<CCutTechAnalysis*>(page->GetActivePane());
    ASSERT_NE(pane, nullptr) << "the K-line pane";
    EXPECT_TRUE(PumpUntil([&] { return pane->mainDataSet != nullptr && pane->mainDataSet->barCount > 10; }))
        << "the local store's day bars";

    page->SendMessage(WM_KEYDOWN, VK_F1, 1);
    Pump();
    view = DetailPageOf(GetActiveChildFrame());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetShownOpenType(), 101) << "the K-line's F1 is the daily detail";
    EXPECT_TRUE(*view->GetLastShownStock() == share.key);
    view->SendMessage(WM_KEYDOWN, VK_ESCAPE, 1);
    Pump();
    EXPECT_EQ(GetActiveChildFrame(), kline);

    // Escape on the K-line brings the minute page back with its price line; again once the
    // command page is stored.
    for (int round = 0; round < 2; ++round) {
        if (round == 1) {
            chart->GetActiveCutPage()->SendMessage(WM_KEYDOWN, VK_F5, 1);
            Pump();
            kline = GetActiveChildFrame();
            ASSERT_NE(kline, chart);
            page = kline->GetActiveCutPage();
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(page->GetOpenRequest()->openType, 105);
        }
        page->SendMessage(WM_KEYDOWN, VK_ESCAPE, 1);
        Pump();
        ASSERT_EQ(GetActiveChildFrame(), chart) << "round " << round;
        CViewCutPage* minute = chart->GetActiveCutPage();
        ASSERT_NE(minute, nullptr);
        EXPECT_EQ(minute->GetOpenRequest()->openType, 96);
        auto* trend = dynamic_cast<CCutStockTrend*>(minute->GetActivePane());
        ASSERT_NE(trend, nullptr);
        auto* price = dynamic_cast<CDrawTStockTrend*>(trend->GetMainFigure());
        ASSERT_NE(price, nullptr);
        EXPECT_TRUE(PumpUntil([&] { return price->hasData != 0 && price->barCount > 0; }))
            << "round " << round << ": the price line's minutes";
    }
}

// As the program starts (Level-2 pages for Shanghai and Shenzhen): a row's chart page opened
// by Enter and left by Escape, then the typed code's page, F1 and Escape, F5 and Escape: the
// minute page comes back with its price line.
TEST_F(KeyboardRoad, RowsChartThenTypedCodeF1F5AndEscapeKeepThePriceLine)
{
    ConnectRequestRoad();
    GetPublicData()->m_displayFlags[0] = flags;
    CZqChildFrame* report = GetActiveChildFrame();
    ASSERT_NE(report, nullptr);
    auto* reportPage = dynamic_cast<CViewReport*>(report->GetActiveCutPage());
    ASSERT_NE(reportPage, nullptr);
    CGridTableReport* grid = reportPage->GetReportTable();
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return grid->GetRowStockCount() >= 6; }));
    grid->SetFocus();
    grid->SetFocusCell(grid->GetFixedRowCount(), grid->GetFocusCell().col < 0 ? 0 : grid->GetFocusCell().col);
    grid->SendMessage(WM_KEYDOWN, VK_DOWN, 1);
    grid->SendMessage(WM_KEYDOWN, VK_RETURN, 1);
    Pump();
    CZqChildFrame* rowChart = GetActiveChildFrame();
    ASSERT_NE(rowChart, report);
    ASSERT_NE(rowChart->GetActiveCutPage(), nullptr);
    rowChart->GetActiveCutPage()->SendMessage(WM_KEYDOWN, VK_ESCAPE, 1);
    Pump();
    ASSERT_EQ(GetActiveChildFrame(), report);

    const DemoSecurity& share = FirstShare();
    const std::string code = share.key.GetCode().GetString();
    // Part of the code typed and the wizard left with Esc first.
    HWND wizard = TypeOnReport(code[0]);
    ASSERT_NE(wizard, HWND(NULL));
    TypeRest(wizard, code.substr(1, 3));
    ::SendMessageA(::GetDlgItem(wizard, kKeyboardEditId), WM_KEYDOWN, VK_ESCAPE, 1);
    Pump();
    wizard = TypeOnReport(code[0]);
    ASSERT_NE(wizard, HWND(NULL));
    TypeRest(wizard, code.substr(1));
    CZqChildFrame* chart = Choose(wizard);
    ASSERT_NE(chart, nullptr);
    CViewCutPage* page = chart->GetActiveCutPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->GetOpenRequest()->stock == share.key);
    const auto priceOf = [](CViewCutPage* shown) -> CDrawTStockTrend* {
        auto* trend = shown != nullptr ? dynamic_cast<CCutStockTrend*>(shown->GetActivePane()) : nullptr;
        return trend != nullptr ? trend->trendFigure : nullptr;
    };
    CDrawTStockTrend* price = priceOf(page);
    ASSERT_NE(price, nullptr);
    EXPECT_TRUE(PumpUntil([&] { return price->hasData != 0 && price->pointCount > 10; })) << "before F1";

    page->SendMessage(WM_KEYDOWN, VK_F1, 1);
    Pump();
    CViewDetail* view = DetailPageOf(GetActiveChildFrame());
    ASSERT_NE(view, nullptr);
    view->SendMessage(WM_KEYDOWN, VK_ESCAPE, 1);
    Pump();
    ASSERT_EQ(GetActiveChildFrame(), chart);
    page = chart->GetActiveCutPage();
    page->SendMessage(WM_KEYDOWN, VK_F5, 1);
    Pump();
    CZqChildFrame* kline = GetActiveChildFrame();
    ASSERT_NE(kline, chart);
    ASSERT_NE(kline->GetActiveCutPage(), nullptr);
    EXPECT_EQ(kline->GetActiveCutPage()->GetOpenRequest()->openType, 105);
    kline->GetActiveCutPage()->SendMessage(WM_KEYDOWN, VK_ESCAPE, 1);
    Pump();
    ASSERT_EQ(GetActiveChildFrame(), chart);
    page = chart->GetActiveCutPage();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->GetOpenRequest()->stock == share.key);
    auto* pane = dynamic_cast<CCutStockTrend*>(page->GetActivePane());
    ASSERT_NE(pane, nullptr);
    price = pane->trendFigure;
    ASSERT_NE(price, nullptr);
    // What the figure's drawing needs: data, rows, slots, its painter, and not hidden; still so
    // once the late answers and timers had their turn and the page painted.
    const auto drawable = [&] {
        return price->hasData != 0 && price->pointCount > 10 && price->barCount > 0 && price->rowCount > 0 &&
               price->GetPainter() != nullptr && ((price->GetStyle() & 0x4000) == 0 || (price->GetStyle() & 0x800000) == 0);
    };
    const bool came = PumpUntil(drawable);
    const DWORD start = ::GetTickCount();
    while (::GetTickCount() - start < 3000) {
        Pump();
        ::Sleep(20);
    }
    page->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump();
    EXPECT_TRUE(came && drawable()) << "came " << came << "; the price line's minutes: " << price->pointCount << " points, " << price->barCount << " bars, data "
        << price->hasData << ", rows " << price->rowCount << ", painter " << price->GetPainter() << ", style 0x"
        << std::hex << price->GetStyle() << std::dec << ", bounds " << price->bounds.Width() << "x"
        << price->bounds.Height() << "; pane shows " << pane->shownKey.GetCode().GetString() << " (" << pane->hasShown
        << "), its points " << pane->pointCount << "; page type " << chart->m_nPageType;

    // The page laid out again and again at the heights a frame passes through while another
    // comes forward: at its own height the price figure has its rows back, none lost.
    const CRect full = price->bounds;
    const int rows = price->rowCount;
    for (int round = 0; round < 4; ++round)
        for (const int height : {230, 217, 337, 361, 346, 215, 231}) {
            const CRect low(full.left, full.top, full.right, full.top + height);
            price->SetBounds(&low, page);
        }
    price->SetBounds(&full, page);
    EXPECT_GT(rows, 10);
    EXPECT_GE(price->rowCount, rows) << "row height " << price->rowHeight;
}

// Two figures 61 to 70 and Enter on the report: the report shows that market (63 Shenzhen A
// shares, 61 Shanghai A shares) in the same page.
TEST_F(KeyboardRoad, TwoFiguresSwitchTheReportsMarket)
{
    CZqChildFrame* report = GetActiveChildFrame();
    ASSERT_NE(report, nullptr);
    auto* page = dynamic_cast<CViewReport*>(report->GetActiveCutPage());
    ASSERT_NE(page, nullptr);
    struct Case {
        const char* typed;
        uint16_t market;
        const char* name;
    };
    for (const Case c : {Case{"63", 0x1201, "深Ａ涨幅"}, Case{"61", 0x1101, "上Ａ涨幅"}}) {
        const HWND wizard = TypeOnReport(c.typed[0]);
        ASSERT_NE(wizard, HWND(NULL));
        TypeRest(wizard, c.typed + 1);
        const std::vector<std::string> rows = Rows(::GetDlgItem(wizard, kKeyboardListId));
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows[0], std::string("    ") + c.typed + " " + c.name) << "the command row comes first";
        ::SendMessageA(::GetDlgItem(wizard, kKeyboardEditId), WM_KEYDOWN, VK_RETURN, 1);
        Pump();
        EXPECT_EQ(GetActiveChildFrame(), report) << c.typed;
        CGridTableReport* grid = page->GetReportTable();
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->GetReportRequest().key.type, c.market) << c.typed;
        ASSERT_TRUE(PumpUntil([&] { return grid->GetRowStockCount() > 0; })) << c.typed;
        const StockEntry* first = grid->GetRowStock(grid->GetFixedRowCount());
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->key.type & 0xFF00, c.market & 0xFF00) << c.typed << ": a row of that exchange";
    }
}

// "MACD" typed on a K-line page lists the formula row; its Enter goes through the frame (4098)
// to the page, whose K-line pane then draws MACD.
TEST_F(KeyboardRoad, AFormulaTypedOnTheKLinePageIsAddedToTheChart)
{
    ConnectRequestRoad();
    const DemoSecurity& share = LaterShare();
    const std::string code = share.key.GetCode().GetString();
    HWND wizard = TypeOnReport(code[0]);
    ASSERT_NE(wizard, HWND(NULL));
    TypeRest(wizard, code.substr(1));
    CZqChildFrame* chart = Choose(wizard);
    ASSERT_NE(chart, nullptr);
    chart->GetActiveCutPage()->SendMessage(WM_KEYDOWN, VK_F5, 1);
    Pump();
    CZqChildFrame* kline = GetActiveChildFrame();
    ASSERT_NE(kline, nullptr);
    CViewCutPage* page = kline->GetActiveCutPage();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->GetOpenRequest()->openType, 105);
    auto* pane = dynamic_cast<CCutTechAnalysis*>(page->GetActivePane());
    ASSERT_NE(pane, nullptr);
    CStringArray names;
    names.Add("");
    names.Add("VOL");
    pane->OnDropData(4096, reinterpret_cast<LPARAM>(&names));
    Pump();
    ASSERT_EQ(demo_road::FigureOf(pane, "MACD"), nullptr) << "the lower figure is VOL alone";

    wizard = TypeOn(page, page, kline, 'M');
    ASSERT_NE(wizard, HWND(NULL));
    TypeRest(wizard, "ACD");
    const HWND list = ::GetDlgItem(wizard, kKeyboardListId);
    // The rows of "MA" hold MACD too: the rows of the whole text have no MA row.
    const auto whole = [&] {
        for (const std::string& text : Rows(list))
            if (text.find("MACD") != text.find_first_not_of(' '))
                return false;
        return !Rows(list).empty();
    };
    ASSERT_TRUE(PumpUntil(whole)) << "only formulas beginning with MACD are listed";
    const std::vector<std::string> rows = Rows(list);
    int row = -1;
    for (size_t i = 0; i < rows.size() && row < 0; ++i)
        if (rows[i].substr(0, 7) == "  MACD ")
            row = static_cast<int>(i);
    ASSERT_GE(row, 0) << "the formula row is listed";
    const auto* record = reinterpret_cast<const KeyboardItemData*>(::SendMessageA(list, LB_GETITEMDATA, row, 0));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->kind, kKeyboardRowFormula);
    ::SendMessageA(list, LB_SETCURSEL, row, 0);
    ::SendMessageA(::GetDlgItem(wizard, kKeyboardEditId), WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_TRUE(PumpUntil([&] { return demo_road::FigureOf(pane, "MACD") != nullptr; })) << "the chart draws MACD";
    EXPECT_FALSE(::IsWindowVisible(wizard));
    EXPECT_EQ(GetActiveChildFrame(), kline) << "no other page came forward";
}

namespace {

// Read from the closer's thread, as a user's keys would find it.
HWND FocusOfThread(DWORD thread)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    return ::GetGUIThreadInfo(thread, &info) ? info.hwndFocus : NULL;
}

HWND ActiveOfThread(DWORD thread)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    return ::GetGUIThreadInfo(thread, &info) ? info.hwndActive : NULL;
}

HWND WizardOfThread(DWORD thread)
{
    HWND found = NULL;
    ::EnumThreadWindows(
        thread,
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            char name[64] = {};
            ::GetClassNameA(hWnd, name, sizeof name);
            if (std::string(name) != kKeyboardWizardClass)
                return TRUE;
            *reinterpret_cast<HWND*>(lParam) = hWnd;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

template <class Done>
bool WaitFor(Done done)
{
    const DWORD start = ::GetTickCount();
    while (!done()) {
        if (::GetTickCount() - start > demo_road::kWait)
            return false;
        ::Sleep(10);
    }
    return true;
}

HWND ThreadWindowTitled(DWORD thread, const std::string& caption)
{
    struct Search {
        const std::string* caption;
        HWND found;
    } search{&caption, NULL};
    ::EnumThreadWindows(
        thread,
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lParam);
            if (!::IsWindowVisible(hWnd) || ModalCloser::TextOf(hWnd) != *s->caption)
                return TRUE;
            s->found = hWnd;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::string SelectedRowText(HWND list)
{
    const int row = static_cast<int>(::SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    char text[256] = {};
    LVITEMA item = {};
    item.iSubItem = 0;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    if (row >= 0)
        ::SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return text;
}

}  // namespace

// 添加到板块... over a page: each code typed over the dialog opens the keyboard wizard, its
// Enter adds the security to the block, and the keys after it reach the dialog again, so
// that codes in a row all join the block and no page opens behind the dialog: into the
// offered 自选板块, and into a block made first through 新建板块 (clicked, named and
// confirmed as a user does, which leaves the focus where the name dialog leaves it).
TEST_F(KeyboardRoad, TwoCodesTypedOverTheAddToBlockDialogBothJoinTheBlock)
{
    CZqChildFrame* report = GetActiveChildFrame();
    ASSERT_NE(report, nullptr);
    const DWORD thread = ::GetCurrentThreadId();
    // The first Shenzhen share bears the first Shanghai share's name: rows matched by name
    // would take one for the other.
    const StockKey shenzhen = [&] {
        for (const DemoSecurity& security : market.Securities())
            if (security.kind == DemoKind::Share && (security.key.type & 0xFF00) == 0x1200)
                return security.key;
        return LaterShare().key;
    }();
    struct Case {
        const char* newBlock;  // null: the offered 自选板块
        std::vector<StockKey> keys;
    };
    for (const Case& c : {Case{nullptr, {FirstShare().key, LaterShare().key}},
                          Case{"我的板块", {FirstShare().key, LaterShare().key, shenzhen}}}) {
        const std::string block = c.newBlock != nullptr ? c.newBlock : "自选板块";
        SCOPED_TRACE(block);
        std::vector<std::string> codes;
        for (const StockKey& key : c.keys)
            codes.emplace_back(key.GetCode().GetString());
        std::vector<std::string> focusAfter;
        std::vector<int> added(codes.size(), -1);
        bool made = c.newBlock == nullptr;
        ModalCloser closer("添加到板块...", [&](HWND dialog) {
            const HWND stocks = ::GetDlgItem(dialog, kAddToBlockStocks);
            const HWND wizard = WizardOfThread(thread);
            const auto inDialog = [&] {
                const HWND focus = FocusOfThread(thread);
                return focus != NULL && (focus == dialog || ::IsChild(dialog, focus));
            };
            if (c.newBlock != nullptr) {
                ::PostMessageA(::GetDlgItem(dialog, kAddToBlockNew), BM_CLICK, 0, 0);
                HWND prompt = NULL;
                if (WaitFor([&] { return (prompt = ThreadWindowTitled(thread, "新建板块")) != NULL; })) {
                    ::SendMessageA(::GetDlgItem(prompt, kNewNameEdit), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(c.newBlock));
                    ::PostMessageA(::GetDlgItem(prompt, IDOK), BM_CLICK, 0, 0);
                    made = WaitFor([&] {
                        return !::IsWindow(prompt) &&
                               SelectedRowText(::GetDlgItem(dialog, kAddToBlockBlocks)) == c.newBlock;
                    });
                }
            }
            HWND lastInDialog = ::GetDlgItem(dialog, kAddToBlockStocks);
            for (size_t i = 0; i < codes.size() && wizard != NULL && made; ++i) {
                HWND typeInto = NULL;
                if (WaitFor(inDialog)) {
                    typeInto = lastInDialog = FocusOfThread(thread);
                } else if (ActiveOfThread(thread) != NULL) {
                    focusAfter.push_back(ModalCloser::ClassOf(FocusOfThread(thread)));
                    typeInto = FocusOfThread(thread);
                } else {
                    // No window of this program is active: another program on the shared display
                    // took the activation, as a user's click elsewhere would. The user comes back
                    // to the dialog, and types where its focus then is.
                    ::SetForegroundWindow(dialog);
                    typeInto = WaitFor(inDialog) ? FocusOfThread(thread) : lastInDialog;
                }
                // As typed: the first character where the focus is, the rest into the wizard.
                ::PostMessageA(typeInto, WM_CHAR, static_cast<WPARAM>(codes[i][0]), 1);
                const HWND edit = ::GetDlgItem(wizard, kKeyboardEditId);
                if (!WaitFor([&] { return ::IsWindowVisible(wizard) && FocusOfThread(thread) == edit; }))
                    break;
                for (size_t k = 1; k < codes[i].size(); ++k)
                    ::PostMessageA(edit, WM_CHAR, static_cast<WPARAM>(codes[i][k]), 1);
                const HWND list = ::GetDlgItem(wizard, kKeyboardListId);
                if (!WaitFor([&] {
                        char row[256] = {};
                        return ::SendMessageA(list, LB_GETCOUNT, 0, 0) > 0 &&
                               ::SendMessageA(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(row)) > 0 &&
                               std::string(row).compare(0, 6, codes[i]) == 0;
                    }))
                    break;
                ::PostMessageA(edit, WM_KEYDOWN, VK_RETURN, 1);
                ::PostMessageA(edit, WM_KEYUP, VK_RETURN, 0xC0000001);
                WaitFor([&] { return ::SendMessageA(stocks, LVM_GETITEMCOUNT, 0, 0) > static_cast<LRESULT>(i); });
                added[i] = static_cast<int>(::SendMessageA(stocks, LVM_GETITEMCOUNT, 0, 0));
            }
            ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        }, ModalCloser::Command(IDCANCEL));  // the codes are typed once
        report->SendMessage(WM_COMMAND, 30208);
        EXPECT_TRUE(closer.Acted());
        EXPECT_TRUE(made) << "新建板块 made the block and selected it";
        EXPECT_TRUE(focusAfter.empty()) << "the focus after a choice went to " << focusAfter.front();
        for (size_t i = 0; i < codes.size(); ++i)
            EXPECT_EQ(added[i], static_cast<int>(i + 1)) << codes[i] << " joins the block";
        EXPECT_EQ(GetActiveChildFrame(), report) << "no page came forward behind the dialog";
        std::vector<StockKey> members;
        ASSERT_TRUE(ReadBlockMembers(GetBlockFilePath(block.c_str()), members));
        EXPECT_EQ(members, c.keys);
    }
}
