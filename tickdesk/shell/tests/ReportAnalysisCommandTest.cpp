// The main menu's analysis reports: each command opens the report analysis page with its table;
// 区间分析报表 goes through the stage dialog, whose 确定 opens the interval report.
#include "PageTestApp.h"
#include <commctrl.h>
#include "ModalCloser.h"
#include "tickdesk/frame/FrameToolServices.h"
#include "tickdesk/frame/ReportPeriodDialog.h"
#include "formula/engine/RangeItem.h"
#include "platform/classlib/InProcessMessage.h"
#include "tickdesk/tools/DlgSelDatetime.h"
#include "tickdesk/tools/DlgStageSort.h"
#include "tickdesk/tools/ToolFrameServices.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/pageviews/TableBaseWndReportAnalysis.h"
#include "tickdesk/pageviews/ViewReportAnalysis.h"
#include "tickdesk/reports/GridIntensityReport.h"
#include "tickdesk/reports/GridPhaseReport.h"
#include "tickdesk/reports/GridTechSortResult.h"

using ReportAnalysisCommandTest = PageTestApp;

namespace {

// Looks an item up by command id, wherever it sits in the submenus. The buffer starts as an empty
// string, so an id the menu lacks gives "" and fails the caller's comparison.
CString MenuText(HMENU menu, UINT id)
{
    char text[64] = "";
    ::GetMenuStringA(menu, id, text, sizeof text, MF_BYCOMMAND);
    return text;
}

// The caption of the analysis page's current tab.
CString ShownTabCaption()
{
    // The page, its window and its current tab may each be absent. The chain then ends in an empty
    // caption, which fails the comparison in the test instead of crashing it.
    CZqChildFrame* frame = FindPageFrame(26024, FALSE);
    auto* page = frame != nullptr ? dynamic_cast<CViewReportAnalysis*>(frame->GetActiveCutPage()) : nullptr;
    CTableBaseWndReportAnalysis* window = page != nullptr ? page->GetAnalysisWindow() : nullptr;
    if (window == nullptr)
        return "";
    CVelCoolTab& strip = window->GetTabStrip();
    const TabItem* tab = strip.GetItemPtr(strip.GetCurSel());
    return tab != nullptr ? tab->text : CString();
}

// The table is looked up afresh at each call, because a command may have put another one on the
// page. Callers learn which report is shown by a dynamic_cast. With no page the result is null and
// the cast stays null, so one null check covers both a missing page and a wrong table.
CGridReportAnalysisBase* ShownTable()
{
    CZqChildFrame* frame = FindPageFrame(26024, FALSE);
    auto* page = frame != nullptr ? dynamic_cast<CViewReportAnalysis*>(frame->GetActiveCutPage()) : nullptr;
    return page != nullptr ? page->GetTable() : nullptr;
}

}  // namespace

TEST_F(ReportAnalysisCommandTest, TheMenuHoldsTheAnalysisReports)
{
    // This menu is loaded straight from the resources and belongs to no window, so the test has to
    // destroy it itself.
    HMENU menu = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(24101));
    ASSERT_NE(menu, nullptr);
    // The texts are compared whole, including the & of the access key and the trailing dots.
    const struct {
        UINT id;
        const char* text;
    } items[] = {{30080, "指标排列报表(&U)"}, {30106, "热门板块分析(&R)"}, {30107, "强弱分析报表(&Q)"},
                 {30123, "涨跌幅度"},         {30124, "换手率排名"},       {30125, "量比幅度"},
                 {30126, "震荡幅度"},         {30128, "区间分析报表(&O)"}, {30086, "系统测试..."},
                 {30083, "交易系统优选"},     {30076, "指标选股"},         {30077, "智能选股"}};
    // EXPECT rather than ASSERT: one wrong caption does not hide the others, and the menu is still
    // destroyed after the loop.
    for (const auto& item : items)
        EXPECT_EQ(MenuText(menu, item.id), CString(item.text)) << item.id;
    ::DestroyMenu(menu);
}

TEST_F(ReportAnalysisCommandTest, EachCommandOpensThePageWithItsTable)
{
    BuildColumnDictionary();
    // The warning handler captures nothing, so the counter it raises has to be static. It is set
    // to 0 separately because a static is initialised just once, even if the test runs again in
    // the same process.
    static int warnings = 0;
    warnings = 0;
    SetAnalysisPageWarning([](HWND, const char*, const char*, UINT, const char*) {
        ++warnings;
        return IDOK;
    });
    CWnd* main = app->m_pMainWnd;

    // SendMessage returns after the command has been handled, so the page can be examined at once
    // without pumping messages.
    main->SendMessage(WM_COMMAND, 30124);
    auto* interval = dynamic_cast<CGridPhaseReport*>(ShownTable());
    ASSERT_NE(interval, nullptr);
    EXPECT_EQ(interval->Session().GetKind(), kIntervalTurnoverKind);
    // Read before the next command, so this counts the warnings of the first interval report
    // alone.
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(ShownTabCaption(), CString("区间分析-换手率排名"));

    // Another interval kind keeps the table shown.
    main->SendMessage(WM_COMMAND, 30126);
    // Compares the object itself and not just its type: the second interval command must change
    // the kind in the existing table. The next check reads the session through the old pointer for
    // the same reason.
    EXPECT_EQ(ShownTable(), interval);
    EXPECT_EQ(interval->Session().GetKind(), kIntervalSwingKind);
    EXPECT_EQ(ShownTabCaption(), CString("区间分析-震荡幅度")) << "the tab names the kind shown";

    main->SendMessage(WM_COMMAND, 30080);
    EXPECT_NE(dynamic_cast<CGridTechSortResult*>(ShownTable()), nullptr);
    main->SendMessage(WM_COMMAND, 30107);
    EXPECT_NE(dynamic_cast<CGridIntensityReport*>(ShownTable()), nullptr);
    EXPECT_EQ(GetPageFrameCount(), 1) << "every command reuses the one page";
    // The handler is kept outside the fixture, so it is taken back for the tests that follow.
    SetAnalysisPageWarning(nullptr);
}

namespace {

void SetPicker(HWND dialog, int id, WORD year, WORD month, WORD day)
{
    SYSTEMTIME time{};
    time.wYear = year;
    time.wMonth = month;
    time.wDay = day;
    ::SendMessageA(::GetDlgItem(dialog, id), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time));
}

// Packs the date as year, month, day in one number: 2024, 3 and 1 give 20240000 + 300 + 1 =
// 20240301. The sessions hold their dates in this form, so the two compare directly. If the
// control is missing the time stays zeroed and the result is 0.
int ReadPicker(HWND dialog, int id)
{
    SYSTEMTIME time{};
    ::SendMessageA(::GetDlgItem(dialog, id), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time));
    return time.wYear * 10000 + time.wMonth * 100 + time.wDay;
}

}  // namespace

TEST_F(ReportAnalysisCommandTest, IntervalCommandRunsTheStageDialogWhoseOkOpensTheReport)
{
    BuildColumnDictionary();
    SetAnalysisPageWarning([](HWND, const char*, const char*, UINT, const char*) { return IDOK; });
    // The program's start-up installs the frame's answers to the tools; this app does not.
    InstallToolFrameServices();
    CWnd* main = app->m_pMainWnd;
    main->SendMessage(WM_COMMAND, 30107);  // an active frame showing another report
    ASSERT_NE(dynamic_cast<CGridIntensityReport*>(ShownTable()), nullptr);

    {
        // The closer must exist before the command is sent: SendMessage does not return while the
        // modal dialog is open, so the handler has to work from inside it. The pickers are set and
        // the sort type clicked with sent messages, which finish before the posted IDOK is taken
        // up.
        ModalCloser closer("阶段排序", [](HWND dialog) {
            SetPicker(dialog, kStageSortStartPicker, 2024, 1, 1);
            SetPicker(dialog, kStageSortEndPicker, 2024, 3, 1);
            ::SendMessageA(::GetDlgItem(dialog, 1878), BM_CLICK, 0, 0);  // 换手率
            ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        }, ModalCloser::Command(IDOK));  // one click
        main->SendMessage(WM_COMMAND, 30128);
        // Shows that the dialog really came up, which separates a command that opened nothing from
        // one that opened the wrong report.
        EXPECT_TRUE(closer.Acted());
    }
    auto* interval = dynamic_cast<CGridPhaseReport*>(ShownTable());
    ASSERT_NE(interval, nullptr) << "确定 opens the interval report";
    EXPECT_EQ(interval->Session().GetKind(), kIntervalTurnoverKind);
    EXPECT_EQ(interval->Session().GetRequest().endDate, 20240301);
    // 2024 is a leap year: 30 days lead from January 1 to January 31, 29 more to February 29 and
    // one more to March 1, 60 in all.
    EXPECT_EQ(interval->Session().GetBegin(), 20240101) << "60 days before the end";
    EXPECT_EQ(GetPageFrameCount(), 1);

    // Opened again over the interval report, the dialog starts at its period and kind.
    int start = 0, end = 0;
    // Starts at the opposite of what is expected, as the two dates start at 0, so a handler that
    // never ran cannot pass the checks below.
    UINT turnover = BST_UNCHECKED;
    {
        // The values are read while the dialog is open, since its controls are gone once the
        // command returns. Cancelling leaves the report as it is.
        ModalCloser closer("阶段排序", [&](HWND dialog) {
            start = ReadPicker(dialog, kStageSortStartPicker);
            end = ReadPicker(dialog, kStageSortEndPicker);
            turnover = static_cast<UINT>(::SendMessageA(::GetDlgItem(dialog, 1878), BM_GETCHECK, 0, 0));
            ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        });
        main->SendMessage(WM_COMMAND, 30128);
        EXPECT_TRUE(closer.Acted());
    }
    EXPECT_EQ(start, 20240101);
    EXPECT_EQ(end, 20240301);
    EXPECT_EQ(turnover, static_cast<UINT>(BST_CHECKED));

    // The frame's 30105 runs it without preset dates: today's trading date and 30 days before.
    {
        ModalCloser closer("阶段排序", [&](HWND dialog) {
            start = ReadPicker(dialog, kStageSortStartPicker);
            end = ReadPicker(dialog, kStageSortEndPicker);
            ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        });
        CZqChildFrame* frame = FindPageFrame(26024, FALSE);
        ASSERT_NE(frame, nullptr);
        // Sent to the page frame itself, where the two runs above went through the main window.
        frame->SendMessage(WM_COMMAND, 30105);
        EXPECT_TRUE(closer.Acted());
    }
    // Dates in this packed form sort like the calendar. A start after 20240301 shows that the
    // report's old period was not carried into the dialog.
    EXPECT_GT(start, 20240301);
    interval = dynamic_cast<CGridPhaseReport*>(ShownTable());
    ASSERT_NE(interval, nullptr);
    // The expected dates are those the dialog showed, because they depend on the day the test
    // runs.
    EXPECT_EQ(interval->Session().GetRequest().endDate, end);
    EXPECT_EQ(interval->Session().GetBegin(), start);
    // The report showed the turnover kind before, so this also shows that the old kind was not
    // carried over.
    EXPECT_EQ(interval->Session().GetKind(), kIntervalGainKind) << "the dialog's first sort type";
    SetToolFrameServices(nullptr);
    SetAnalysisPageWarning(nullptr);
}

TEST_F(ReportAnalysisCommandTest, TimeAndStocksOfAnIntervalReportRunThePeriodDialogWhoseOkRewritesTheSession)
{
    BuildColumnDictionary();
    SetAnalysisPageWarning([](HWND, const char*, const char*, UINT, const char*) { return IDOK; });
    InstallToolFrameServices();
    InstallReportPeriodDialog();  // what the start-up installs
    CWnd* main = app->m_pMainWnd;
    main->SendMessage(WM_COMMAND, 30107);
    {
        // An interval report of 2024-01-01 to 2024-03-01.
        ModalCloser closer("阶段排序", [](HWND dialog) {
            SetPicker(dialog, kStageSortStartPicker, 2024, 1, 1);
            SetPicker(dialog, kStageSortEndPicker, 2024, 3, 1);
            ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        });
        main->SendMessage(WM_COMMAND, 30128);
        EXPECT_TRUE(closer.Acted());
    }
    auto* interval = dynamic_cast<CGridPhaseReport*>(ShownTable());
    ASSERT_NE(interval, nullptr);
    // Fatal if wrong, since the remaining steps measure their changes against this period.
    ASSERT_EQ(interval->Session().GetBegin(), 20240101);
    CZqChildFrame* frame = FindPageFrame(26024, FALSE);
    ASSERT_NE(frame, nullptr);

    // Cancel leaves the session as it was.
    const int32_t end = interval->Session().GetRequest().endDate, begin = interval->Session().GetBegin();
    int shownFirst = 0, shownLast = 0;
    {
        ModalCloser closer("设置更改", [&](HWND dialog) {
            shownFirst = ReadPicker(dialog, kSelDatetimeFirstPicker);
            shownLast = ReadPicker(dialog, kSelDatetimeLastPicker);
            ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        });
        frame->SendMessage(WM_COMMAND, 30130);
        EXPECT_TRUE(closer.Acted());
    }
    // The dialog opens on the session's own period, so the readings must equal the values taken
    // before the command.
    EXPECT_EQ(shownFirst, begin);
    EXPECT_EQ(shownLast, end);
    EXPECT_EQ(interval->Session().GetRequest().endDate, end);

    // 选择 opens the frame's range chooser over the dialog, which reads the dialog's list.
    {
        // Two dialogs are nested here, so two closers are alive together, each waiting for its own
        // caption. The handler of the period dialog presses the button, and the handler of the
        // chooser then ends both.
        bool chooserShown = false;
        ModalCloser chooser("选择范围", [&](HWND dialog) {
            chooserShown = true;
            ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
            // The chooser is owned by the period dialog, so the owner is the window still waiting
            // below it. Without this second cancel that dialog would stay open and the command
            // sent to the frame would not return.
            if (const HWND period = ::GetWindow(dialog, GW_OWNER))
                ::PostMessageA(period, WM_COMMAND, IDCANCEL, 0);
        });
        ModalCloser closer("设置更改", [&](HWND dialog) {
            ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(kSelDatetimeChoose, BN_CLICKED),
                           reinterpret_cast<LPARAM>(::GetDlgItem(dialog, kSelDatetimeChoose)));
        });
        frame->SendMessage(WM_COMMAND, 30130);
        EXPECT_TRUE(closer.Acted());
        EXPECT_TRUE(chooser.Acted());
        EXPECT_TRUE(chooserShown);
    }

    // A new period and the chooser's list: the report's begin, end and range follow.
    RangeItem chosenItem{"600000", kRangeItemStockCode};
    // The array holds a bare pointer to the local item, so the item has to outlive the dialog's
    // use of the list. Both are declared outside the closer's block for that.
    CPtrArray chosen;
    chosen.Add(&chosenItem);
    {
        ModalCloser closer("设置更改", [&](HWND dialog) {
            SetPicker(dialog, kSelDatetimeFirstPicker, 2024, 2, 20);
            SetPicker(dialog, kSelDatetimeLastPicker, 2024, 3, 5);
            // The list is sent and the IDOK after it is posted, so the dialog has received the
            // list before it handles 确定.
            AfxSendInProcess(dialog, ::RegisterWindowMessageA("Compile Data"), 1, reinterpret_cast<LPARAM>(&chosen));
            ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        });
        frame->SendMessage(WM_COMMAND, 30130);
        EXPECT_TRUE(closer.Acted());
    }
    interval = dynamic_cast<CGridPhaseReport*>(ShownTable());
    ASSERT_NE(interval, nullptr);
    // Both dates differ from the first period, 20240101 to 20240301, so a session left unchanged
    // fails here.
    EXPECT_EQ(interval->Session().GetRequest().endDate, 20240305);
    EXPECT_EQ(interval->Session().GetBegin(), 20240220);
    // Fatal, because the next line reads the first element.
    ASSERT_EQ(interval->Session().GetRange().GetSize(), 1);
    EXPECT_EQ(CString(static_cast<const RangeItem*>(interval->Session().GetRange()[0])->name), CString("600000"));
    // The chooser, the frame services and the warning handler all live outside the fixture and are
    // cleared for the next test.
    GetIntensityReportDialogs().chooseRange = nullptr;
    SetToolFrameServices(nullptr);
    SetAnalysisPageWarning(nullptr);
}
