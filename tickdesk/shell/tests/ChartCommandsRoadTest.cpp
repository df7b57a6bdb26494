// The chart page's commands as the started program answers them on the demo market: the
// service menu's formula tool opens the day chart, the star field's axis commands reach its pane
// through the page frame, 最近N日 gives the minute pane its days, the K-line's cursor bar fills
// its value box, the saved K-line figures come back on a new pane and 导出文件 writes the
// K-line's text through the export dialog.
#include "tools/quoteserver/tests/demo/DemoWindowMarket.h"  // first: it brings the sockets header
#include <gtest/gtest.h>
#include "PageTestApp.h"
#include "RoadPump.h"
#include "ModalCloser.h"
#include <windows.h>
#include <cstring>
#include <memory>
#include <string>
#include "chartlib/objects/DrawLineBase.h"
#include "chartlib/objects/DrawTechKLine.h"
#include "chartlib/panes/CutStarField.h"
#include "chartlib/panes/CutStockTrend.h"
#include "chartlib/panes/CutTechAnalysis.h"
#include "chartlib/panes/KLineDataSet.h"
#include "chartlib/quotepanels/DrawRCrossTip.h"
#include "chartlib/settings/PublicData.h"
#include "chartlib/settings/SettingsFiles.h"
#include "datastore/IntradayStore.h"
#include "shared/market/MarketFile.h"
#include "shared/market/MarketTables.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/globals/ProgramClosing.h"
#include "tickdesk/pages/PageTemplates.h"
#include "tickdesk/pageviews/ViewCutPage.h"
#include "tickdesk/pageviews/ViewReport.h"
#include "tickdesk/reports/GridTableReport.h"
#include "tickdesk/settings/DataOutput.h"
#include "tickdesk/settings/LineStyles.h"
#include "tools/demodata/DemoMarket.h"

namespace {

using demo_road::Pump;
using demo_road::PumpUntil;

HWND VisibleThreadWindow(const char* caption)
{
    struct Search {
        const char* caption;
        HWND found;
    } search{caption, NULL};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            char text[64] = "";
            ::GetWindowTextA(window, text, sizeof text);
            if (!::IsWindowVisible(window) || std::strcmp(text, s->caption) != 0)
                return TRUE;
            s->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

class ChartCommandsRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = MakeProgramFolder("chartcmd");
        SetModuleFolder(folder.c_str());
        ASSERT_GT(DemoMarket(DemoWindowMarketOptions()).Write(folder), 0);
        SetProgramClosing(false);
        app = new CTickdeskApp;
        app->SetCurrentHandles(AfxGetModuleInstance());
        ASSERT_TRUE(app->InitInstance());
        ReadStockFiles("");
        BuildAllMarketIndexes();
        // Stock pages open the plain chart page, not the Level-2 one.
        flags = GetPublicData()->m_displayFlags[0];
        GetPublicData()->m_displayFlags[0] &= ~0x2u;
    }
    void TearDown() override
    {
        if (app == nullptr)
            return;
        GetPublicData()->m_displayFlags[0] = flags;
        if (OptionItem* option = GetPublicData()->FindOptionByKey(26211))
            option->value = "0";  // no question at close
        if (app->m_pMainWnd != nullptr)
            app->m_pMainWnd->SendMessage(WM_CLOSE);
        app->ExitInstance();
        ClearPageTemplates();
        delete app;
        FreeAllMarkets();
        SetModuleFolder("");
        SetProgramClosing(false);
    }

    // Enter on the report's third row: the minute page of that row's stock.
    void OpenMinutePage()
    {
        CZqChildFrame* report = GetActiveChildFrame();
        ASSERT_NE(report, nullptr);
        auto* reportPage = dynamic_cast<CViewReport*>(report->GetActiveCutPage());
        ASSERT_NE(reportPage, nullptr);
        CGridTableReport* grid = reportPage->GetReportTable();
        ASSERT_NE(grid, nullptr);
        ASSERT_TRUE(PumpUntil([&] { return grid->GetRowStockCount() >= 6; })) << "the demo market's rows";
        grid->SetFocus();
        grid->SetFocusCell(grid->GetFixedRowCount(), grid->GetFocusCell().col < 0 ? 0 : grid->GetFocusCell().col);
        grid->SendMessage(WM_KEYDOWN, VK_DOWN, 1);
        grid->SendMessage(WM_KEYDOWN, VK_DOWN, 1);
        stock = grid->GetSelectedStock();
        ASSERT_NE(stock, nullptr);
        grid->SendMessage(WM_KEYDOWN, VK_RETURN, 1);
        Pump();
        chart = GetActiveChildFrame();
        ASSERT_NE(chart, nullptr);
        ASSERT_NE(chart, report);
        page = chart->GetActiveCutPage();
        ASSERT_NE(page, nullptr);
        ASSERT_NE(dynamic_cast<CCutStockTrend*>(page->GetActivePane()), nullptr) << "the row's minute pane";
    }
    // 技术分析 on the minute page: the day K-line with the local store's bars.
    CCutTechAnalysis* OpenDayChart()
    {
        page->SendMessage(WM_COMMAND, 30222, 0);
        Pump();
        Refresh();
        auto* pane = page != nullptr ? dynamic_cast<CCutTechAnalysis*>(page->GetActivePane()) : nullptr;
        if (pane == nullptr)
            return nullptr;
        const bool barsCame =
            PumpUntil([&] { return pane->mainDataSet != nullptr && pane->mainDataSet->barCount > 10; });
        return barsCame ? pane : nullptr;
    }
    // The active chart frame and its page after a command.
    void Refresh()
    {
        chart = GetActiveChildFrame();
        page = chart != nullptr ? chart->GetActiveCutPage() : nullptr;
    }
    std::string Setting(const char* name) const { return folder + "Setting\\" + name; }

    std::string folder;
    CTickdeskApp* app = nullptr;
    uint32_t flags = 0;
    const StockEntry* stock = nullptr;
    CZqChildFrame* chart = nullptr;
    CViewCutPage* page = nullptr;
};

}  // namespace

// A service menu item "express" of two fields: the page's technical analysis (the frame's
// drag services' own, not an empty one), then the formula manager of the library.
TEST_F(ChartCommandsRoad, TheServiceMenusFormulaToolOpensTheDayChart)
{
    ASSERT_NO_FATAL_FAILURE(OpenMinutePage());
    WriteBytes(Setting("ServiceTree.ini"), "[Title]\r\nt=T\r\n[Tools]\r\nformula=MACD;express\r\n");
    chart->SendMessage(WM_COMMAND, 41123, 0);
    Pump();
    Refresh();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetOpenRequest()->openType, 105) << "the day chart of the stock";
    EXPECT_TRUE(page->GetOpenRequest()->stock == stock->key);
    EXPECT_NE(dynamic_cast<CCutTechAnalysis*>(page->GetActivePane()), nullptr);
}

// 星空图 on the page, then the axis presets of its plot menu: the frame hands them to the
// page's active pane, which takes the axes and remembers them.
TEST_F(ChartCommandsRoad, TheStarFieldsAxisCommandsReachItsPane)
{
    ASSERT_NO_FATAL_FAILURE(OpenMinutePage());
    page->SendMessage(WM_COMMAND, 30234, 0);
    Pump();
    Refresh();
    ASSERT_NE(page, nullptr);
    auto* star = dynamic_cast<CCutStarField*>(page->GetActivePane());
    ASSERT_NE(star, nullptr) << "the star field pane";
    ASSERT_EQ(star->yField, 10049) << "the price preset at first";
    chart->SendMessage(WM_COMMAND, kCmdChangeStarField, 0);
    EXPECT_EQ(star->xField, 11157);
    EXPECT_EQ(star->yField, 10057) << "涨盘星空图 reached the pane";
    chart->SendMessage(WM_COMMAND, kCmdPriceStarField, 0);
    EXPECT_EQ(star->yField, 10049);
}

// 最近N日 and 当日分时 from the frame: the minute pane shows that many past days, and the
// day alone again.
TEST_F(ChartCommandsRoad, RecentDaysGiveTheMinutePaneItsDayCount)
{
    ASSERT_NO_FATAL_FAILURE(OpenMinutePage());
    chart->SendMessage(WM_COMMAND, 30150, 0);  // 最近5日
    Pump();
    Refresh();
    ASSERT_NE(page, nullptr);
    auto* trend = dynamic_cast<CCutStockTrend*>(page->GetActivePane());
    ASSERT_NE(trend, nullptr);
    EXPECT_EQ(trend->pastDays, 4) << "four days before today's";
    EXPECT_NE(trend->TestStyle(0x200000), 0u) << "the multi-day chart";
    chart->SendMessage(WM_COMMAND, 30068, 0);  // 当日分时
    Pump();
    EXPECT_EQ(trend->pastDays, 0);
    EXPECT_EQ(trend->TestStyle(0x200000), 0u);
}

// The cursor on the day chart's last bar: the pane's value box beside the cross-hair holds
// that bar's date and prices.
TEST_F(ChartCommandsRoad, TheCursorBarsDataTipFillsTheValueBox)
{
    ASSERT_NO_FATAL_FAILURE(OpenMinutePage());
    CCutTechAnalysis* pane = OpenDayChart();
    ASSERT_NE(pane, nullptr) << "the day chart with its bars";
    page->SetFocus();
    page->SendMessage(WM_KEYDOWN, VK_LEFT, 1);
    Pump();
    ASSERT_GE(pane->cursorBar, 0) << "the cursor on a bar";
    auto* box = dynamic_cast<CDrawRCrossTip*>(pane->floatBox);
    ASSERT_NE(box, nullptr) << "the value box the program installs";
    ASSERT_GE(box->labels.size(), 5u);
    EXPECT_STREQ(box->labels[0], "日期");
    EXPECT_STREQ(box->labels[4], "收盘");
    const BarRecord& bar = pane->mainDataSet->bars[static_cast<size_t>(pane->cursorBar)];
    char date[16];
    std::snprintf(date, sizeof date, "%06u", static_cast<unsigned>(bar.date % 1000000u));
    CString cell;
    box->GetCellText(1, cell);
    EXPECT_STREQ(cell, date) << "the cursor bar's date";
    ASSERT_GE(pane->lastBarTip.texts.size(), 5u);
    box->GetCellText(1 + 2 * 4, cell);
    EXPECT_STREQ(cell, pane->lastBarTip.texts[4]) << "its close";
    EXPECT_NE(box->IsVisible(), 0);
}

// The K-line figures a pane saved (AdvanceFile.cfg) are those of the next K-line pane.
TEST_F(ChartCommandsRoad, ANewDayChartBuildsTheSavedFigures)
{
    WriteBytes(Setting("AdvanceFile.cfg"), "[日线初始指标组合]\r\n日线初始指标组合=KLINE,MA;VOL;MACD;KDJ;\r\n");
    ASSERT_NO_FATAL_FAILURE(OpenMinutePage());
    page->SendMessage(WM_COMMAND, 30222, 0);
    Pump();
    Refresh();
    ASSERT_NE(page, nullptr);
    auto* pane = dynamic_cast<CCutTechAnalysis*>(page->GetActivePane());
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->figureGroups.GetSize(), 4) << "the four saved groups, not the default three";
}

namespace {

int g_exportStep = 0;
std::string g_exportPath;

// The export dialog takes the typed path; the overwrite question is answered yes.
void CALLBACK DriveExport(HWND, UINT, UINT_PTR, DWORD)
{
    if (g_exportStep == 0) {
        if (HWND dialog = VisibleThreadWindow("导出文件")) {
            ::SetDlgItemTextA(dialog, kDataOutputName, g_exportPath.c_str());
            ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
            ++g_exportStep;
        }
    } else if (g_exportStep == 1) {
        if (HWND question = VisibleThreadWindow("确认提示")) {
            ::PostMessageA(question, WM_COMMAND, IDYES, 0);
            ++g_exportStep;
        }
    }
}

}  // namespace

// 导出文件 of the chart's context menu on the day chart: the export dialog, the question, then the
// K-line's text file with its bars.
TEST_F(ChartCommandsRoad, ExportFileWritesTheDayChartsText)
{
    // The item stands in the minute and K-line charts' context menus.
    for (const int menuId : {24301, 24401}) {
        HMENU menu = ::LoadMenuA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(menuId));
        ASSERT_NE(menu, nullptr) << menuId;
        EXPECT_NE(::GetMenuState(::GetSubMenu(menu, 0), 30250, MF_BYCOMMAND), static_cast<UINT>(-1)) << menuId;
        ::DestroyMenu(menu);
    }
    // And in the 系统 pop-up of every market group's main menu.
    for (const int menuId : {24101, 24102, 24103, 24105}) {
        HMENU menu = ::LoadMenuA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(menuId));
        ASSERT_NE(menu, nullptr) << menuId;
        bool found = false;
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
            char title[32] = "";
            ::GetMenuStringA(menu, static_cast<UINT>(i), title, sizeof title, MF_BYPOSITION);
            if (std::string(title) == "系统(&S)")
                found = ::GetMenuState(::GetSubMenu(menu, i), 30250, MF_BYCOMMAND) != static_cast<UINT>(-1);
        }
        EXPECT_TRUE(found) << menuId;
        ::DestroyMenu(menu);
    }
    ASSERT_NO_FATAL_FAILURE(OpenMinutePage());
    CCutTechAnalysis* pane = OpenDayChart();
    ASSERT_NE(pane, nullptr) << "the day chart with its bars";
    g_exportPath = folder + "kline.txt";
    WriteBytes(g_exportPath, "old");
    g_exportStep = 0;
    const UINT_PTR timer = ::SetTimer(NULL, 0, 20, &DriveExport);
    chart->SendMessage(WM_COMMAND, 30250, 0);
    ::KillTimer(NULL, timer);
    EXPECT_EQ(g_exportStep, 2) << "the dialog and the question were shown";
    const std::string text = ReadBytes(g_exportPath);
    EXPECT_NE(text.find(std::string("股票代码:") + stock->GetCode().GetString()), std::string::npos) << text.substr(0, 200);
    EXPECT_NE(text.find("日期\t开盘价"), std::string::npos);
    const BarRecord& last = pane->mainDataSet->bars[static_cast<size_t>(pane->mainDataSet->barCount - 1)];
    EXPECT_NE(text.find("\r\n" + std::to_string(last.date) + "\t"), std::string::npos) << "the last bar's line";
    EXPECT_FALSE(FileExists(g_exportPath + ".part"));
}

namespace {

// The index of the sample combo's entry with the value, -1 without one.
int SampleIndex(HWND combo, int32_t value)
{
    const int count = static_cast<int>(::SendMessageA(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        auto* entry = reinterpret_cast<const LineSampleEntry*>(::SendMessageA(combo, CB_GETITEMDATA, i, 0));
        if (entry != nullptr && entry->value == value)
            return i;
    }
    return -1;
}

}  // namespace

// 直线 drawn on the day chart with the mouse, then 属性: the sheet opens on the line's pen;
// width 3 and 红色 with OK give the line that pen and make it the type's default. Drawing the
// line (a press on it) opens no sheet.
TEST_F(ChartCommandsRoad, TheDrawnLinesPropertySheetSetsItsPenAndTheTypesDefaults)
{
    ASSERT_NO_FATAL_FAILURE(OpenMinutePage());
    CCutTechAnalysis* pane = OpenDayChart();
    ASSERT_NE(pane, nullptr) << "the day chart with its bars";
    CDrawTechKLine* figure = pane->GetMainFigure();
    ASSERT_NE(figure, nullptr);
    // Tool 30295, then the press and drag as the pane takes them (its figure's coordinates).
    const CRect plot(figure->bounds);
    const CPoint from(plot.left + plot.Width() / 3, plot.top + plot.Height() / 3);
    const CPoint to(plot.left + plot.Width() * 2 / 3, plot.top + plot.Height() / 2);
    page->SendMessage(WM_COMMAND, 30295, 0);
    ASSERT_EQ(page->drawTool, 30295);
    const int code = pane->HitTestHandles(from.x, from.y, page, 1, 0);
    pane->AfterHitTest(code, page);  // the press's hand-over: no sheet for it
    pane->MoveHandleTo(code, to.x, to.y, page);
    pane->AfterHitTest(code, page);
    Pump();
    ASSERT_EQ(figure->lines.GetCount(), 1) << "the straight line drawn";
    EXPECT_EQ(VisibleThreadWindow("属性"), static_cast<HWND>(NULL)) << "drawing opens no sheet";
    auto* line = static_cast<CDrawLineBase*>(figure->lines.GetHead());
    ASSERT_EQ(line->typeId, 30295);
    ASSERT_EQ(figure->selectedLine, line);
    line->pen.lopnColor = RGB(0, 0, 255);  // 蓝色
    line->pen.lopnWidth.x = 1;

    const CString settings = GetSettingsFilePath();
    ASSERT_FALSE(settings.IsEmpty());
    if (::GetFileAttributesA(settings) == INVALID_FILE_ATTRIBUTES)
        WriteBytes(static_cast<LPCSTR>(settings), "");
    std::string shownColour;
    ModalCloser act("属性", [&](HWND sheet) {
        HWND tab = ::FindWindowExA(sheet, NULL, "#32770", nullptr);
        for (; tab != NULL && ::GetDlgItem(tab, CLineStylePage::kColourCombo) == NULL;)
            tab = ::FindWindowExA(sheet, tab, "#32770", nullptr);
        if (tab == NULL)
            return;
        HWND colours = ::GetDlgItem(tab, CLineStylePage::kColourCombo);
        HWND widths = ::GetDlgItem(tab, CLineStylePage::kWidthCombo);
        const LRESULT at = ::SendMessageA(colours, CB_GETCURSEL, 0, 0);
        auto* entry = reinterpret_cast<const LineSampleEntry*>(::SendMessageA(colours, CB_GETITEMDATA, at, 0));
        shownColour = at == CB_ERR || entry == nullptr ? "<none>" : entry->text;
        ::SendMessageA(widths, CB_SETCURSEL, SampleIndex(widths, 3), 0);
        ::SendMessageA(colours, CB_SETCURSEL, SampleIndex(colours, 0x0000FF), 0);
        ::PostMessageA(sheet, WM_COMMAND, IDOK, 0);
    }, ModalCloser::Command(IDOK));
    page->SendMessage(WM_COMMAND, 30313, 0);
    EXPECT_EQ(shownColour, "蓝色") << "the line's colour selected";
    EXPECT_EQ(line->pen.lopnWidth.x, 3);
    EXPECT_EQ(line->pen.lopnColor, RGB(255, 0, 0)) << "红色";
    // The type's defaults in the settings file hold that pen.
    auto saved = [&](const char* key) {
        char value[32] = "";
        ::GetPrivateProfileStringA(line->TypeName(), key, "", value, sizeof value, settings);
        return std::string(value);
    };
    EXPECT_EQ(saved("PenWidth"), "3");
    EXPECT_EQ(saved("PenColor"), std::to_string(RGB(255, 0, 0)));
}
