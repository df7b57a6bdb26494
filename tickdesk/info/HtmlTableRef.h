// CHtmlTableRef: a TABLE as a plain grid: rows, columns by the spans of row 0, its span map,
// inserting and deleting rows and columns, and its attributes. Its messages are owned by
// m_pMsgParent (not counted) or the thread's main window.
#pragma once
#include <vector>
#include "tickdesk/info/HtmlTableRowRef.h"

class CWnd;

class CHtmlTableRef : public CHtmlElementRef {
public:
    CHtmlTableRef() = default;
    explicit CHtmlTableRef(CHtmlDomNode* pElement);
    explicit CHtmlTableRef(const CHtmlElementRef& element) : CHtmlTableRef(element.GetNode()) {}
    CHtmlTableRef(const CHtmlTableRef& other);
    CHtmlTableRef& operator=(const CHtmlTableRef& other);
    ~CHtmlTableRef();

    BOOL IsValid() const override { return m_pTable != nullptr; }

    int GetRowCount() const;
    CHtmlTableRowRef GetRow(int nIndex) const;
    int GetColumnCount() const;
    CHtmlTableCellRef GetCell(int nRow, int nColumn, BOOL bAllowSpanned) const;
    // rows x columns spans where cells start, 0 elsewhere; FALSE (with the message) for row
    // spans, ragged rows or a grid beyond the cell bound.
    BOOL GetSpanMap(int& nRows, int& nColumns, std::vector<int>& map) const;
    // nCells < 0: as many cells as the table has columns.
    CHtmlTableRowRef InsertRow(int nIndex, int nCells);
    BOOL InsertColumn(int nColumn);
    BOOL DeleteRow(int nIndex);
    BOOL DeleteColumn(int nColumn);
    BOOL RemoveCoveredColumns(BOOL bResult);

    BOOL SetRules(int nRules);  // 0 all, 1 rows, 2 cols, 3 none
    int GetRules() const;
    void SetBgColor(LPCSTR lpszColor);
    CString GetBgColor() const;
    BOOL SetCellSpacing(LPCSTR lpszValue);
    CString GetCellSpacing() const;
    BOOL SetCellPadding(LPCSTR lpszValue);
    CString GetCellPadding() const;
    BOOL SetBorder(LPCSTR lpszValue);
    CString GetBorder() const;
    BOOL SetBorderColor(LPCSTR lpszValue);
    CString GetBorderColor() const;

    CWnd* m_pMsgParent = nullptr;

private:
    CString Attribute(LPCSTR lpszName, LPCSTR lpszWhenEmpty) const;
    CHtmlDomNode* m_pTable = nullptr;
};
