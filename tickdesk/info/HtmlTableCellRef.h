// CHtmlTableCellRef: a TD or TH cell; its grid column, row and table, splitting and merging.
#pragma once
#include "tickdesk/info/HtmlElementRef.h"

class CHtmlTableRef;
class CHtmlTableRowRef;

class CHtmlTableCellRef : public CHtmlElementRef {
public:
    CHtmlTableCellRef() = default;
    explicit CHtmlTableCellRef(CHtmlDomNode* pElement);
    explicit CHtmlTableCellRef(const CHtmlElementRef& element) : CHtmlTableCellRef(element.GetNode()) {}
    CHtmlTableCellRef(const CHtmlTableCellRef& other);
    CHtmlTableCellRef& operator=(const CHtmlTableCellRef& other);
    ~CHtmlTableCellRef();

    BOOL IsValid() const override { return m_pCell != nullptr; }

    void SetBgColor(LPCSTR lpszColor);
    int GetColSpan() const;
    BOOL SetColSpan(int nSpan);
    // The sum of the spans of the cells before it in its row.
    int GetColumnIndex() const;
    CHtmlTableRowRef GetRow() const;
    int GetRowIndex() const;
    // The table, its message parent null.
    CHtmlTableRef GetTable() const;
    void Split();
    // FALSE without a right neighbour cell.
    BOOL MergeWithRight();

private:
    CHtmlDomNode* m_pCell = nullptr;
};
