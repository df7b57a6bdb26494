#include "tickdesk/pages/ReportAnalysisCommand.h"
#include <cstring>
#include "chartlib/objects/ChartOpenRequest.h"
#include "tickdesk/frame/FrameServices.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/pages/PageTemplates.h"
#include "tickdesk/pageviews/ViewReportAnalysis.h"

namespace {
constexpr int kReportAnalysisPage = 26024;
}  // namespace

int OpenReportAnalysisCommand(int command)
{
    const int kind = ReportKindOfCommand(command);
    if (kind != kOpenTypeBlockReport && kind != kOpenTypeStrength)
        return FALSE;
    CZqChildFrame* frame = FindPageFrame(kReportAnalysisPage, TRUE);
    auto* page = frame != nullptr ? dynamic_cast<CViewReportAnalysis*>(frame->GetActiveCutPage()) : nullptr;
    if (page == nullptr)
        return FALSE;
    ChartOpenRequest request;
    std::memset(&request, 0, sizeof request);
    request.openType = kind;
    return page->OpenAnalysis(request);
}
