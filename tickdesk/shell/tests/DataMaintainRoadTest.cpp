// The K-line data maintenance window on the started program's day chart: 修改数据 of the page
// opens it on the cursor bar, it follows the cursor, its edits go to the pane, its bar files
// and its upload carry the store's dates; the page's close closes it.
#include "tools/quoteserver/tests/demo/DemoWindowMarket.h"  // first: it brings the sockets header
#include <gtest/gtest.h>
#include "PageTestApp.h"
#include "RoadPump.h"
#include "OutsideSenderRun.h"
#include "ModalCloser.h"
#include <windows.h>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "chartlib/objects/ChartDates.h"
#include "chartlib/objects/DrawTechKLine.h"
#include "chartlib/panes/CutStockTrend.h"
#include "chartlib/panes/CutTechAnalysis.h"
#include "chartlib/panes/DataEditWindowSlot.h"
#include "chartlib/panes/KLineDataSet.h"
#include "chartlib/settings/PublicData.h"
#include "datastore/IntradayStore.h"
#include "datastore/LocalDataFolders.h"
#include "shared/market/MarketFile.h"
#include "shared/market/MarketTables.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/StockEntry.h"
#include "shared/market/StockUnits.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/globals/ProgramClosing.h"
#include "tickdesk/pages/PageTemplates.h"
#include "tickdesk/pageviews/DataEditWindow.h"
#include "tickdesk/pageviews/ViewCutPage.h"
#include "tickdesk/pageviews/ViewReport.h"
#include "tickdesk/reports/GridTableReport.h"
#include "tickdesk/settings/DataMaintainServices.h"
#include "formula/engine/DragStockInfo.h"
#include "platform/classlib/InProcessMessage.h"
#include "tickdesk/settings/DlgDataMaintain.h"
#include "tickdesk/settings/DlgExRightEdit.h"
#include "tickdesk/settings/DlgExRightManager.h"
#include "tickdesk/pageviews/ExRightRecordsInUse.h"
#include "shared/market/ExRightFile.h"
#include "shared/market/ExRights.h"
#include <commctrl.h>
#include "tools/demodata/DemoMarket.h"
#include "tickdesk/tools/FutureDlg.h"
#include "tickdesk/tools/tests/ModalDriver.h"

namespace {

using demo_road::Pump;
using demo_road::PumpUntil;

// Builds a valid bar around its close, in price units: a close of 10000 gives open 9990, high
// 10020 and low 9980. Volume and amount are the same for each bar, so tests tell bars apart by
// date and price.
BarRecord DayBar(int32_t date, int32_t close)
{
    BarRecord bar{};
    bar.date = date;
    bar.open = close - 10;
    bar.high = close + 20;
    bar.low = close - 20;
    bar.close = close;
    bar.volume = 1000;
    bar.amount = 500;
    return bar;
}

// Reads the text the control shows now. A missing control gives an empty string, and text beyond
// 63 characters is cut.
std::string EditText(CWnd* dialog, UINT id)
{
    char text[64] = "";
    ::GetDlgItemTextA(dialog->GetSafeHwnd(), static_cast<int>(id), text, sizeof text);
    return text;
}

// What the window asked of the desktop.
struct Desktop {
    std::vector<std::string> messages;
    std::vector<std::string> titles;
    // The answer given to each question until a test changes it. Uploading asks for Yes or No,
    // while deleting a record asks for OK or Cancel, so the delete tests set their own value.
    int answer = IDYES;
    std::string chosen;  // empty: the proposed folder and name
    FileChoice lastChoice;
    bool connected = true;
    // Copies of the packets given to the server service, in order. A refused upload shows as an
    // unchanged count.
    std::vector<std::vector<uint8_t>> sent;
};
// The service functions capture nothing and find the test's record through this pointer. It must
// be set before a service can run and stay set until the earlier services are back.
Desktop* g_desktop = nullptr;

// Starts the whole program on a freshly written demo market and replaces the services that would
// ask the user or reach a server. Tests call OpenDayChart first, since page, pane and stock are
// null before it, and then OpenWindow.
class DataMaintainRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = MakeProgramFolder("datamaintain");
        // The folder is set and filled before the program starts, because the start and the stock
        // tables read from it.
        SetModuleFolder(folder.c_str());
        ASSERT_GT(DemoMarket(DemoWindowMarketOptions()).Write(folder), 0);
        SetProgramClosing(false);
        app = new CTickdeskApp;
        app->SetCurrentHandles(AfxGetModuleInstance());
        ASSERT_TRUE(app->InitInstance());
        // The tables are read before the indexes are built over them, and both must be there
        // before a report can list stocks.
        ReadStockFiles("");
        BuildAllMarketIndexes();
        // The display flags belong to the whole program, so the old value is kept for TearDown
        // before one bit is cleared.
        flags = GetPublicData()->m_displayFlags[0];
        GetPublicData()->m_displayFlags[0] &= ~0x2u;
        g_desktop = &desktop;
        DataMaintainServices services;
        services.messageBox = [](CWnd*, LPCSTR text, LPCSTR title, UINT) {
            g_desktop->messages.push_back(text);
            g_desktop->titles.push_back(title);
            return g_desktop->answer;
        };
        services.chooseFile = [](CWnd*, FileChoice& choice) {
            g_desktop->lastChoice = choice;
            // With no path chosen, the proposed folder and name are joined, as if the user had
            // accepted the dialog unchanged. Otherwise the test's full path takes their place.
            choice.name = g_desktop->chosen.empty() ? choice.folder + choice.name : CString(g_desktop->chosen.c_str());
            return true;
        };
        services.uploadServer = [](CString& host, int& port) {
            host = "127.0.0.1";
            port = 7709;
            // The address is filled in even when the answer is false, so a test of the lost
            // connection only has to switch this flag.
            return g_desktop->connected;
        };
        services.sendToServer = [](const void* packet, int length) {
            const auto* bytes = static_cast<const uint8_t*>(packet);
            // The packet is copied because the pointer is only lent for the call, while the test
            // looks at the bytes later.
            g_desktop->sent.emplace_back(bytes, bytes + length);
            return true;
        };
        previous = SetDataMaintainServices(std::move(services));
    }
    void TearDown() override
    {
        SetDataMaintainServices(previous);
        g_desktop = nullptr;
        // SetUp may have stopped before it made the program, and then there is nothing to close or
        // free.
        if (app == nullptr)
            return;
        GetPublicData()->m_displayFlags[0] = flags;
        if (OptionItem* option = GetPublicData()->FindOptionByKey(26211))
            option->value = "0";
        // The main window closes first and the markets are freed last, since pages and windows
        // work with pointers to stock entries. Freeing the markets earlier would leave those
        // pointers dangling while the windows close.
        if (app->m_pMainWnd != nullptr)
            app->m_pMainWnd->SendMessage(WM_CLOSE);
        app->ExitInstance();
        ClearPageTemplates();
        delete app;
        FreeAllMarkets();
        SetModuleFolder("");
        SetProgramClosing(false);
    }

    // The report's third row, Enter, then 技术分析: the day chart with the store's bars.
    void OpenDayChart()
    {
        // Walks the way a user takes, from report row to stock page to day chart. It returns
        // nothing because the fatal checks need a void function, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop when it fails.
        CZqChildFrame* report = GetActiveChildFrame();
        ASSERT_NE(report, nullptr);
        auto* reportPage = dynamic_cast<CViewReport*>(report->GetActiveCutPage());
        ASSERT_NE(reportPage, nullptr);
        CGridTableReport* grid = reportPage->GetReportTable();
        ASSERT_NE(grid, nullptr);
        // The rows arrive through messages, so the keys are sent only once enough stocks are
        // listed. On an empty grid the two key presses would select nothing.
        ASSERT_TRUE(PumpUntil([&] { return grid->GetRowStockCount() >= 6; }));
        grid->SetFocus();
        // The first row after the fixed ones gets the focus, so two steps down reach the third
        // stock. A focus column below 0 means none is set, and column 0 is used then.
        grid->SetFocusCell(grid->GetFixedRowCount(), grid->GetFocusCell().col < 0 ? 0 : grid->GetFocusCell().col);
        grid->SendMessage(WM_KEYDOWN, VK_DOWN, 1);
        grid->SendMessage(WM_KEYDOWN, VK_DOWN, 1);
        stock = grid->GetSelectedStock();
        ASSERT_NE(stock, nullptr);
        grid->SendMessage(WM_KEYDOWN, VK_RETURN, 1);
        Pump();
        chart = GetActiveChildFrame();
        ASSERT_NE(chart, nullptr);
        page = chart->GetActiveCutPage();
        ASSERT_NE(page, nullptr);
        page->SendMessage(WM_COMMAND, 30222, 0);
        Pump();
        // The frame and page are fetched again because the command may have changed which page is
        // active. The old pointers are not relied on after it.
        chart = GetActiveChildFrame();
        page = chart->GetActiveCutPage();
        pane = dynamic_cast<CCutTechAnalysis*>(page->GetActivePane());
        ASSERT_NE(pane, nullptr);
        ASSERT_TRUE(PumpUntil([&] { return pane->mainDataSet != nullptr && pane->mainDataSet->barCount > 10; }));
        page->SetFocus();
        // One step left puts the cursor on a bar. The maintenance window opens on the cursor bar,
        // so cursorBar must not be negative from here on.
        page->SendMessage(WM_KEYDOWN, VK_LEFT, 1);
        Pump();
        ASSERT_GE(pane->cursorBar, 0);
    }
    // 修改数据 of the page: the window, on the cursor bar.
    CDlgDataMaintain* OpenWindow()
    {
        // Sends the page the command of the menu item. The result is the window registered at that
        // moment, whether just made or already open, and null when there is none or it is of
        // another type.
        page->SendMessage(WM_COMMAND, 28729, 0);
        Pump();
        return dynamic_cast<CDlgDataMaintain*>(DataEditWindowPointer());
    }
    void GiveBars(const std::vector<BarRecord>& bars)
    {
        // Goes through the pane's usual preparation: the bars become the stored ones, and the
        // shown ones are made from them with adjustment and joining as the settings ask. The
        // upload test uses SetRawBars where it wants to place stored bars directly.
        pane->mainDataSet->ReplaceBars(bars.data(), static_cast<int>(bars.size()));
    }
    std::vector<BarRecord> FiveDays() const
    {
        // Closes rise by 100 per day, so a bar in the wrong place shows by its price as well as
        // its date. The first of them is 10.000 at a price unit of 1000.
        return {DayBar(20240301, 10000), DayBar(20240302, 10100), DayBar(20240303, 10200), DayBar(20240304, 10300),
                DayBar(20240305, 10400)};
    }
    std::vector<int32_t> Dates() const
    {
        std::vector<int32_t> dates;
        // Runs over the shown bars and not the stored ones, and stops at barCount, which is the
        // number in use.
        for (int i = 0; i < pane->mainDataSet->barCount; ++i)
            dates.push_back(pane->mainDataSet->bars[static_cast<size_t>(i)].date);
        return dates;
    }
    std::string ModifiedFolder() const { return folder + "修改数据\\"; }

    std::string folder;
    CTickdeskApp* app = nullptr;
    uint32_t flags = 0;
    const StockEntry* stock = nullptr;
    CZqChildFrame* chart = nullptr;
    CViewCutPage* page = nullptr;
    CCutTechAnalysis* pane = nullptr;
    Desktop desktop;
    // The services from before this test. Only SetUp writes it and only TearDown reads it.
    DataMaintainServices previous;
};

}  // namespace

TEST(DataMaintainLabels, DateInWordsByPeriod)
{
    // A minute bar keeps day and time packed into its 32-bit date field, while a day bar keeps
    // plain digits such as 20240305. The period tells which reading applies, and a period outside
    // the handled ones gives an empty label.
    const uint32_t minuteKey = EncodeChartDate(1, ChartDate{2024, 3, 5, 10, 31, false});
    const struct {
        int32_t date;
        int period;
        const char* text;
    } cases[] = {
        {20240305, 6, "2024年03月05日"},
        {static_cast<int32_t>(minuteKey), 1, "2024年03月05日-10:31"},
        {static_cast<int32_t>(minuteKey), 2, "2024年03月05日-10:31"},
        {20240305, 7, ""},
        {20240305, 3, ""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(FormatBarDateLabel(c.date, c.period), c.text) << c.date << " period " << c.period;
}

TEST(DataMaintainPacket, HeadAndPaddingOfTheRequest)
{
    const uint8_t data[13] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    // The head takes 20 bytes and the data 13, together 33, and the next multiple of 8 is 40. The
    // length field keeps 13, so the receiver can tell the data from the seven zero bytes behind
    // it.
    const std::vector<uint8_t> packet = BuildDataMaintenancePacket(0x0C01, data, sizeof data, 4);
    ASSERT_EQ(packet.size(), 40u) << "head and data rounded up to 8";
    EXPECT_EQ(ValueAt<uint16_t>(packet.data(), 0), 0x0C01);
    EXPECT_EQ(packet[2], 0) << "sequence 0";
    EXPECT_EQ(ValueAt<uint32_t>(packet.data(), 4), 13u) << "the unpadded length";
    EXPECT_EQ(ValueAt<uint16_t>(packet.data(), 16), 0xFFFF);
    EXPECT_EQ(ValueAt<uint16_t>(packet.data(), 18), 4);
    EXPECT_EQ(std::memcmp(packet.data() + 20, data, sizeof data), 0);
    for (size_t i = 20 + sizeof data; i < packet.size(); ++i)
        EXPECT_EQ(packet[i], 0) << "padding byte " << i;
    EXPECT_TRUE(BuildDataMaintenancePacket(0x0C01, data, 0, 4).empty()) << "nothing for no data";
}

// 修改数据 on the chart's menu opens the window on the cursor bar; the cursor moves it; a second
// command does not make another; an outside process's made-up pane changes nothing; the
// page's close closes it.
TEST_F(DataMaintainRoad, TheMenuItemOpensTheWindowThatFollowsTheCursor)
{
    // Checks the menu resource itself: the item must carry the command number that OpenWindow
    // sends, or a user's click would not do what the test does.
    HMENU menu = ::LoadMenuA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(24401));
    ASSERT_NE(menu, nullptr);
    char item[32] = "";
    EXPECT_GT(::GetMenuStringA(menu, 28729, item, sizeof item, MF_BYCOMMAND), 0);
    EXPECT_STREQ(item, "修改数据");
    ::DestroyMenu(menu);

    ASSERT_NO_FATAL_FAILURE(OpenDayChart());
    CDlgDataMaintain* dialog = OpenWindow();
    ASSERT_NE(dialog, nullptr) << "the window the page made";
    // The window is registered both as a handle and as an object, and the two must name the same
    // one.
    EXPECT_EQ(GetDataEditWindow(), dialog->GetSafeHwnd());
    EXPECT_TRUE(::IsWindowVisible(dialog->GetSafeHwnd()));
    EXPECT_EQ(dialog->GetPane(), pane);
    ASSERT_EQ(dialog->GetShownIndex(), pane->cursorBar);
    const BarRecord shown = pane->mainDataSet->bars[static_cast<size_t>(pane->cursorBar)];
    EXPECT_EQ(EditText(dialog, kDataMaintainDate), std::to_string(shown.date));
    EXPECT_EQ(EditText(dialog, kDataMaintainVolume), std::to_string(shown.volume));

    page->SetFocus();
    page->SendMessage(WM_KEYDOWN, VK_LEFT, 1);
    Pump();
    // Nothing told the window directly. The pane's cursor moved, and the window followed it to the
    // new bar.
    ASSERT_EQ(dialog->GetShownIndex(), pane->cursorBar) << "the cursor's new bar";
    const BarRecord next = pane->mainDataSet->bars[static_cast<size_t>(pane->cursorBar)];
    EXPECT_EQ(EditText(dialog, kDataMaintainDate), std::to_string(next.date));

    EXPECT_EQ(OpenWindow(), dialog) << "focused, not made again";

    const int before = dialog->GetShownIndex();
    // The other process sends the registered message with a pointer that means nothing here. Pump
    // is passed along so that this thread keeps handling messages while the sender waits for its
    // reply.
    EXPECT_EQ(RunOutsideSender(dialog->GetSafeHwnd(), " \"Compile Data\"", &Pump), 0u);
    Pump();
    ASSERT_EQ(DataEditWindowPointer(), dialog) << "a made-up pane from outside is not read";
    EXPECT_EQ(dialog->GetShownIndex(), before);
    EXPECT_EQ(dialog->GetPane(), pane);

    // Only the chart is closed. The window has to go with the pane it edits, as it would otherwise
    // keep a pointer to a pane that no longer exists, and both ways of finding it must then give
    // nothing.
    chart->SendMessage(WM_CLOSE);
    Pump();
    EXPECT_EQ(DataEditWindowPointer(), nullptr) << "the pane's going closed the window";
    EXPECT_EQ(GetDataEditWindow(), HWND(NULL));
}

// 工具 → 未来预测 on the day chart of the store's bars: 下一天 after the last bar, a 5 % rise
// typed, 应用: the pane holds the hypothetical bar after the last one; a second 应用 for that date
// replaces it.
TEST_F(DataMaintainRoad, TheForecastCommandExtendsTheChartWithOneBar)
{
    ASSERT_NO_FATAL_FAILURE(OpenDayChart());
    Pump();
    const int count = pane->mainDataSet->barCount;
    // A copy, not a reference: applying the forecast changes the bar list, and a reference into it
    // could then point to freed memory.
    const BarRecord last = pane->mainDataSet->bars[static_cast<size_t>(count) - 1];
    const int32_t next = ForecastNextDate(last.date, 6, pane->mainDataSet->stockKey.type);
    const int unit = GetPriceUnit(&pane->mainDataSet->stockKey);
    std::string date, closeText;
    ModalDriver::During(
        [&](HWND window) {
            // The driver may offer other windows first. Answering false leaves them alone and
            // waits for the one that has the next-day button.
            if (::GetDlgItem(window, kFutureNext) == NULL)
                return false;
            ::SendMessageA(window, WM_COMMAND, MAKEWPARAM(kFutureNext, BN_CLICKED), 0);
            char text[64] = {};
            ::GetDlgItemTextA(window, kFutureDate, text, sizeof text);
            // The texts are copied out while the dialog is open, because its controls are gone
            // once the command returns.
            date = text;
            ::SetDlgItemTextA(window, kFuturePercentEdits[1], "5");
            ::GetDlgItemTextA(window, kFutureValueEdits[1], text, sizeof text);
            // Typing the percentage made the dialog compute the price beside it. This text is what
            // the apply button reads, so the test keeps it to work out the expected close.
            closeText = text;
            ::SendMessageA(window, WM_COMMAND, MAKEWPARAM(kFutureApply, BN_CLICKED), 0);
            ::SetDlgItemTextA(window, kFutureValueEdits[2], std::to_string(last.close * 2 / unit).c_str());
            ::SendMessageA(window, WM_COMMAND, MAKEWPARAM(kFutureApply, BN_CLICKED), 0);
            ::SendMessageA(window, WM_COMMAND, IDCANCEL, 0);
            return true;
        },
        [&] { chart->SendMessage(WM_COMMAND, 30281, 0); });
    char shown[64];
    std::snprintf(shown, sizeof shown, "%d年%d月%d日", next / 10000, next / 100 % 100, next % 100);
    EXPECT_EQ(date, shown);
    // The first apply added the bar and the second found its date already there. A second addition
    // would have given count + 2.
    ASSERT_EQ(pane->mainDataSet->barCount, count + 1) << "one bar after the last, replaced by the second apply";
    const BarRecord& bar = pane->mainDataSet->bars[static_cast<size_t>(count)];
    EXPECT_EQ(bar.date, next);
    // The close shown with the stock's decimals, read back in price units.
    const int decimals = GetPriceDecimals(&pane->mainDataSet->stockKey);
    char expected[32];
    // The rise is rounded to whole price units first and to the shown decimals second. With a last
    // close of 10015, a unit of 1000 and two decimals, 10515.75 becomes 10516 and the text 10.52.
    std::snprintf(expected, sizeof expected, "%.*f", decimals, std::llround(last.close * 1.05) / static_cast<double>(unit));
    EXPECT_EQ(closeText, expected);
    // The bar takes the close from the shown text and not from the exact product: in the same
    // example it stores 10520, not 10516.
    EXPECT_EQ(bar.close, static_cast<int32_t>(std::llround(std::atof(expected) * unit)));
    // The high was typed as a whole number, so the integer division drops the rest: a last close
    // of 10250 gives 20500 / 1000 = 20, stored as 20000. It comes from the second apply, which
    // shows that the replacing bar is the one kept.
    EXPECT_EQ(bar.high, last.close * 2 / unit * unit);
    EXPECT_EQ(bar.open, last.close) << "the step opens at the last close";
    // The chart showed its last bar: the forecast bar is shown beside it, in every figure.
    const CDrawTechKLine* main = pane->GetFigure(kFigureMainKLine);
    ASSERT_NE(main, nullptr);
    // The visible range ends at the last bar, so the added bar is in view. A first visible bar
    // above 0 shows that the chart scrolled and did not squeeze everything in.
    EXPECT_EQ(main->VisibleEnd(), main->barCount);
    EXPECT_GT(main->firstVisible, 0);
    for (INT_PTR i = 0; i < pane->children.GetSize(); ++i)
        if (auto* figure = dynamic_cast<CDrawTechKLine*>(static_cast<CZqBase*>(pane->children.GetAt(i))))
            EXPECT_EQ(figure->firstVisible, main->firstVisible) << i;
}

// Save, insert and delete: the new list goes to the pane, which keeps its dates in order.
TEST_F(DataMaintainRoad, EditsGoToThePaneInDateOrder)
{
    ASSERT_NO_FATAL_FAILURE(OpenDayChart());
    CDlgDataMaintain* dialog = OpenWindow();
    ASSERT_NE(dialog, nullptr);
    GiveBars(FiveDays());
    ASSERT_EQ(pane->mainDataSet->barCount, 5);
    const int unit = GetPriceUnit(&pane->mainDataSet->stockKey);
    // The prices typed below rest on this unit: 2.01 must become 2010.
    ASSERT_EQ(unit, 1000) << "the demo share's price unit";

    dialog->ShowBar(2);
    ::SetDlgItemTextA(dialog->GetSafeHwnd(), kDataMaintainClose, "2.01");
    // The argument chooses the edit: 0 saves over the shown bar, 1 inserts a new one and 2
    // deletes. The result is 1 when the list changed and 0 when the edit was refused.
    ASSERT_EQ(dialog->ApplyEdit(0), 1);
    ASSERT_EQ(pane->mainDataSet->barCount, 5);
    EXPECT_EQ(pane->mainDataSet->bars[2].close, 2010) << "rounded to the unit, not truncated to 2009";
    EXPECT_EQ(pane->mainDataSet->bars[2].date, 20240303);
    // After a change the old index may name another bar, so the window shows none. Each further
    // edit therefore needs ShowBar first, or it has nothing to work on.
    EXPECT_EQ(dialog->GetShownIndex(), -1) << "reset after the change";

    dialog->ShowBar(2);
    const std::vector<int32_t> dates = Dates();
    const int32_t close = pane->mainDataSet->bars[2].close;
    // Each text fails in its own way: no number, empty, too large for a double, negative, and a
    // number with something behind it. The last would pass if the reading stopped at the first odd
    // character without checking for the end.
    for (const char* bad : {"abc", "", "1e400", "-3", "5x"}) {
        dialog->ShowBar(2);
        ::SetDlgItemTextA(dialog->GetSafeHwnd(), kDataMaintainClose, bad);
        EXPECT_EQ(dialog->ApplyEdit(0), 0) << bad;
        EXPECT_EQ(pane->mainDataSet->bars[2].close, close) << bad << " changed nothing";
        EXPECT_EQ(Dates(), dates);
        EXPECT_EQ(::GetFocus(), ::GetDlgItem(dialog->GetSafeHwnd(), kDataMaintainClose)) << bad << ": refocused";
    }

    dialog->ShowBar(2);
    ::SetDlgItemTextA(dialog->GetSafeHwnd(), kDataMaintainDate, "20240228");
    // The bar was taken from index 2, but its typed date is the earliest, so it lands at index 0.
    // The bar of 20240303 stays, because an insert works on a copy.
    ASSERT_EQ(dialog->ApplyEdit(1), 1);
    EXPECT_EQ(Dates(), (std::vector<int32_t>{20240228, 20240301, 20240302, 20240303, 20240304, 20240305}))
        << "the inserted bar found its place by its date";

    // Index 0 is now the inserted bar, so deleting it brings back the five days.
    dialog->ShowBar(0);
    ASSERT_EQ(dialog->ApplyEdit(2), 1);
    EXPECT_EQ(Dates(), (std::vector<int32_t>{20240301, 20240302, 20240303, 20240304, 20240305}));

    // Deleting the only bar is the edge case: the list becomes empty, and no neighbour is left to
    // show.
    GiveBars({DayBar(20240301, 10000)});
    dialog->ShowBar(0);
    ASSERT_EQ(dialog->ApplyEdit(2), 1);
    EXPECT_EQ(pane->mainDataSet->barCount, 0) << "the last bar deleted";
    for (UINT id : {kDataMaintainDate, kDataMaintainOpen, kDataMaintainClose, kDataMaintainAmount})
        EXPECT_EQ(EditText(dialog, id), "") << id;
    // With nothing shown the three buttons are greyed, and a direct call is refused as well, so
    // the rule does not hang on the buttons alone.
    for (UINT id : {kDataMaintainSave, kDataMaintainInsert, kDataMaintainDelete})
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dialog->GetSafeHwnd(), static_cast<int>(id)))) << id;
    EXPECT_EQ(dialog->ApplyEdit(2), 0) << "nothing shown any more";
}

// The day file goes to 修改数据\日线\ under the proposed name, whole records of the stored bars;
// a bad file, a write that fails and an unknown stock say so and change nothing.
TEST_F(DataMaintainRoad, DayBarFilesSaveAndLoad)
{
    ASSERT_NO_FATAL_FAILURE(OpenDayChart());
    CDlgDataMaintain* dialog = OpenWindow();
    ASSERT_NE(dialog, nullptr);
    GiveBars(FiveDays());
    dialog->OnSaveToFile();
    EXPECT_FALSE(desktop.lastChoice.open);
    EXPECT_STREQ(desktop.lastChoice.filter, "数据文件 (*.day;*.min;*.nmn)|*.day;*.min;*.nmn|所有文件 (*.*)|*.*||");
    // The folder and the extension follow from the pane's period, and the name is the stock's
    // code. No path was chosen here, so the file is written just where the window proposed.
    EXPECT_EQ(std::string(desktop.lastChoice.folder), ModifiedFolder() + "日线\\");
    EXPECT_EQ(std::string(desktop.lastChoice.name), std::string(stock->GetCode()) + ".day");
    const std::string path = ModifiedFolder() + "日线\\" + std::string(stock->GetCode()) + ".day";
    const std::string bytes = ReadBytes(path);
    ASSERT_EQ(bytes.size(), 5u * 40u) << "the stored bars, 40 bytes each";
    EXPECT_EQ(ValueAt<int32_t>(bytes.data(), 0), 20240301);
    // Four records of 40 bytes come before the last one, and the close stands at offset 16 in a
    // record, so it is read at byte 176.
    EXPECT_EQ(ValueAt<int32_t>(bytes.data(), 4 * 40 + 16), 10400) << "the last bar's close";
    EXPECT_TRUE(desktop.messages.empty());

    // Back in from the file, after other bars.
    GiveBars({DayBar(20230101, 5000)});
    desktop.chosen = path;
    dialog->OnLoadFromFile();
    EXPECT_TRUE(desktop.lastChoice.open);
    EXPECT_EQ(Dates(), (std::vector<int32_t>{20240301, 20240302, 20240303, 20240304, 20240305}));
    EXPECT_EQ(pane->periodBlock.held, 0x7FFF);
    EXPECT_EQ(pane->periodBlock.startOffset, 0x0FFFFFFF);

    const std::string odd = ModifiedFolder() + "odd.day";
    // 41 bytes are one whole record and one byte more. The file is refused as a whole, and the
    // record that would fit is not loaded.
    WriteBytes(odd, std::string(41, '\x01'));
    desktop.chosen = odd;
    dialog->OnLoadFromFile();
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_EQ(desktop.messages.back(), "无效的文件格式！");
    EXPECT_EQ(Dates().size(), 5u) << "nothing loaded";
    EXPECT_TRUE(FileExists(odd)) << "the file left in place";

    desktop.chosen = ModifiedFolder() + "missing.day";
    dialog->OnLoadFromFile();
    EXPECT_EQ(desktop.messages.back(), "文件不存在！");

    // A read-only target keeps its bytes, and the user hears of it.
    const std::string locked = ModifiedFolder() + "locked.day";
    // The read-only attribute makes the write fail. The old bytes must survive, so the target may
    // not be emptied before the write is known to work. The attribute is taken off afterwards so
    // the file can be removed.
    WriteBytes(locked, "old");
    ::SetFileAttributesA(locked.c_str(), FILE_ATTRIBUTE_READONLY);
    desktop.chosen = locked;
    const size_t said = desktop.messages.size();
    dialog->OnSaveToFile();
    ASSERT_EQ(desktop.messages.size(), said + 1);
    EXPECT_EQ(desktop.titles.back(), "提示");
    EXPECT_EQ(ReadBytes(locked), "old");
    ::SetFileAttributesA(locked.c_str(), FILE_ATTRIBUTE_NORMAL);

    // A key the stock tables do not know.
    const StockKey own = pane->mainDataSet->stockKey;
    pane->mainDataSet->stockKey.SetCode("999999");
    desktop.chosen = path;
    dialog->OnLoadFromFile();
    EXPECT_EQ(desktop.messages.back(), "无此代码！");
    pane->mainDataSet->stockKey = own;
    EXPECT_EQ(Dates().size(), 5u);
}

// A five-minute pane's file holds the store's 1990-based keys and loads back to the chart's.
TEST_F(DataMaintainRoad, FiveMinuteFilesCarryTheStoresDates)
{
    ASSERT_NO_FATAL_FAILURE(OpenDayChart());
    CDlgDataMaintain* dialog = OpenWindow();
    ASSERT_NE(dialog, nullptr);
    // The period is set directly on the pane, without loading five-minute data. The window looks
    // at it when it picks the folder and the form of the dates.
    pane->periodType = 2;
    std::vector<BarRecord> bars;
    for (int i = 0; i < 4; ++i)
        bars.push_back(DayBar(static_cast<int32_t>(EncodeChartDate(2, ChartDate{2024, 3, 5, 9, 35 + 5 * i, false})),
                              10000 + i));
    GiveBars(bars);
    const std::vector<int32_t> keys = Dates();
    ASSERT_EQ(keys.size(), 4u);
    dialog->OnSaveToFile();
    EXPECT_EQ(std::string(desktop.lastChoice.folder), ModifiedFolder() + "五分钟\\");
    const std::string path = std::string(desktop.lastChoice.folder) + std::string(desktop.lastChoice.name);
    const std::string bytes = ReadBytes(path);
    ASSERT_EQ(bytes.size(), 4u * 40u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(ValueAt<uint32_t>(bytes.data(), i * 40), ChartMinuteKeyToStored(static_cast<uint32_t>(keys[i])));
    EXPECT_EQ(ValueAt<uint32_t>(bytes.data(), 0), 3403050935u) << "(2024 - 1990) x 10^8 + 03050935";

    // Only the first bar stays, so getting all four keys back shows that the file was read.
    GiveBars({bars[0]});
    desktop.chosen = path;
    dialog->OnLoadFromFile();
    EXPECT_EQ(Dates(), keys) << "the chart's keys again";
}

// 上传到服务器: the question names the server; Yes sends one 0x0C01 with the head and the bars;
// too many bars and no connection are refused.
TEST_F(DataMaintainRoad, TheUploadSendsTheBarsWithTheStoresDates)
{
    ASSERT_NO_FATAL_FAILURE(OpenDayChart());
    CDlgDataMaintain* dialog = OpenWindow();
    ASSERT_NE(dialog, nullptr);
    pane->periodType = 2;
    std::vector<BarRecord> bars;
    // Three bars at 10:00, 10:05 and 10:10, with closes 10000 to 10002, so the last one can be
    // recognised in the packet.
    for (int i = 0; i < 3; ++i)
        bars.push_back(DayBar(static_cast<int32_t>(EncodeChartDate(2, ChartDate{2024, 3, 5, 10, 5 * i, false})),
                              10000 + i));
    GiveBars(bars);

    // The question comes before anything is sent. With No as the answer, only the message may
    // show.
    desktop.answer = IDNO;
    dialog->OnUpload();
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_EQ(desktop.messages[0], "向服务器 127.0.0.1:7709 更新数据。\r\n\r\n确定吗？");
    EXPECT_TRUE(desktop.sent.empty()) << "No sends nothing";

    desktop.answer = IDYES;
    dialog->OnUpload();
    ASSERT_EQ(desktop.sent.size(), 1u);
    const std::vector<uint8_t>& packet = desktop.sent[0];
    // The packet head takes 20 bytes, the request's own head 20 and the three bars 120. The sum of
    // 160 is already a multiple of 8, so no padding follows.
    ASSERT_EQ(packet.size(), 20u + 20u + 3u * 40u);
    EXPECT_EQ(ValueAt<uint16_t>(packet.data(), 0), 0x0C01);
    // The length covers everything after the packet head: 20 + 120 = 140.
    EXPECT_EQ(ValueAt<uint32_t>(packet.data(), 4), 20u + 3u * 40u);
    EXPECT_EQ(ValueAt<uint16_t>(packet.data(), 18), 4);
    EXPECT_EQ(ValueAt<uint16_t>(packet.data(), 28), 3) << "the count";
    EXPECT_EQ(ValueAt<uint16_t>(packet.data(), 30), 0x30) << "the five-minute kind";
    // The request's head runs from byte 20 to 40 and ends with the stock key at 32. The bars
    // follow directly behind it.
    EXPECT_TRUE(ValueAt<StockKey>(packet.data(), 32) == stock->key);
    EXPECT_EQ(ValueAt<uint32_t>(packet.data(), 40), 3403051000u) << "the store's 1990-based key";
    // The third bar starts at 40 + 80 = 120 and its close lies 16 bytes on, at 136.
    EXPECT_EQ(ValueAt<int32_t>(packet.data(), 40 + 2 * 40 + 16), 10002);

    // The count field holds at most 65535. Cut to 16 bits, 70000 would turn into 4464, and the
    // server would be told of far fewer bars than were sent, so the upload is refused before
    // sending.
    std::vector<BarRecord> many(70000, bars[0]);
    pane->mainDataSet->SetRawBars(many.data(), static_cast<int>(many.size()));
    const size_t said = desktop.messages.size();
    dialog->OnUpload();
    EXPECT_EQ(desktop.sent.size(), 1u) << "70,000 bars do not fit the 16-bit count";
    EXPECT_EQ(desktop.messages.size(), said + 1) << "and the user hears why";

    // The small list comes back so that the size cannot be the cause: only the missing connection
    // is left to refuse the upload.
    GiveBars(bars);
    desktop.connected = false;
    dialog->OnUpload();
    EXPECT_EQ(desktop.messages.back(), "没有连接网络！");
    EXPECT_EQ(desktop.sent.size(), 1u);
}

// Bar files of random bytes and mutated good files: nothing crashes, whole records load, the
// rest is refused with the pane's bars left as they were.
TEST_F(DataMaintainRoad, RandomBarFilesLoadWholeRecordsOnly)
{
    ASSERT_NO_FATAL_FAILURE(OpenDayChart());
    CDlgDataMaintain* dialog = OpenWindow();
    ASSERT_NE(dialog, nullptr);
    GiveBars(FiveDays());
    // The fixed seed repeats the same files in each run, so a failing round can be run again as it
    // was.
    uint32_t seed = 20240305;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after a few steps, so they are dropped before
        // the value is used.
        return seed >> 8;
    };
    const std::string path = ModifiedFolder() + "random.day";
    desktop.chosen = path;
    for (int round = 0; round < 40; ++round) {
        // Lengths run from 0 to 4000, which is from an empty file up to 100 whole records.
        const size_t length = next() % 4001;
        std::string bytes(length, '\0');
        for (char& c : bytes)
            c = static_cast<char>(next());
        WriteBytes(path, bytes);
        // The five known bars come back each round, so a refused file can be seen to have changed
        // nothing.
        GiveBars(FiveDays());
        const size_t said = desktop.messages.size();
        dialog->OnLoadFromFile();
        // A length such as 41 or 79 must be refused with one message. An empty file must also
        // leave the bars alone, but whether it brings a message is left open here.
        if (length == 0 || length % 40 != 0) {
            EXPECT_EQ(Dates().size(), 5u) << "length " << length;
            if (length != 0) {
                EXPECT_EQ(desktop.messages.size(), said + 1) << "length " << length;
            }
        } else {
            // A whole length such as 80 gives at most two bars. Fewer are allowed, since the
            // records are random and the pane need not keep each of them.
            EXPECT_LE(Dates().size(), length / 40) << "never more bars than whole records";
        }
    }
}

// ===== the ex-rights records: the record dialog's terms, the manager and the in-use switch

// The records are packed: their fields go to the checks as copies.
template <class T>
T Copy(T value)
{
    // The check macros take their arguments by reference, and a reference to a packed field may be
    // misaligned. Passing the field by value gives them an ordinary temporary.
    return value;
}

TEST(ExRightTerms, PerTenSharesInTheDialogPerShareInTheRecord)
{
    // The dialog counts per ten shares and the record per share, so 10 becomes 1.0 and 5 becomes
    // 0.5, while the rights price stays as typed. The ratio is 1 plus bonus plus rights: 2.0 in
    // the first case and 1 + 0.3 = 1.3 in the second.
    const struct {
        const char* texts[4];  // bonus, dividend, rights, rights price
        int32_t date;
        float bonus, dividend, rights, price, ratio;
    } cases[] = {
        {{"10", "", "", ""}, 20240305, 1.0f, 0, 0, 0, 2.0f},
        {{"", "5", "3", "4.5"}, 20240305, 0, 0.5f, 0.3f, 4.5f, 1.3f},
        {{"0", "0", "", "0"}, 0, 0, 0, 0, 0, 1.0f},
    };
    for (const auto& c : cases) {
        CString texts[4];
        for (int i = 0; i < 4; ++i)
            texts[i] = c.texts[i];
        ExRightItem record{};
        ASSERT_TRUE(ReadExRightTexts(20240305, texts, record, nullptr));
        // Reading the texts does not give the share ratio. It is worked out in this separate step,
        // which has to follow any change of the terms.
        record.ComputeTerms();
        EXPECT_EQ(Copy(record.date), c.date) << c.texts[0] << " all four 0 makes the date 0";
        EXPECT_FLOAT_EQ(Copy(record.bonusShares), c.bonus);
        EXPECT_FLOAT_EQ(Copy(record.dividend), c.dividend);
        EXPECT_FLOAT_EQ(Copy(record.rightsShares), c.rights);
        EXPECT_FLOAT_EQ(Copy(record.rightsPrice), c.price);
        EXPECT_FLOAT_EQ(Copy(record.ratio), c.ratio);
    }
    // The way back: a bonus of 1.0 per share shows as 10.000 per ten. The list row writes zeros as
    // 0.000, while the dialog leaves such an edit empty.
    ExRightItem tenBonus{};
    tenBonus.date = 20240305;
    tenBonus.bonusShares = 1.0f;
    CString row[5];
    FormatExRightRow(tenBonus, row);
    EXPECT_STREQ(row[0], "2024/03/05");
    EXPECT_STREQ(row[1], "10.000");
    EXPECT_STREQ(row[3], "0.000");
    CString shown[4];
    FormatExRightTexts(tenBonus, shown);
    EXPECT_STREQ(shown[0], "10.000");
    EXPECT_STREQ(shown[1], "") << "zeros left empty";
    // The reading stops at text 0 and reports that index, so the dialog can point at the wrong
    // edit. The record passed in keeps its old values, here a date of 0.
    CString bad[4] = {"1x", "", "", ""};
    int which = -1;
    ExRightItem untouched{};
    EXPECT_FALSE(ReadExRightTexts(20240305, bad, untouched, &which));
    EXPECT_EQ(which, 0);
    EXPECT_EQ(Copy(untouched.date), 0);
}

namespace {

// The record dialog's stand-in: the record the test wants, IDOK unless told otherwise.
struct RecordAnswer {
    ExRightItem record{};
    INT_PTR result = IDOK;
    int runs = 0;
    // The mode the manager asked for: 1 for a new record, 2 for changing one. The -1 at the start
    // means the dialog was never asked for.
    int lastMode = -1;
};
// The runner captures nothing and reads the prepared answer through this pointer, in the same way
// as the service functions use g_desktop.
RecordAnswer* g_recordAnswer = nullptr;

// Builds a record that is in use, with its ratio already computed, so it matches what the real
// dialog hands back.
ExRightItem Record(int32_t date, float bonus, float dividend)
{
    ExRightItem record{};
    record.kind = kExRightKind;
    record.date = date;
    record.bonusShares = bonus;
    record.dividend = dividend;
    record.ComputeTerms();
    return record;
}

// Adds the ex-rights manager to the started program and puts a prepared answer in place of the
// record dialog, so adding and modifying run without a modal window.
class ExRightRoad : public DataMaintainRoad {
protected:
    void SetUp() override
    {
        DataMaintainRoad::SetUp();
        g_recordAnswer = &answer;
        previousRunner = SetExRightRecordRunner([](CWnd*, int mode, ExRightItem& record) {
            ++g_recordAnswer->runs;
            g_recordAnswer->lastMode = mode;
            // The record is filled only for OK. With any other result the manager gets back the
            // record it passed in, unchanged.
            if (g_recordAnswer->result == IDOK)
                record = g_recordAnswer->record;
            return g_recordAnswer->result;
        });
    }
    void TearDown() override
    {
        SetExRightRecordRunner(previousRunner);
        g_recordAnswer = nullptr;
        // The manager may still be open when a test ends. It is destroyed before the base class
        // closes the program and frees the markets, because it holds a pointer to a stock entry.
        if (CDlgExRightManager* manager = GetModelessExRightManager())
            manager->DestroyWindow();
        DataMaintainRoad::TearDown();
    }
    // 高级复权 of the frame: the modeless manager for the page's stock.
    CDlgExRightManager* OpenManager()
    {
        chart->SendMessage(WM_COMMAND, 30137, 0);
        Pump();
        return GetModelessExRightManager();
    }
    // The stock's list, the map made when the program folder had no ex-rights file.
    ExRightList& Records()
    {
        // A list is inserted only when the stock has none, so calling this again does not lose
        // records. Tests call it anew after each change and do not keep the reference, since an
        // operation may replace the list.
        if (FindExRightList(&stock->key) == nullptr)
            InsertExRightList(stock->GetCode(), ExRightList{});
        ExRightList* list = FindExRightList(&stock->key);
        EXPECT_NE(list, nullptr);
        // Something to return a reference to when the list is missing. The failed check above has
        // already marked the test, and this keeps it from using a null pointer.
        static ExRightList none;
        return list != nullptr ? *list : none;
    }
    std::vector<int32_t> RecordDates()
    {
        std::vector<int32_t> dates;
        for (const ExRightItem& item : Records())
            dates.push_back(Copy(item.date));
        return dates;
    }
    std::vector<std::string> RowDates(CDlgExRightManager* manager)
    {
        std::vector<std::string> rows;
        // Reads the dates from the list control, so a test can compare what is shown with what is
        // stored.
        for (int i = 0; i < manager->RecordList().GetItemCount(); ++i)
            rows.push_back(std::string(manager->RecordList().GetItemText(i, 0)));
        return rows;
    }
    RecordAnswer answer;
    ExRightRecordRunner previousRunner;
};

}  // namespace

// 新增, 修改 and 删除 on the page's stock: the records stay in date order, one per date, a
// record keeps its date, and the chart re-applies the records after each change.
TEST_F(ExRightRoad, AddModifyAndDeleteKeepOneRecordPerDate)
{
    ASSERT_NO_FATAL_FAILURE(OpenDayChart());
    // The records are set before the manager opens, because it fills its rows from the stock's
    // list at that moment.
    Records() = {Record(20200610, 0.5f, 0), Record(20220610, 0, 0.2f)};
    CDlgExRightManager* manager = OpenManager();
    ASSERT_NE(manager, nullptr) << "高级复权 reached the manager";
    char caption[64] = "";
    ::GetWindowTextA(manager->GetSafeHwnd(), caption, sizeof caption);
    EXPECT_STREQ(caption, "高级复权");
    ASSERT_NE(manager->GetStock(), nullptr);
    EXPECT_TRUE(manager->GetStock()->key == stock->key) << "the page's stock";
    EXPECT_EQ(RowDates(manager), (std::vector<std::string>{"2020/06/10", "2022/06/10"}));

    // The date lies between the two existing ones, so adding at either end would break the order
    // that the next check reads.
    answer.record = Record(20210610, 1.0f, 0);
    manager->OnAdd();
    EXPECT_EQ(answer.lastMode, 1);
    EXPECT_EQ(RecordDates(), (std::vector<int32_t>{20200610, 20210610, 20220610})) << "before the first later date";
    EXPECT_EQ(RowDates(manager), (std::vector<std::string>{"2020/06/10", "2021/06/10", "2022/06/10"}));
    EXPECT_FLOAT_EQ(Copy(Records()[1].ratio), 2.0f) << "the share factor computed";
    EXPECT_EQ(manager->RecordList().GetItemText(1, 1), CString("10.000"));
    // The chart keeps its own copy of the records, so its size shows that the manager had the bars
    // prepared again.
    EXPECT_EQ(pane->exRightItems.size(), 3u) << "the chart prepared its bars with the new record";

    // The date is already taken and the bonus is different. The stored bonus must stay 1.0: adding
    // neither doubles a record nor overwrites one.
    answer.record = Record(20210610, 3.0f, 0);
    manager->OnAdd();
    EXPECT_EQ(Records().size(), 3u) << "a date the stock has adds nothing";
    EXPECT_FLOAT_EQ(Copy(Records()[1].bonusShares), 1.0f);
    // A record without any terms would change no price. It is dropped even though the dialog ended
    // with OK and the record is marked as in use.
    answer.record = ExRightItem{};
    answer.record.kind = 1;
    manager->OnAdd();
    EXPECT_EQ(Records().size(), 3u) << "all four 0 add nothing";

    manager->RecordList().SetSelectionMark(1);
    // The answer carries another date on purpose. Were it taken over, the record would leave its
    // place in the date order, so the manager keeps 20210610 and takes only the terms.
    answer.record = Record(20230101, 2.0f, 0.1f);
    manager->OnModify();
    EXPECT_EQ(answer.lastMode, 2);
    EXPECT_EQ(RecordDates(), (std::vector<int32_t>{20200610, 20210610, 20220610})) << "the date put back";
    EXPECT_FLOAT_EQ(Copy(Records()[1].bonusShares), 2.0f);
    // The bonus of 2.0 gives 1 + 2 = 3.0. The dividend is paid in money and has no part in the
    // share ratio.
    EXPECT_FLOAT_EQ(Copy(Records()[1].ratio), 3.0f) << "recomputed";
    EXPECT_EQ(manager->RecordList().GetItemText(1, 1), CString("20.000")) << "the row refilled";
    EXPECT_FLOAT_EQ(Copy(pane->exRightItems[1].bonusShares), 2.0f) << "the chart took the change";

    // This question is asked with OK and Cancel, so the usual Yes would be no fitting answer. The
    // same row is used for both tries, and only the answer differs.
    desktop.answer = IDCANCEL;
    manager->RecordList().SetSelectionMark(0);
    manager->OnDelete();
    EXPECT_EQ(desktop.messages.back(), "您确认要删除该项数据吗(Y/N)？");
    EXPECT_EQ(desktop.titles.back(), "警告");
    EXPECT_EQ(Records().size(), 3u) << "Cancel keeps it";
    desktop.answer = IDOK;
    manager->OnDelete();
    EXPECT_EQ(RecordDates(), (std::vector<int32_t>{20210610, 20220610})) << "only that record";
    EXPECT_EQ(RowDates(manager), (std::vector<std::string>{"2021/06/10", "2022/06/10"})) << "only that row";
    EXPECT_EQ(pane->exRightItems.size(), 2u);
}

// The in-use switch of a page: its answers, and the flag on every record of the stock.
TEST_F(ExRightRoad, RecordsInUseAnswersByCase)
{
    ASSERT_NO_FATAL_FAILURE(OpenDayChart());
    Records() = {Record(20200610, 0.5f, 0), Record(20220610, 0, 0.2f)};
    // The answers by case: 3 without a page, -1 without a stock, -2 for a stock that has no
    // records, and 0 when the flags were set.
    EXPECT_EQ(SetExRightRecordsInUse(nullptr, stock, 0), 3);
    EXPECT_EQ(SetExRightRecordsInUse(page, nullptr, 0), -1);
    const StockEntry* other = nullptr;
    CPtrArray all;
    CountStocksInMarkets(&all, 0);
    for (INT_PTR i = 0; i < all.GetSize() && other == nullptr; ++i) {
        auto* entry = static_cast<const StockEntry*>(all.GetAt(i));
        const ExRightList* list = FindExRightList(&entry->key);
        // Another stock than the page's, and one without records, is needed to reach the -2 case.
        // A missing list and an empty one count alike.
        if (entry->key != stock->key && (list == nullptr || list->empty()))
            other = entry;
    }
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(SetExRightRecordsInUse(page, other, 0), -2);
    EXPECT_EQ(SetExRightRecordsInUse(page, stock, 0), 0);
    for (const ExRightItem& item : Records())
        EXPECT_EQ(Copy(item.kind), 0);
    // Switching off does not remove records: the chart still holds both, now with kind 0, and they
    // can be switched on again without being read anew.
    EXPECT_EQ(pane->exRightItems.size(), 2u);
    EXPECT_EQ(Copy(pane->exRightItems[0].kind), 0) << "the chart prepared again with the flags";
    EXPECT_EQ(SetExRightRecordsInUse(page, stock, 1), 0);
    EXPECT_EQ(Copy(Records()[1].kind), 1);
}

// With 前复权 on, the chart shows adjusted bars while the edits work on the stored bars they came
// from: saving one bar leaves the other stored bars as they were (not adjusted a second time),
// and bars built from several stored ones are refused, nothing changed.
TEST_F(ExRightRoad, AnAdjustedChartEditsTheStoredBars)
{
    ASSERT_NO_FATAL_FAILURE(OpenDayChart());
    CDlgDataMaintain* dialog = OpenWindow();
    ASSERT_NE(dialog, nullptr);
    Records() = {Record(20240303, 1.0f, 0)};
    // Turns one adjustment bit on and the other off, leaving the other display settings alone. The
    // base class restores the whole value later.
    GetPublicData()->m_displayFlags[0] = (GetPublicData()->m_displayFlags[0] | 0x40000u) & ~0x80000u;
    const std::vector<BarRecord> five = FiveDays();
    GiveBars(five);
    KLineDataSet& data = *pane->mainDataSet;
    ASSERT_EQ(data.barCount, 5);
    // Both lists hold five bars, one stored bar for each shown one. The window can edit only under
    // this condition, because the shown index then names the stored bar too.
    ASSERT_EQ(data.rawBarCount, 5);
    ASSERT_NE(data.bars[0].close, data.rawBars[0].close) << "the chart shows the adjustment";
    const int unit = GetPriceUnit(&data.stockKey);
    // The bar is passed by value, so the adjustment changes a copy. Each expected chart value is
    // thus worked out from a stored bar, adjusted exactly once.
    auto adjusted = [&](BarRecord bar) {
        ApplyExRights(&bar, Records(), kExRightForward, unit, nullptr, kExRightDayPeriod);
        return bar;
    };

    dialog->ShowBar(0);
    EXPECT_EQ(EditText(dialog, kDataMaintainVolume), std::to_string(five[0].volume)) << "the stored volume";
    // The label marks the shown figures as unadjusted, since they differ from what the chart draws
    // for the same day.
    EXPECT_NE(EditText(dialog, kDataMaintainDateLabel).find("(未复权)"), std::string::npos);
    ::SetDlgItemTextA(dialog->GetSafeHwnd(), kDataMaintainClose, "11");
    ASSERT_EQ(dialog->ApplyEdit(0), 1);
    ASSERT_EQ(data.rawBarCount, 5);
    EXPECT_EQ(data.rawBars[0].close, 11000) << "the typed value stored as it stands";
    EXPECT_EQ(data.rawBars[0].open, five[0].open) << "the untouched fields stay stored values";
    // Had the window sent back the chart's adjusted bars, the earlier days would be stored with
    // lowered prices and adjusted once more. The untouched bars must keep their stored numbers
    // exactly.
    for (size_t i = 1; i < 5; ++i) {
        EXPECT_EQ(data.rawBars[i].close, five[i].close) << "stored bar " << i << " not adjusted again";
        EXPECT_EQ(data.rawBars[i].low, five[i].low) << i;
        EXPECT_EQ(data.rawBars[i].volume, five[i].volume) << i;
    }
    EXPECT_EQ(data.bars[0].close, adjusted(data.rawBars[0]).close) << "the chart adjusts the edit once";
    EXPECT_EQ(data.bars[1].close, adjusted(five[1]).close);

    dialog->ShowBar(1);
    // The shown index 1 is the bar of 20240302. It leaves the stored list, and bar 0 still has the
    // 11000 from the edit before.
    ASSERT_EQ(dialog->ApplyEdit(2), 1);
    ASSERT_EQ(data.rawBarCount, 4);
    const int32_t dates[] = {20240301, 20240303, 20240304, 20240305};
    const int32_t closes[] = {11000, five[2].close, five[3].close, five[4].close};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(data.rawBars[i].date, dates[i]) << i;
        EXPECT_EQ(data.rawBars[i].close, closes[i]) << i;
    }

    // The joining mode is on only while the bars are given, and is normal again before the edit.
    // The refusal must therefore come from how the shown bars were built, not from the mode at the
    // time of the edit.
    pane->barMergeMode = kBarMergeByDirection;
    GiveBars(five);
    pane->barMergeMode = kBarMergeNormal;
    ASSERT_LT(data.barCount, data.rawBarCount) << "rising bars joined into one";
    // A copy of the stored bars up to their count in use, taken before the edit for comparison
    // afterwards.
    const std::vector<BarRecord> stored(data.rawBars.begin(), data.rawBars.begin() + data.rawBarCount);
    desktop.messages.clear();
    dialog->ShowBar(0);
    ::SetDlgItemTextA(dialog->GetSafeHwnd(), kDataMaintainClose, "20");
    // One shown bar stands for several stored ones, so a typed close has no single bar to go to.
    // The edit is refused with a message, and nothing is stored.
    EXPECT_EQ(dialog->ApplyEdit(0), 0);
    ASSERT_EQ(desktop.messages.size(), 1u) << "the refusal is told";
    EXPECT_NE(desktop.messages[0].find("不能在此修改"), std::string::npos);
    ASSERT_EQ(data.rawBarCount, static_cast<int>(stored.size()));
    for (size_t i = 0; i < stored.size(); ++i)
        EXPECT_EQ(data.rawBars[i].close, stored[i].close) << "stored bar " << i << " unchanged";
}

// Random ex-rights and finance files through the imports: the counts are told, nothing is read
// past a file, and the shown stock's records are emptied first.
TEST_F(ExRightRoad, RandomImportsAreCountedAndStayInsideTheFiles)
{
    ASSERT_NO_FATAL_FAILURE(OpenDayChart());
    CDlgExRightManager* manager = OpenManager();
    ASSERT_NE(manager, nullptr);
    uint32_t seed = 77;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int round = 0; round < 20; ++round) {
        // The stock gets a known record each round, so the check below can tell whether the import
        // cleared it.
        Records() = {Record(20200610, 0.5f, 0)};
        const size_t length = next() % 3000;
        std::string bytes(length, '\0');
        for (char& c : bytes)
            c = static_cast<char>(next());
        // Even rounds import ex-rights files and odd rounds finance files, ten of each. The
        // extension follows the kind.
        const bool finance = round % 2 == 1;
        const std::string path = folder + (finance ? "random.FIN" : "random.PWR");
        WriteBytes(path, bytes);
        desktop.chosen = path;
        const size_t said = desktop.messages.size();
        if (finance)
            manager->OnImportFinance();
        else
            manager->OnImportExRights();
        ASSERT_EQ(desktop.messages.size(), said + 1) << "the count is always told";
        // Only the start of the message is compared, because the number behind it depends on the
        // random bytes.
        EXPECT_EQ(desktop.messages.back().rfind(finance ? "导入了 " : "导入了 ", 0), 0u);
        if (!finance) {
            // The list must still exist after the import, though it may be empty. It is looked up
            // again here and not taken from before.
            const ExRightList* list = FindExRightList(&stock->key);
            ASSERT_NE(list, nullptr);
            for (const ExRightItem& item : *list)
                EXPECT_NE(Copy(item.date), 20200610) << "the shown stock's records went before the import";
        }
    }
}

// 财务/除权数据 of the 分析 menu: the modal manager with the stock list, closed by 关闭.
TEST_F(ExRightRoad, TheAnalysisMenuOpensTheModalManagerWithTheStockList)
{
    ASSERT_NO_FATAL_FAILURE(OpenDayChart());
    int rows = -1;
    bool listShown = false;
    {
        // The closer has to be in place before the command is sent, because the send returns only
        // after the modal dialog has ended. It posts the OK, so its own reading is finished before
        // the dialog starts to close.
        ModalCloser closer("财务/除权数据", [&](HWND dialog) {
            HWND list = ::GetDlgItem(dialog, kExRightStockList);
            listShown = ::IsWindowVisible(list) != FALSE;
            rows = static_cast<int>(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
            ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        });
        chart->SendMessage(WM_COMMAND, 30229, 0);
        Pump();
    }
    EXPECT_TRUE(listShown) << "mode 1 shows the stock list";
    EXPECT_GT(rows, 10) << "the demo market's shares";
    EXPECT_EQ(GetModelessExRightManager(), nullptr) << "modal, not the kept one";
}

// The record dialog itself: the record's terms per ten shares in its edits, a date after today
// is refused with the dialog left open, and in mode 2 the date cannot be picked.
TEST(ExRightRecordDialog, ADateAfterTodayKeepsTheDialogOpen)
{
    // This test runs without the started program, so it registers the date picker's window class
    // itself. Without the class the dialog could not create that control.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_DATE_CLASSES};
    ::InitCommonControlsEx(&controls);
    // A record of its own, since there is no fixture here. The pointer and the services are put
    // back by hand at the end of the test.
    Desktop desktop;
    g_desktop = &desktop;
    DataMaintainServices services;
    services.messageBox = [](CWnd*, LPCSTR text, LPCSTR title, UINT) {
        g_desktop->messages.push_back(text);
        g_desktop->titles.push_back(title);
        return IDYES;
    };
    const DataMaintainServices previous = SetDataMaintainServices(std::move(services));
    for (int mode : {1, 2}) {
        CDlgExRightEdit dialog(nullptr, mode);
        dialog.m_record = Record(20200610, 1.0f, 0.25f);
        bool stayed = false, pickerEnabled = true;
        std::string bonus;
        {
            ModalCloser closer("除权数据", [&](HWND window) {
                HWND picker = ::GetDlgItem(window, kExRightEditDate);
                pickerEnabled = ::IsWindowEnabled(picker) != FALSE;
                char text[32] = "";
                ::GetDlgItemTextA(window, kExRightEditBonus, text, sizeof text);
                bonus = text;
                SYSTEMTIME later{};
                ::GetLocalTime(&later);
                later.wYear = static_cast<WORD>(later.wYear + 1);
                // The first of the month exists in each year. Keeping the day could ask for 29
                // February in a year without one, and the picker would refuse that date.
                later.wDay = 1;
                ::SendMessageA(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&later));
                ::SendMessageA(window, WM_COMMAND, IDOK, 0);
                // The OK was sent, not posted, so the dialog has finished handling it by now.
                // Being still visible means that the date was refused, and the Cancel posted next
                // ends the dialog.
                stayed = ::IsWindow(window) && ::IsWindowVisible(window);
                ::PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
            }, ModalCloser::Command(IDCANCEL));
            EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        }
        EXPECT_EQ(bonus, "10.000") << "per ten shares";
        // In mode 2 the picker is disabled, yet it still takes a date set by message. The later
        // date is therefore refused in both modes, and not only where the user can pick one.
        EXPECT_EQ(pickerEnabled, mode != 2) << "mode " << mode;
        EXPECT_TRUE(stayed) << "mode " << mode << ": OK with a later date keeps it open";
        ASSERT_FALSE(desktop.messages.empty());
        EXPECT_EQ(desktop.messages.back(), "对不起，您不能选择还没有到来的时间！请选择有效的时间...");
        EXPECT_EQ(desktop.titles.back(), "警告：");
        // Cleared for the next mode, so that its message check cannot be met by the message of the
        // first.
        desktop.messages.clear();
    }
    SetDataMaintainServices(previous);
    g_desktop = nullptr;
}

// The manager's "Compile Drag Data": the list's tick switches a record off, a dropped stock is
// shown; from another process nothing is read.
TEST_F(ExRightRoad, TicksAndDroppedStocksReachTheManager)
{
    ASSERT_NO_FATAL_FAILURE(OpenDayChart());
    Records() = {Record(20200610, 0.5f, 0), Record(20220610, 0, 0.2f)};
    CDlgExRightManager* manager = OpenManager();
    ASSERT_NE(manager, nullptr);
    const UINT drag = ::RegisterWindowMessageA("Compile Drag Data");
    // Stands in for what the list sends when a tick is changed: the row in iItem and the new state
    // in iImage, where 0 means off. Row 1 is the record of 20220610.
    LVITEMA tick{};
    tick.mask = LVIF_IMAGE | LVIF_PARAM;
    tick.iItem = 1;
    tick.iImage = 0;
    // The first parameter tells the two uses of the message apart: here it is the manager, while
    // the dropped stock further down comes with 4096. The second points to data that fits the use.
    AfxSendInProcess(manager->GetSafeHwnd(), drag, reinterpret_cast<WPARAM>(manager), reinterpret_cast<LPARAM>(&tick));
    EXPECT_EQ(Copy(Records()[1].kind), 0) << "the tick took the record out of use";
    EXPECT_EQ(Copy(Records()[0].kind), 1);
    EXPECT_EQ(Copy(pane->exRightItems[1].kind), 0) << "and the chart prepared again";

    const StockEntry* other = nullptr;
    CPtrArray all;
    CountStocksInMarkets(&all, 0);
    for (INT_PTR i = 0; i < all.GetSize() && other == nullptr; ++i) {
        auto* entry = static_cast<const StockEntry*>(all.GetAt(i));
        if (entry->key != stock->key)
            other = entry;
    }
    ASSERT_NE(other, nullptr);
    DragStockInfo info;
    info.SetCode(&other->key);
    const LRESULT answer =
        AfxSendInProcess(manager->GetSafeHwnd(), drag, 4096, reinterpret_cast<LPARAM>(&info));
    // The manager answers with its own window handle, which tells the sender that the drop was
    // taken.
    EXPECT_EQ(answer, reinterpret_cast<LRESULT>(manager->GetSafeHwnd()));
    ASSERT_NE(manager->GetStock(), nullptr);
    EXPECT_TRUE(manager->GetStock()->key == other->key) << "the dropped stock shown";

    // The same registered message comes from another process, where the pointer has no meaning for
    // this one. The manager must stay open and still show the stock dropped before.
    EXPECT_EQ(RunOutsideSender(manager->GetSafeHwnd(), " \"Compile Drag Data\"", &Pump), 0u);
    Pump();
    ASSERT_EQ(GetModelessExRightManager(), manager);
    EXPECT_TRUE(manager->GetStock()->key == other->key) << "a made-up drop from outside is not read";
}
