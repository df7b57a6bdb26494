// Stand-ins of the right-hand panes of a chart page: the class the finance table answers in,
// and another pane class, each showing one stock.
#pragma once
#include "platform/classlib/Wnd.h"
#include "shared/market/MarketTables.h"
#include "tickdesk/reports/RightPaneHost.h"

class CStandInPane : public CWnd, public RightPaneHost {
public:
    const StockEntry* GetPaneStock() override { return m_stock; }
    void ShowStock(const StockKey& key) { m_stock = FindStock(&key, false); }

private:
    const StockEntry* m_stock = nullptr;
};

class CDefRightChartValue : public CStandInPane {
    DECLARE_DYNAMIC(CDefRightChartValue)
};

class CDefFinance : public CStandInPane {
    DECLARE_DYNAMIC(CDefFinance)
};
