// CHtmlTableRowRef: a TR; its cells by index and by grid column.
#pragma once
#include "tickdesk/info/HtmlTableCellRef.h"

class CHtmlTableRowRef : public CHtmlElementRef {
public:
    CHtmlTableRowRef() = default;
    explicit CHtmlTableRowRef(CHtmlDomNode* pElement);
    CHtmlTableRowRef(const CHtmlTableRowRef& other);
    CHtmlTableRowRef& operator=(const CHtmlTableRowRef& other);
    ~CHtmlTableRowRef();

    BOOL IsValid() const override { return m_pRow != nullptr; }

    int GetCellCount() const;
    CHtmlTableCellRef GetCell(int nIndex) const;
    // The cell that starts at the column; with bAllowSpanned the cell covering it (or the last).
    CHtmlTableCellRef GetCellAtColumn(int nColumn, BOOL bAllowSpanned) const;
    // A new cell holding "<P>&nbsp;</P>" at the index.
    CHtmlTableCellRef InsertCell(int nIndex);
    // A new cell at the column, or the cell spanning it made one column wider.
    CHtmlTableCellRef InsertCellAtColumn(int nColumn);
    BOOL DeleteColumn(int nColumn);

private:
    CHtmlDomNode* m_pRow = nullptr;
};
