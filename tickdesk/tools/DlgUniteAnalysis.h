// CDlgUniteAnalysis: the single modeless "联动分析": one line per company of
// UniteAnalyseStock.ini with its A, B and H security side by side, in columns the user
// chooses and that UniteAnalyseColName.def keeps. Closing saves the columns and hides; the
// next show keeps lines and columns without reading the files again.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "platform/classlib/String.h"
#include "shared/market/UniteAnalysisFiles.h"
#include "shared/skin/JointAnalysisList.h"
#include "shared/skin/VelBaseDialog.h"

class StockEntry;

constexpr UINT kUniteAnalysisDialog = 7010;
constexpr int kUniteAnalysisList = 10158;
constexpr int kUniteHeaderValue = 0;
// "Compile Data" with this wParam: lParam becomes the current column index.
constexpr WPARAM kUniteCurrentColumnService = 10;
constexpr UINT kUniteFirstCommand = 11223;
constexpr UINT kUniteLastCommand = 11323;
constexpr int kUniteColumnWidth = 70;

struct UniteStockTriple {
    const StockEntry* stocks[kUniteSideCount] = {};  // A, B, H; each may be null
};

using UniteColumn = UniteColumnSpec;

struct UniteRow {
    std::vector<CString> cells;  // one per column, in column order
    const UniteStockTriple* triple = nullptr;
    int index = 0;
};

// The column dictionary's name of an id (the dialog's folder sits below the dictionary).
using UniteColumnNamer = CString (*)(int id);

class CDlgUniteAnalysis : public CVelBaseDialog {
public:
    // Reads the files and creates the window hidden over the parent.
    CDlgUniteAnalysis(CWnd* pParent, UniteColumnNamer namer);
    ~CDlgUniteAnalysis() override;

    BOOL OnInitDialog() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    void LoadStockTriples();
    void FillColumnValues(size_t column);
    void BuildHeaders();
    void FillList();
    void OnColumnCommand(UINT id);
    // A column click: the first on a column sorts descending, the next flips.
    void SortByColumn(int column);
    // The line's A, else B, else H security to the main window; false when it has none.
    bool ShowLineStock(int line);
    void SaveColumns();
    bool LoadColumns();

    static std::vector<UniteColumn> DefaultColumns();

    const std::vector<UniteColumn>& Columns() const { return m_columns; }
    const std::vector<std::unique_ptr<UniteStockTriple>>& Triples() const { return m_triples; }
    const std::vector<UniteRow>& Rows() const { return m_rows; }
    size_t CurrentColumn() const { return m_currentColumn; }
    void SetCurrentColumn(size_t column) { m_currentColumn = column; }
    CJointAnalysisList& List() { return m_list; }
    // The list's cell text of a line as shown.
    CString LineText(int line, int column) const;

private:
    void RebuildRows();
    void ShowColumnMenu(CPoint screen);
    afx_msg void OnColumnClick(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnLineDoubleClick(NMHDR* pNotify, LRESULT* pResult);
    static int CALLBACK CompareRows(LPARAM first, LPARAM second, LPARAM self);
    DECLARE_MESSAGE_MAP()

    UniteColumnNamer m_namer;
    CJointAnalysisList m_list;
    std::vector<std::unique_ptr<UniteStockTriple>> m_triples;
    std::vector<UniteColumn> m_columns;
    std::vector<UniteRow> m_rows;
    CString m_stockPath;
    CString m_columnPath;
    size_t m_currentColumn = 0;
    int m_sortColumn = 255;
    bool m_ascending = false;
};
