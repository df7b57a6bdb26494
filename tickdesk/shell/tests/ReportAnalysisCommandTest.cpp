// The main menu's analysis reports: each command opens the report analysis page with its table.
#include "PageTestApp.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/pageviews/ViewReportAnalysis.h"
#include "tickdesk/reports/GridIntensityReport.h"
#include "tickdesk/reports/GridPhaseReport.h"
#include "tickdesk/reports/GridTechSortResult.h"

using ReportAnalysisCommandTest = PageTestApp;

namespace {

CString MenuText(HMENU menu, UINT id)
{
    char text[64] = "";
    ::GetMenuStringA(menu, id, text, sizeof text, MF_BYCOMMAND);
    return text;
}

CGridReportAnalysisBase* ShownTable()
{
    CZqChildFrame* frame = FindPageFrame(26024, FALSE);
    auto* page = frame != nullptr ? dynamic_cast<CViewReportAnalysis*>(frame->GetActiveCutPage()) : nullptr;
    return page != nullptr ? page->GetTable() : nullptr;
}

}  // namespace

TEST_F(ReportAnalysisCommandTest, TheMenuHoldsTheAnalysisReports)
{
    HMENU menu = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(24101));
    ASSERT_NE(menu, nullptr);
    const struct {
        UINT id;
        const char* text;
    } items[] = {{30080, "指标排列报表(&U)"}, {30106, "热门板块分析(&R)"}, {30107, "强弱分析报表(&Q)"},
                 {30123, "涨跌幅度"},         {30124, "换手率排名"},       {30125, "量比幅度"},
                 {30126, "震荡幅度"},         {30128, "区间分析报表(&O)"}, {30083, "交易系统优选"}};
    for (const auto& item : items)
        EXPECT_EQ(MenuText(menu, item.id), CString(item.text)) << item.id;
    ::DestroyMenu(menu);
}

TEST_F(ReportAnalysisCommandTest, EachCommandOpensThePageWithItsTable)
{
    BuildColumnDictionary();
    static int warnings = 0;
    warnings = 0;
    SetAnalysisPageWarning([](HWND, const char*, const char*, UINT, const char*) {
        ++warnings;
        return IDOK;
    });
    CWnd* main = app->m_pMainWnd;

    main->SendMessage(WM_COMMAND, 30124);
    auto* interval = dynamic_cast<CGridPhaseReport*>(ShownTable());
    ASSERT_NE(interval, nullptr);
    EXPECT_EQ(interval->Session().GetKind(), kIntervalTurnoverKind);
    EXPECT_EQ(warnings, 1);

    // Another interval kind, and 30128, keep the table shown.
    main->SendMessage(WM_COMMAND, 30126);
    EXPECT_EQ(ShownTable(), interval);
    EXPECT_EQ(interval->Session().GetKind(), kIntervalSwingKind);
    main->SendMessage(WM_COMMAND, 30128);
    EXPECT_EQ(ShownTable(), interval);
    EXPECT_EQ(interval->Session().GetKind(), kIntervalSwingKind);

    main->SendMessage(WM_COMMAND, 30080);
    EXPECT_NE(dynamic_cast<CGridTechSortResult*>(ShownTable()), nullptr);
    main->SendMessage(WM_COMMAND, 30107);
    EXPECT_NE(dynamic_cast<CGridIntensityReport*>(ShownTable()), nullptr);

    // 30128 without an interval report opens it on its first kind.
    main->SendMessage(WM_COMMAND, 30128);
    interval = dynamic_cast<CGridPhaseReport*>(ShownTable());
    ASSERT_NE(interval, nullptr);
    EXPECT_EQ(interval->Session().GetKind(), kIntervalGainKind);
    EXPECT_EQ(GetPageFrameCount(), 1) << "every command reuses the one page";
    SetAnalysisPageWarning(nullptr);
}
