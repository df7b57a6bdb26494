// CDefFinance: the finance pane ("财") of the right-hand view: the current stock's finance
// figures as label and value rows of a finance grid.
#pragma once
#include "platform/classlib/String.h"
#include "shared/market/FinanceFile.h"
#include "tickdesk/pages/DefRightBase.h"

class CGridFinance;

constexpr UINT kFinancePaneGridId = 1002;
constexpr int kFinanceLabelColumn = 11080;
constexpr int kFinanceValueColumn = 11081;

// The row label of a finance field: the column's heading, with the pane's own names of three.
CString FinancePaneLabel(int fieldId);

class CDefFinance : public CDefRightBase {
    DECLARE_DYNAMIC(CDefFinance)
public:
    CZqGridTable* CreateGrid() override;
    // The stock's rows; the number of rows written, 0 without a stock or a finance grid.
    int ShowStock(const StockEntry* stock) override;
    // One label and value row at the counter: the next counter, or -1 for a field without a name.
    int AddFinanceRow(CGridFinance* grid, int fieldId, int row);

private:
    FinanceRecord m_finance{};
    bool m_hasFinance = false;
};
