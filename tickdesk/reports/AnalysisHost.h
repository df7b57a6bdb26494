// What an analysis session asks of the table that shows it: the grid's columns, rows and sort
// state, the page's numbered texts, the progress window and the block lists. The analysis
// report base is this host; tests stand in for it.
#pragma once
#include <cstdint>
#include <vector>
#include "platform/classlib/PtrArray.h"
#include "platform/classlib/String.h"

class StockEntry;

// A column of the grid as the session sees it.
struct AnalysisGridColumn {
    int id = -1;
    CString caption;  // the column dictionary's caption
};

// Numbers of the page's texts.
constexpr int kInfoTextRange = 10221;
constexpr int kInfoTextPeriod = 10223;
constexpr int kInfoTextSummary = 10225;

class AnalysisHost {
public:
    virtual ~AnalysisHost() = default;

    virtual std::vector<AnalysisGridColumn> GetGridColumns() = 0;
    // Appends a grid column for the item, with its format, word and width from the caption.
    virtual void AddGridColumn(int columnId, const CString& caption) = 0;
    virtual void InvalidateGrid() = 0;

    virtual void AppendRowStock(StockEntry* stock) = 0;
    // The table after a run: the rows of count result stocks over the pages.
    virtual void LayOutResultRows(int count) = 0;
    // The row list after the fixed rows, in this order; the current page shown again.
    virtual void SetRowOrder(const std::vector<StockEntry*>& stocks) = 0;
    // 名称 and 代码 order the rows as the base table's report request does.
    virtual void SortRowsByNameOrCode(int columnId) = 0;
    // The column's dictionary flags ask for sorting by absolute value (0x800000).
    virtual bool IsAbsoluteSortColumn(int columnId) = 0;
    virtual int GetSortColumnIndex() = 0;  // -1 none
    virtual bool IsSortAscending() = 0;
    virtual void SetSort(int columnIndex, bool ascending) = 0;
    // The stocks of the table's rows.
    virtual int CollectRowStocks(CPtrArray& stocks) = 0;

    // Deletes the rows and lays the table out again, and starts what the table runs.
    virtual void RestartTable() = 0;
    virtual void ShowPageText(int number, const CString& text) = 0;
    virtual void AddStocksToBlock(const CString& block, CPtrArray& stocks) = 0;
    // The run's progress window: text and bar, and its end. Nothing when there is none.
    virtual void ShowProgress(const CString& text, double fraction) = 0;
    virtual void CloseProgress() = 0;
    // A modal warning titled "报表分析提示".
    virtual void ShowWarning(const CString& text) = 0;
};
