// CGridScreenResult: the table inside the screening dialog. It lists the stocks a screening
// run selected with ordinary quote columns, says how many were selected, and can store them
// in a block at the end of the run.
#pragma once
#include <cstdint>
#include "formula/engine/UnionCondition.h"
#include "formula/engine/UnionItem.h"
#include "tickdesk/reports/GridReportAnalysisBase.h"

constexpr int kScreenFirstKind = 30074;  // 条件选股
constexpr int kScreenLastKind = 30078;   // 插件选股
constexpr int kScreenControlId = 1001;
constexpr DWORD kScreenControlStyle = 0x50810000;
constexpr int kScreenDefaultColumns[] = {10073, 10075, 10058, 10047, 10048, 10049, 10050, 10051, 10052, 10053,
                                         10054, 10055, 10056, 10057, 10067, 10122, 10070, 10059, 10060};

inline bool IsScreenKind(int64_t kind) { return kind >= kScreenFirstKind && kind <= kScreenLastKind; }

// What the screening dialog hands over as lParam (an address of this process).
struct ScreeningRecord {
    uint16_t flags;
    const CPtrArray* range;            // RangeItem*
    const CString* blockName;          // where the selection is stored; null or empty for none
    const UnionItem* conditionItem;
    const UnionCondition* condition;
    int32_t endDate;
    int32_t begin;
};

class CGridScreenResult : public CGridReportAnalysisBase {
public:
    CGridScreenResult();

    // --- grid operations ---
    void OnFixedRowClick(GridCellId& cell, int direction) override;
    void RequestData(int flags) override;
    int OnCreateGrid(LPCREATESTRUCT createStruct) override;
    void SetColumns(LPCSTR name) override;

    // --- analysis base operations ---
    LRESULT OnAnalysisMessage(WPARAM wParam, LPARAM lParam) override;
    void EndCalculation() override;
    void BuildDefaultColumns() override {}
    void Restart() override;
    void ShowSummaryText() override;

    // The kind's pattern with the number selected and its share of the range; empty for a
    // kind without one.
    static CString FormatSummary(int kind, int64_t count, int64_t total);
    // The stocks (StockEntry*) as the rows, in array order, and the quotes of those on screen
    // asked for; null or empty leaves no rows.
    void ShowStocks(const CPtrArray* stocks);
    const CString& GetBlockName() const { return m_blockName; }
    const CString& GetColumnTemplate() const { return m_templateName; }
    const UnionItem& GetConditionItem() const { return m_conditionItem; }
    const UnionCondition& GetCondition() const { return m_condition; }

private:
    LRESULT TakeScreening(const ScreeningRecord* record);

    CString m_blockName;
    UnionItem m_conditionItem;
    UnionCondition m_condition;
};

// Service 37 of the child frame: the table made inside the screening dialog, sized to its client
// area and laid out; null when the window cannot be made. The caller owns it.
CGridScreenResult* CreateScreenResultTable(CWnd* dialog);
