#include "tickdesk/pages/ReportAnalysisCommand.h"
#include <cstring>
#include "chartlib/objects/ChartOpenRequest.h"
#include "tickdesk/frame/FrameServices.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/globals/InProcessMessages.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/pages/PageTemplates.h"
#include "tickdesk/pageviews/TableBaseWndReportAnalysis.h"
#include "tickdesk/pageviews/ViewReportAnalysis.h"
#include "tickdesk/reports/GridPhaseReport.h"
#include "platform/classlib/WinThread.h"
#include "shared/market/Dates.h"
#include "tickdesk/tools/DlgStageSort.h"
#include "tickdesk/tools/ToolFrameServices.h"

namespace {

constexpr int kReportAnalysisPage = 26024;
constexpr int kIntervalReportCommand = 30128;

CGridPhaseReport* ShownPhaseReport(CViewReportAnalysis* page)
{
    return page != nullptr ? dynamic_cast<CGridPhaseReport*>(page->GetTable()) : nullptr;
}

constexpr int kIntervalDefaultDays = 30;

bool IsYmd(int32_t date) { return date >= 19780101 && date <= 20380101; }

// The interval report shown by the active page frame, or null.
CGridPhaseReport* ActivePhaseReport()
{
    auto* frame = dynamic_cast<CZqChildFrame*>(GetToolFrameServices().GetActiveFrame());
    auto* page = frame != nullptr ? dynamic_cast<CViewReportAnalysis*>(frame->GetActiveCutPage()) : nullptr;
    return ShownPhaseReport(page);
}

// 30128: the stage dialog over the 30 days ending on the weekday before today, or over the kind and
// period of the interval report the active frame shows; its 确定 opens the report through
// the frame.
int RunIntervalDialog()
{
    int end = GetPreviousWeekday(GetTodayDate());
    time_t endTime = end > 0 ? PackedDateToTime(end, 0) : 0;
    time_t startTime = endTime > 0 ? endTime - static_cast<time_t>(kIntervalDefaultDays) * 86400 : 0;
    int kind = 0;
    if (CGridPhaseReport* shown = ActivePhaseReport()) {
        kind = shown->Session().GetKind();
        const int32_t shownEnd = shown->Session().GetRequest().endDate;
        const int32_t shownBegin = shown->Session().GetBegin();
        if (IsYmd(shownBegin) && IsYmd(shownEnd) && shownBegin <= shownEnd) {
            endTime = PackedDateToTime(shownEnd, 0);
            startTime = PackedDateToTime(shownBegin, 0);
        }
    }
    CDlgStageSort dialog(AfxGetMainWnd());
    dialog.SetTimes(startTime, endTime);
    dialog.SetSortCommand(kind);
    return dialog.DoModal() == IDOK ? TRUE : FALSE;
}

void SendToTable(CGridReportAnalysisBase* table, int command, LPARAM lParam)
{
    if (table != nullptr && table->GetSafeHwnd() != NULL)
        SendInProcess(table->GetSafeHwnd(), GetRegisteredMessageId(kMsgCompileData), static_cast<WPARAM>(command),
                      lParam);
}

}  // namespace

int OpenReportAnalysisCommand(int command)
{
    CZqChildFrame* frame = nullptr;
    CViewReportAnalysis* page = nullptr;
    auto findPage = [&] {
        frame = FindPageFrame(kReportAnalysisPage, TRUE);
        page = frame != nullptr ? dynamic_cast<CViewReportAnalysis*>(frame->GetActiveCutPage()) : nullptr;
        return page != nullptr;
    };
    if (command == kIntervalReportCommand)
        return RunIntervalDialog();
    const int kind = ReportKindOfCommand(command);
    if (kind != kOpenTypeBlockReport && kind != kOpenTypeStrength && kind != kOpenTypeTechSort &&
        kind != kOpenTypeInterval)
        return FALSE;
    if (page == nullptr && !findPage())
        return FALSE;
    ChartOpenRequest request;
    std::memset(&request, 0, sizeof request);
    request.openType = kind;
    const int32_t id = command;  // the interval report reads its kind from the third word
    std::memcpy(&request.stock, &id, sizeof id);
    // An interval report already shown changes its kind and keeps its table.
    if (CGridPhaseReport* shown = kind == kOpenTypeInterval ? ShownPhaseReport(page) : nullptr) {
        SendToTable(shown, command, -2);
        shown->SetReportRequest(&request);
        // The kept table's tab names the kind it now shows.
        if (CTableBaseWndReportAnalysis* window = page->GetAnalysisWindow())
            window->SetTabText(&request, -1);
        SendToTable(shown, command, -1);
        return TRUE;
    }
    if (!page->OpenAnalysis(request))
        return FALSE;
    // The block report starts its own refresh; the others are started as the page frame would.
    if (kind == kOpenTypeTechSort || kind == kOpenTypeInterval || kind == kOpenTypeStrength)
        SendToTable(page->GetTable(), command, -1);
    return TRUE;
}
