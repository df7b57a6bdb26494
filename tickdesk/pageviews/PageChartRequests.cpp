/*
 * Answers the requests that chart objects send to their page. OnChartRequest picks a branch by
 * code and reads data as that code needs it: a record, a point, a hint, a pane or a figure. A
 * small-view record is also written to, since creation leaves the new window in it for later show,
 * hide and destroy requests. Two function pointers set from outside supply the HTML view and the
 * line kind, and either may be null. The date helpers work on numbers alone and touch no page.
 */
#include "tickdesk/pageviews/PageChartRequests.h"
#include "shared/market/SeamRegistry.h"
#include <ctime>
#include "chartlib/panes/InfoMineList.h"
#include "chartlib/settings/MainWndTip.h"
#include "platform/classlib/RegisteredMessage.h"
#include "shared/market/PlainFileName.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/WriteReadStandardConfig.h"
#include "shared/skin/VelMenu.h"
#include "shared/skin/VelMenuTracking.h"
#include "chartlib/panes/CutTechAnalysis.h"
#include "chartlib/objects/FigureLines.h"
#include "shared/market/MarketTables.h"
#include "tickdesk/pageviews/DataEditWindow.h"
#include "tickdesk/pageviews/PageIntervalStatistics.h"
#include "tickdesk/pageviews/ReportCommandDialogs.h"
#include "tickdesk/pageviews/TableBaseWnd.h"
#include "tickdesk/pageviews/ViewCutPage.h"

namespace {

// Null until its setter runs; a create request then answers 0 and leaves the record's window as it
// was.
SmallHtmlViewMaker g_htmlMaker = nullptr;
MainLineKindQuery g_lineKind = nullptr;

constexpr int kSmallViewDestroy = 1;
constexpr int kSmallViewCreate = 2;
constexpr int kSmallViewShow = 3;
constexpr int kSmallViewHide = 4;

int SmallViewRequestOf(CViewCutPage* pPage, SmallViewRequest* pRequest)
{
    if (pRequest == nullptr)
        return 0;
    CWnd* pWindow = pRequest->window;
    // A CWnd can outlive its window, so the handle is tested as well as the pointer; destroy, show
    // and hide do nothing without a live one.
    const bool live = pWindow != nullptr && pWindow->GetSafeHwnd() != NULL && ::IsWindow(pWindow->GetSafeHwnd());
    switch (pRequest->kind) {
    case kSmallViewDestroy:
        if (live)
            pWindow->DestroyWindow();
        return 0;
    case kSmallViewCreate: {
        if (g_htmlMaker == nullptr)
            return 0;
        CWnd* pView = g_htmlMaker(pPage, kSmallHtmlViewId, SmallViewPageName());
        if (pView != nullptr && pView->GetSafeHwnd() != NULL) {
            // The view starts with no area, so it covers nothing of the chart until it is given a
            // place.
            pView->MoveWindow(0, 0, 0, 0, FALSE);
            pView->UpdateWindow();
        }
        // Stored even when null; the result 1 or 0 tells the chart object whether there is a view.
        pRequest->window = pView;
        return static_cast<int>(pView != nullptr);
    }
    case 0:
    case kSmallViewShow:
        // Showing and enabling go together, as do hiding and disabling, so a hidden view takes no
        // input. The visibility test makes a repeated request do nothing.
        if (live && !pWindow->IsWindowVisible()) {
            pWindow->ShowWindow(SW_SHOW);
            pWindow->EnableWindow(TRUE);
        }
        return 0;
    case kSmallViewHide:
        if (live && pWindow->IsWindowVisible()) {
            pWindow->ShowWindow(SW_HIDE);
            pWindow->EnableWindow(FALSE);
        }
        return 0;
    default:
        return 0;
    }
}

int TrackFigureMenu(CViewCutPage* pPage, UINT menuId, const POINT* pPoint)
{
    CVelMenu menu;
    if (!menu.LoadMenu(menuId))
        return 0;
    CMenu* pPopup = menu.GetSubMenu(0);
    if (pPopup == nullptr)
        return 0;
    // Only menu 26009 has the radio group. A kind outside 28724-28728, or no query, leaves the
    // menu's marks as loaded.
    if (menuId == 26009 && g_lineKind != nullptr) {
        const int lineKind = g_lineKind(pPage);
        if (lineKind >= 28724 && lineKind <= 28728)
            ::CheckMenuRadioItem(pPopup->GetSafeHmenu(), 28724, 28728, static_cast<UINT>(lineKind), MF_BYCOMMAND);
    }
    POINT point = pPoint != nullptr ? *pPoint : POINT{0, 0};
    if (pPoint == nullptr)
        ::GetCursorPos(&point);
    // The popup belongs to the local menu object, which must stay alive until tracking ends. The
    // result 1 means the menu was shown, whatever was chosen.
    TrackVelMenuPopup(pPage, pPopup->GetSafeHmenu(), point.x, point.y, TPM_LEFTALIGN | TPM_RIGHTBUTTON);
    return 1;
}

}  // namespace

ZQ_SEAM(SmallHtmlViewMaker);
void SetSmallHtmlViewMaker(SmallHtmlViewMaker maker) { ZQ_SEAM_SET(SmallHtmlViewMaker, maker); g_htmlMaker = maker; }
ZQ_SEAM(MainLineKindQuery);
void SetMainLineKindQuery(MainLineKindQuery query) { ZQ_SEAM_SET(MainLineKindQuery, query); g_lineKind = query; }

CString SmallViewPageName()
{
    CString page;
    const CString file = GetFolderPath(kFolderSetting) + "FilterMenu.cfg";
    if (ReadProfileString("选项", "右边小图htm", page, file) == 0 || page.IsEmpty() || !IsPlainFileName(page))
        return "right.htm";
    return page;
}

int32_t PackedTimeToDate(uint32_t packed)
{
    // For example 3403151030 gives 34 + 1990 = 2024 and 3151030 / 10000 = 315, so 20240315. The
    // arithmetic is unsigned because such values exceed the signed 32-bit range from 2012 on.
    const uint32_t year = packed / 100000000u + 1990u;
    const uint32_t monthDay = (packed % 100000000u) / 10000u;
    return static_cast<int32_t>(year * 10000u + monthDay);
}

IntervalDates IntervalDateForm(int period, int32_t start, int32_t end, int multiKind, int32_t marketDay)
{
    // Minute ends come in as signed words; the casts restore the packed value before it is split.
    const auto minutes = [&] {
        return IntervalDates{PackedTimeToDate(static_cast<uint32_t>(start)), PackedTimeToDate(static_cast<uint32_t>(end)),
                             2};
    };
    if (period >= 1 && period <= 5)
        return minutes();
    if (period >= 6 && period <= 8)
        return {start, end, 1};
    // Period 9 depends on multiKind: 1 converts packed ends, 2 ignores both ends and uses one day,
    // and other values fall through to the day form with the ends unchanged.
    if (period == 9) {
        if (multiKind == 1)
            return minutes();
        if (multiKind == 2) {
            int32_t day = marketDay;
            if (day <= 0) {
                const std::time_t now = std::time(nullptr);
                std::tm local{};
                localtime_s(&local, &now);
                // tm_year counts from 1900 and tm_mon from 0: 124, 2 and 15 make 20240315.
                day = (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
            }
            return {day, day, 2};
        }
    }
    return {start, end, 1};
}

int OpenDataMaintainWindow(CViewCutPage* pPage, LPARAM pane)
{
    // A reference to the shared pointer, so clearing it below and passing its address act on the
    // one record of the open window.
    CWnd*& window = DataEditWindowPointer();
    if (IsDataEditWindowOpen()) {
        window->SetFocus();
        return 1;
    }
    // The pane's own request: only a K-line pane that exists now.
    if (pane == 0 || !CCutTechAnalysis::IsLivePane(reinterpret_cast<const void*>(pane)))
        return 0;
    window = nullptr;
    return RunDataMaintainDialog(reinterpret_cast<CCutTechAnalysis*>(pane), pPage, &window) != nullptr ? 1 : 0;
}

int OnChartRequest(CViewCutPage* pPage, int code, LPARAM data)
{
    if (pPage == nullptr)
        return 0;
    // A registered message number is known only at run time, so it cannot be a case label and is
    // compared before the switch. Registration yields 0 on failure, which the code > 0 test keeps
    // from matching.
    static const UINT detailReport = AfxRegisterWindowMessage("VEL_OPEN_DETAIL_REPORT");
    if (code > 0 && static_cast<UINT>(code) == detailReport)
        return data != 0 ? 1 : 0;
    switch (code) {
    case kRequestSmallView:
        return SmallViewRequestOf(pPage, reinterpret_cast<SmallViewRequest*>(data));
    case 26080:
    case 26006:
    case 26009:
        return TrackFigureMenu(pPage, static_cast<UINT>(code), reinterpret_cast<const POINT*>(data));
    case kInfoMineHintCommand: {
        // The tip of a chart object (the info-mine titles of a minute) at the cursor.
        const auto* pHint = reinterpret_cast<const InfoMineHint*>(data);
        // An empty hint shows no tip but still counts as handled.
        if (pHint != nullptr && pHint->text != nullptr && pHint->text[0] != '\0') {
            POINT at{};
            ::GetCursorPos(&at);
            ShowMessageForMainWnd(at.x, at.y, pHint->title, pHint->text, nullptr, 0);
        }
        return 1;
    }
    case kDataMaintainCommand:
        return OpenDataMaintainWindow(pPage, data);
    case kStageStatisticsCommand:
    case kIntervalStatisticsCommand:
        return RunIntervalStatistics(pPage, data);
    case kExRightDataCommand: {
        // The page's stock, modal in mode 1.
        const ChartOpenRequest* pRequest = pPage->GetOpenRequest();
        // A page without a request or stock code still opens the manager, with a null stock.
        const StockEntry* pStock = pRequest != nullptr && GetStockCodeLength(&pRequest->stock) > 0
                                       ? FindStock(&pRequest->stock, false)
                                       : nullptr;
        RunExRightManagerDialog(pPage, 1, pStock);
        return 1;
    }
    case kLineListCommand:
        // The figure's own call (LineCommand 4) with its lines.
        if (data == 0)
            return 0;
        RunDrawLineListDialog(pPage, pPage, reinterpret_cast<CZqMinuteFigure*>(data));
        return 1;
    case 30228:
        // The floating trading window moves only while it is shown; this program has none.
        return 1;
    default:
        return 0;
    }
}

int CViewCutPage::ChartCommand(int command, LPARAM param) { return OnChartRequest(this, command, param); }

const StockEntry* CViewCutPage::GetSelectedStock() const
{
    // Null both for a page without a table and for a table that gives no stock.
    const CTableBaseWnd* pTable = GetTableWnd();
    return pTable != nullptr ? pTable->GetSelectedStock() : nullptr;
}
