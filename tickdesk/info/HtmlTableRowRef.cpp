#include "tickdesk/info/HtmlTableRowRef.h"
#include "platform/html/HtmlDomTable.h"
#include "tickdesk/info/HtmlTableRef.h"

CHtmlTableRowRef::CHtmlTableRowRef(CHtmlDomNode* pElement) : CHtmlElementRef(pElement)
{
    Assign(m_pRow, ElementOf(HtmlNodePart::TableRow));
}

CHtmlTableRowRef::CHtmlTableRowRef(const CHtmlTableRowRef& other) : CHtmlElementRef(other)
{
    Assign(m_pRow, other.m_pRow);
}

CHtmlTableRowRef& CHtmlTableRowRef::operator=(const CHtmlTableRowRef& other)
{
    CHtmlElementRef::operator=(other);
    Assign(m_pRow, other.m_pRow);
    return *this;
}

CHtmlTableRowRef::~CHtmlTableRowRef() { Assign(m_pRow, static_cast<CHtmlDomNode*>(nullptr)); }

int CHtmlTableRowRef::GetCellCount() const
{
    return m_pRow != nullptr ? static_cast<int>(HtmlDomTable::Cells(*m_pRow).size()) : 0;
}

CHtmlTableCellRef CHtmlTableRowRef::GetCell(int nIndex) const
{
    if (m_pRow == nullptr || nIndex < 0)
        return CHtmlTableCellRef();
    const std::vector<CHtmlDomNode*> cells = HtmlDomTable::Cells(*m_pRow);
    return static_cast<size_t>(nIndex) < cells.size() ? CHtmlTableCellRef(cells[static_cast<size_t>(nIndex)])
                                                       : CHtmlTableCellRef();
}

CHtmlTableCellRef CHtmlTableRowRef::GetCellAtColumn(int nColumn, BOOL bAllowSpanned) const
{
    if (m_pRow == nullptr)
        return CHtmlTableCellRef();
    CHtmlDomNode* last = nullptr;
    long s = 0;
    for (CHtmlDomNode* cell : HtmlDomTable::Cells(*m_pRow)) {
        if (nColumn < s)
            break;
        if (nColumn == s)
            return CHtmlTableCellRef(cell);
        last = cell;
        s += HtmlDomTable::ColSpan(*cell);
    }
    return bAllowSpanned ? CHtmlTableCellRef(last) : CHtmlTableCellRef();
}

CHtmlTableCellRef CHtmlTableRowRef::InsertCell(int nIndex)
{
    if (m_pRow == nullptr)
        return CHtmlTableCellRef();
    CHtmlDomPtr<CHtmlDomNode> cell = CHtmlDomPtr<CHtmlDomNode>::Adopt(HtmlDomTable::InsertCell(*m_pRow, nIndex));
    CHtmlTableCellRef ref(cell.Get());
    ref.SetParagraphHTML("&nbsp;");
    return ref;
}

CHtmlTableCellRef CHtmlTableRowRef::InsertCellAtColumn(int nColumn)
{
    if (m_pRow == nullptr)
        return CHtmlTableCellRef();
    const std::vector<CHtmlDomNode*> cells = HtmlDomTable::Cells(*m_pRow);
    long s = 0;
    for (size_t i = 0; i < cells.size(); ++i) {
        const long w = HtmlDomTable::ColSpan(*cells[i]);
        if (nColumn == s)
            return InsertCell(static_cast<int>(i));
        if (s < nColumn && nColumn < s + w) {
            CHtmlTableCellRef wider(cells[i]);
            wider.SetColSpan(static_cast<int>(w + 1));
            return wider;
        }
        s += w;
    }
    return InsertCell(static_cast<int>(cells.size()));
}

BOOL CHtmlTableRowRef::DeleteColumn(int nColumn)
{
    if (m_pRow == nullptr)
        return FALSE;
    long b = 0;
    for (CHtmlTableCellRef cell = GetCell(0); cell.IsValid(); cell = CHtmlTableCellRef(cell.GetNextSibling())) {
        const long s = cell.GetColSpan();
        if (s == 1 && b == nColumn) {
            CHtmlTableRef table = cell.GetTable();
            const BOOL removed = cell.Remove();
            if (GetCellCount() == 0 && table.IsValid())
                table.Remove();
            return removed;
        }
        if (s > 1 && nColumn >= b && nColumn < b + s)
            return cell.SetColSpan(static_cast<int>(s - 1));
        b += s;
    }
    return FALSE;
}
