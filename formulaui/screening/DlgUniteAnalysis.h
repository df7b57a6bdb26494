// CDlgUniteAnalysis: "联动分析" of the formula library: one row per company of
// UniteAnalyseStock.ini with its A, B and H share side by side, in the columns the user picks
// from the header's menu and that UniteAnalyseColName.def keeps (the main program's own
// 联动分析 reads and writes the same two files). Every request makes a new window, which
// deletes itself when it is destroyed.
#pragma once
#include <vector>
#include "formulaui/manager/ReportListCtrl.h"
#include "platform/classlib/String.h"
#include "shared/market/UniteAnalysisFiles.h"
#include "shared/skin/VelBaseDialog.h"

class StockEntry;

// In a namespace of its own: the main program's 联动分析 has the same name, and a program may
// link both.
namespace formulaui {

class CDlgUniteAnalysis : public CVelBaseDialog {
public:
    enum : UINT { kTemplate = 7010, kList = 1104, kFirstCommand = 11223, kLastCommand = 11323 };
    // Services of the main program.
    static constexpr WPARAM kServiceStock = 19;          // lParam: StockKey* -> StockEntry*
    static constexpr WPARAM kServiceFurtherShare = 20;   // lParam: a further share of the company
    static constexpr WPARAM kServiceFinance = 65541;     // lParam: StockKey* -> finance record
    // "Compile Data" from the header: lParam is the column under the cursor.
    static constexpr WPARAM kHeaderColumn = 10;
    static constexpr int kColumnWidth = 70;

    // One company: the main program's entries of its A, B and H share, each null when absent.
    struct ShareSet {
        const StockEntry* shares[kUniteSideCount] = {};
    };
    struct Row {
        std::vector<CString> cells;  // one per column
        int set = 0;                 // index of its share set
        int position = 0;
    };

    explicit CDlgUniteAnalysis(CWnd* parent);
    ~CDlgUniteAnalysis() override;

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnOK() override {}
    void OnCancel() override;

    // A header command: 11271 deletes the current column, a column id puts that column in
    // place of the current one or appends it.
    void ColumnCommand(UINT id);
    // A column click: the same column again flips the direction, a new one starts descending.
    void SortBy(int column);
    // The list line's company opened in the main program; false when it has no share.
    bool OpenLine(int line);

    const std::vector<ShareSet>& ShareSets() const { return m_sets; }
    const std::vector<UniteColumnSpec>& Columns() const { return m_columns; }
    const std::vector<Row>& Rows() const { return m_rows; }
    int CurrentColumn() const { return m_currentColumn; }
    CReportListCtrl& List() { return m_list; }
    CString StockFilePath() const { return m_stockPath; }
    CString ColumnFilePath() const { return m_columnPath; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    LRESULT SendService(WPARAM code, LPARAM value) const;
    const StockEntry* LookUp(const StockKey& key) const;
    void LoadShareSets();
    void ComputeColumn(size_t column);
    CString CellText(int id, const ShareSet& set) const;
    void ListRows();
    void OpenShare(const StockEntry* share) const;
    void SaveColumns();

    CReportListCtrl m_list;
    std::vector<ShareSet> m_sets;
    std::vector<UniteColumnSpec> m_columns;
    std::vector<Row> m_rows;
    CString m_stockPath;
    CString m_columnPath;
    int m_currentColumn = -1;
    int m_sortColumn = -1;
    int m_sortDirection = 0;
    bool m_saved = false;
    CDlgUniteAnalysis* m_self = nullptr;  // the cell the base clears before it deletes the object
};

}  // namespace formulaui
