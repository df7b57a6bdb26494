#include "tickdesk/frame/ReportPeriodDialog.h"
#include <vector>
#include "formula/engine/RangeItem.h"
#include "tickdesk/reports/AnalysisSession.h"
#include "tickdesk/reports/GridIntensityReport.h"
#include "tickdesk/tools/DlgSelDatetime.h"

namespace {

void FreeItems(CPtrArray& list)
{
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        delete static_cast<RangeItem*>(list.GetAt(i));
    list.RemoveAll();
}

}  // namespace

bool ChooseReportPeriod(CWnd* parent, AnalysisSession& session)
{
    CalcRequest& request = session.GetRequest();
    ReportPeriodSettings record;
    record.flags = (request.flags & kAnalysisExactExRights) != 0 ? kPeriodExactExRights : 0;
    record.lastDay = static_cast<uint32_t>(request.endDate > 0 ? request.endDate : 0);
    const int days = AnalysisSession::GetBeginDayCount(session.GetBegin(), request.endDate);
    record.dayCount = static_cast<uint32_t>(days > 0 ? days : 0);
    CPtrArray list;
    const CPtrArray& range = session.GetRange();
    for (INT_PTR i = 0; i < range.GetSize(); ++i)
        if (const auto* item = static_cast<const RangeItem*>(range.GetAt(i)))
            list.Add(new RangeItem(*item));
    bool changed = false;
    {
        CDlgSelDatetime dialog(parent, &record, &list);
        changed = dialog.DoModal() == IDOK;
    }
    if (changed) {
        request.endDate = static_cast<int32_t>(record.lastDay);
        session.SetBegin(AnalysisSession::GetBeginFromDayCount(static_cast<int>(record.dayCount), request.endDate));
        request.flags = static_cast<uint16_t>((record.flags & kPeriodExactExRights) != 0
                                                  ? request.flags | kAnalysisExactExRights
                                                  : request.flags & ~kAnalysisExactExRights);
        std::vector<RangeItem> entries;
        for (INT_PTR i = 0; i < list.GetSize(); ++i)
            entries.push_back(*static_cast<const RangeItem*>(list.GetAt(i)));
        session.SetRangeEntries(entries);
        session.ShowPeriodText();
        session.ShowRangeText();
    }
    FreeItems(list);
    return changed;
}

void InstallReportPeriodDialog() { GetIntensityReportDialogs().chooseRange = &ChooseReportPeriod; }
