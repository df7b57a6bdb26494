#include "tickdesk/pages/HistoryDayPages.h"
#include "chartlib/panes/CutStockTrend.h"
#include "tickdesk/frame/HistoryWindow.h"

void InstallHistoryDaySetter()
{
    SetHistoryDaySetter([](CCutBase* pPane, const void* pDayRecord) {
        if (auto* pTrend = dynamic_cast<CCutStockTrend*>(pPane))
            pTrend->SetHistoryDay(pDayRecord);
    });
}
