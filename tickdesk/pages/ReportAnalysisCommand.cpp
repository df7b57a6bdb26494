#include "tickdesk/pages/ReportAnalysisCommand.h"
#include <cstring>
#include "chartlib/objects/ChartOpenRequest.h"
#include "tickdesk/frame/FrameServices.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/globals/InProcessMessages.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/pages/PageTemplates.h"
#include "tickdesk/pageviews/ViewReportAnalysis.h"
#include "tickdesk/reports/GridPhaseReport.h"

namespace {

constexpr int kReportAnalysisPage = 26024;
constexpr int kIntervalReportCommand = 30128;

CGridPhaseReport* ShownPhaseReport(CViewReportAnalysis* page)
{
    return page != nullptr ? dynamic_cast<CGridPhaseReport*>(page->GetTable()) : nullptr;
}

// The interval dialog is not there yet: 30128 reruns the interval report already shown with its
// own kind, or opens it on its first kind.
int IntervalCommandOf(CViewReportAnalysis* page)
{
    CGridPhaseReport* shown = ShownPhaseReport(page);
    const int kind = shown != nullptr ? shown->Session().GetKind() : -1;
    return kind >= kIntervalGainKind && kind <= kIntervalSwingKind ? kind : kIntervalGainKind;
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
    if (command == kIntervalReportCommand) {
        if (!findPage())
            return FALSE;
        command = IntervalCommandOf(page);
    }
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
