/*
 * Works on one table cell: its colour, its span, its place in the grid, and splitting or merging
 * it with its right neighbour. Positions are not stored but worked out from the siblings and the
 * enclosing row and table on each call, so they follow changes to the document. Split and
 * MergeWithRight combine these lookups with span changes to keep the columns of the rows in step.
 */
#include "tickdesk/info/HtmlTableCellRef.h"
#include "platform/html/HtmlDomTable.h"
#include "tickdesk/info/HtmlTableRef.h"
#include "tickdesk/info/HtmlTextHelpers.h"

CHtmlTableCellRef::CHtmlTableCellRef(CHtmlDomNode* pElement) : CHtmlElementRef(pElement)
{
    Assign(m_pCell, ElementOf(HtmlNodePart::TableCell));
}

CHtmlTableCellRef::CHtmlTableCellRef(const CHtmlTableCellRef& other) : CHtmlElementRef(other)
{
    Assign(m_pCell, other.m_pCell);
}

CHtmlTableCellRef& CHtmlTableCellRef::operator=(const CHtmlTableCellRef& other)
{
    CHtmlElementRef::operator=(other);
    Assign(m_pCell, other.m_pCell);
    return *this;
}

CHtmlTableCellRef::~CHtmlTableCellRef() { Assign(m_pCell, static_cast<CHtmlDomNode*>(nullptr)); }

void CHtmlTableCellRef::SetBgColor(LPCSTR lpszColor)
{
    if (m_pCell != nullptr)
        m_pCell->SetAttribute(L"bgcolor", HtmlTextToWide(lpszColor));
}

int CHtmlTableCellRef::GetColSpan() const { return m_pCell != nullptr ? HtmlDomTable::ColSpan(*m_pCell) : 1; }

BOOL CHtmlTableCellRef::SetColSpan(int nSpan) { return m_pCell != nullptr && HtmlDomTable::SetColSpan(*m_pCell, nSpan); }

int CHtmlTableCellRef::GetColumnIndex() const
{
    // The column is the sum of the spans before this cell in its row: after cells spanning 2 and 1
    // it is 3, although the cell is the third one.
    int column = 0;
    for (CHtmlTableCellRef c(GetPrevSibling()); c.IsValid(); c = CHtmlTableCellRef(c.GetPrevSibling()))
        column += c.GetColSpan();
    return column;
}

CHtmlTableRowRef CHtmlTableCellRef::GetRow() const { return CHtmlTableRowRef(FindAncestor("TR").GetNode()); }

int CHtmlTableCellRef::GetRowIndex() const
{
    CHtmlTableRowRef row = GetRow();
    return row.IsValid() ? static_cast<int>(HtmlDomTable::RowIndex(*row.GetNode())) : -1;
}

CHtmlTableRef CHtmlTableCellRef::GetTable() const { return CHtmlTableRef(FindAncestor("TABLE")); }

void CHtmlTableCellRef::Split()
{
    if (m_pCell == nullptr)
        return;
    CHtmlTableRowRef row = GetRow();
    CHtmlTableRef table = GetTable();
    if (!row.IsValid() || !table.IsValid())
        return;
    // Position and span are read before the row changes; the new cell goes in at c + w, directly
    // after this one's columns.
    const int r = GetRowIndex();
    const int c = GetColumnIndex();
    const int w = GetColSpan();
    CHtmlTableCellRef added = row.InsertCellAtColumn(c + w);
    // A cell of span 1 has no columns to share, so the row grows by one column. Splitting column 1
    // of a three-column table leaves this row with four cells, and the cell found at column 1 in
    // each other row gets one more span.
    if (w == 1) {
        // The other rows widen their cell in this column so the grid stays rectangular.
        const int rows = table.GetRowCount();
        for (int i = 0; i < rows; ++i) {
            if (i == r)
                continue;
            CHtmlTableCellRef other = table.GetCell(i, c, TRUE);
            if (other.IsValid())
                other.SetColSpan(other.GetColSpan() + 1);
        }
    } else {
        // The width is divided without adding a column, and an odd one favours the new cell: 5
        // becomes 2 and 3.
        SetColSpan(w / 2);
        added.SetColSpan(w - w / 2);
    }
}

BOOL CHtmlTableCellRef::MergeWithRight()
{
    if (m_pCell == nullptr)
        return FALSE;
    CHtmlTableCellRef right(GetNextSibling());
    if (!right.IsValid())
        return FALSE;
    // Both contents are taken before this cell is rewritten; they are then joined with a single
    // "&nbsp;" between them.
    const CString left = RemoveAffix(StripEnclosingTag(EscapedTextToText(GetInnerHTML()), "P"), "&nbsp;", TRUE);
    const CString rightText =
        RemoveAffix(StripEnclosingTag(EscapedTextToText(right.GetInnerHTML()), "P"), "&nbsp;", FALSE);
    SetParagraphHTML(left + "&nbsp;" + rightText);
    // The neighbour's span must be added while that cell is still in place: spans 1 and 2 become
    // 3, so the row covers as many columns as before.
    SetColSpan(GetColSpan() + right.GetColSpan());
    right.Remove();
    GetTable().RemoveCoveredColumns(TRUE);
    return TRUE;
}
