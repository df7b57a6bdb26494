#include "chartlib/quotepanels/MoneyFlowSnapshot.h"
#include "tickdesk/pageviews/ViewTopPage.h"

void CViewTopPage::OnLiveMoneyFlow(const MoneyFlowBlock& block)
{
    if (MoneyFlowLiveFlag() != 1)
        return;
    MoneyFlowDayRecord& record = GetMoneyFlowDayRecord();
    const int32_t date = record.date;
    LoadMoneyFlowClasses(reinterpret_cast<const uint8_t*>(&block), &record);
    record.date = date;
    RepaintRegisteredPages();
}

void InstallTopPageLiveListener() { SetLiveMoneyFlowListener(&CViewTopPage::OnLiveMoneyFlow); }
