#include <cstring>
#include "chartlib/panes/ChartInputPorts.h"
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

void InstallTopPageLiveListener()
{
    SetLiveMoneyFlowListener(&CViewTopPage::OnLiveMoneyFlow);
    // Page Up and Page Down on a K-line pane leave the chosen day: the pages show none.
    SetSelectedDayClearer([](CZqView*) {
        std::memset(&GetMoneyFlowDayRecord(), 0, sizeof(MoneyFlowDayRecord));
        CViewTopPage::RepaintRegisteredPages();
    });
}
