#include "tickdesk/info/HtmlTableRef.h"
#include <cstdint>
#include "platform/html/HtmlDocument.h"
#include "platform/html/HtmlDomTable.h"
#include "tickdesk/info/HtmlErrorBox.h"
#include "tickdesk/info/HtmlTextHelpers.h"

CHtmlTableRef::CHtmlTableRef(CHtmlDomNode* pElement) : CHtmlElementRef(pElement)
{
    Assign(m_pTable, ElementOf(HtmlNodePart::Table));
}

CHtmlTableRef::CHtmlTableRef(const CHtmlTableRef& other) : CHtmlElementRef(other), m_pMsgParent(other.m_pMsgParent)
{
    Assign(m_pTable, other.m_pTable);
}

CHtmlTableRef& CHtmlTableRef::operator=(const CHtmlTableRef& other)
{
    CHtmlElementRef::operator=(other);
    Assign(m_pTable, other.m_pTable);
    m_pMsgParent = other.m_pMsgParent;
    return *this;
}

CHtmlTableRef::~CHtmlTableRef() { Assign(m_pTable, static_cast<CHtmlDomNode*>(nullptr)); }

int CHtmlTableRef::GetRowCount() const
{
    return m_pTable != nullptr ? static_cast<int>(HtmlDomTable::Rows(*m_pTable).size()) : 0;
}

CHtmlTableRowRef CHtmlTableRef::GetRow(int nIndex) const
{
    if (m_pTable == nullptr || nIndex < 0)
        return CHtmlTableRowRef();
    const std::vector<CHtmlDomNode*> rows = HtmlDomTable::Rows(*m_pTable);
    return static_cast<size_t>(nIndex) < rows.size() ? CHtmlTableRowRef(rows[static_cast<size_t>(nIndex)])
                                                      : CHtmlTableRowRef();
}

int CHtmlTableRef::GetColumnCount() const
{
    CHtmlTableRowRef first = GetRow(0);
    if (!first.IsValid())
        return 0;
    long columns = 0;
    for (CHtmlDomNode* cell : HtmlDomTable::Cells(*first.GetNode()))
        columns += HtmlDomTable::ColSpan(*cell);
    return static_cast<int>(columns);
}

CHtmlTableCellRef CHtmlTableRef::GetCell(int nRow, int nColumn, BOOL bAllowSpanned) const
{
    CHtmlTableRowRef row = GetRow(nRow);
    return row.IsValid() ? row.GetCellAtColumn(nColumn, bAllowSpanned) : CHtmlTableCellRef();
}

BOOL CHtmlTableRef::GetSpanMap(int& nRows, int& nColumns, std::vector<int>& map) const
{
    if (m_pTable == nullptr)
        return FALSE;
    const std::vector<CHtmlDomNode*> rows = HtmlDomTable::Rows(*m_pTable);
    const int columns = GetColumnCount();
    if (rows.empty() || columns == 0)
        return FALSE;
    // The grid is bounded like the model's cells: a bigger one is treated as not a plain grid.
    const int64_t cells = static_cast<int64_t>(rows.size()) * columns;
    if (cells > static_cast<int64_t>(kHtmlMaxCells)) {
        ShowHtmlError(m_pMsgParent, "All rows must contain the same amount of columns!");
        return FALSE;
    }
    std::vector<int> spans(static_cast<size_t>(cells), 0);
    for (size_t r = 0; r < rows.size(); ++r) {
        long s = 0;
        for (CHtmlDomNode* cell : HtmlDomTable::Cells(*rows[r])) {
            if (HtmlDomTable::RowSpan(*cell) >= 2) {
                ShowHtmlError(m_pMsgParent, "Cells which span over multiple rows are NOT supported !");
                return FALSE;
            }
            const long w = HtmlDomTable::ColSpan(*cell);
            if (s < columns)
                spans[r * static_cast<size_t>(columns) + static_cast<size_t>(s)] = static_cast<int>(w);
            s += w;
        }
        if (s != columns) {
            ShowHtmlError(m_pMsgParent, "All rows must contain the same amount of columns!");
            return FALSE;
        }
    }
    nRows = static_cast<int>(rows.size());
    nColumns = columns;
    map.swap(spans);
    return TRUE;
}

CHtmlTableRowRef CHtmlTableRef::InsertRow(int nIndex, int nCells)
{
    if (m_pTable == nullptr)
        return CHtmlTableRowRef();
    if (nCells < 0)
        nCells = GetColumnCount();
    CHtmlDomPtr<CHtmlDomNode> added = CHtmlDomPtr<CHtmlDomNode>::Adopt(HtmlDomTable::InsertRow(*m_pTable, nIndex));
    CHtmlTableRowRef row(added.Get());
    for (int i = 0; row.IsValid() && i < nCells; ++i)
        row.InsertCell(0);
    return row;
}

BOOL CHtmlTableRef::InsertColumn(int nColumn)
{
    BOOL all = TRUE;
    for (int i = 0;; ++i) {
        CHtmlTableRowRef row = GetRow(i);
        if (!row.IsValid())
            break;
        if (!row.InsertCellAtColumn(nColumn).IsValid())
            all = FALSE;
    }
    return all;
}

BOOL CHtmlTableRef::DeleteRow(int nIndex)
{
    if (m_pTable == nullptr)
        return FALSE;
    const BOOL deleted = HtmlDomTable::DeleteRow(*m_pTable, nIndex);
    if (GetRowCount() > 0)
        return RemoveCoveredColumns(deleted);
    Remove();
    return deleted;
}

BOOL CHtmlTableRef::DeleteColumn(int nColumn)
{
    BOOL all = TRUE;
    // Rows are counted again each time: a row that loses its last cell takes the table with it.
    for (int i = 0;; ++i) {
        CHtmlTableRowRef row = GetRow(i);
        if (!row.IsValid())
            break;
        if (!row.DeleteColumn(nColumn))
            all = FALSE;
    }
    return all;
}

BOOL CHtmlTableRef::RemoveCoveredColumns(BOOL bResult)
{
    int rows = 0;
    int columns = 0;
    std::vector<int> map;
    if (!GetSpanMap(rows, columns, map))
        return bResult;
    for (int c = columns - 1; c >= 0; --c) {
        bool starts = false;
        for (int r = 0; r < rows && !starts; ++r)
            starts = map[static_cast<size_t>(r) * columns + c] != 0;
        if (!starts)
            DeleteColumn(c);
    }
    return bResult;
}

BOOL CHtmlTableRef::SetRules(int nRules)
{
    static const wchar_t* const kRules[] = {L"all", L"rows", L"cols", L"none"};
    if (m_pTable == nullptr || nRules < 0 || nRules > 3)
        return FALSE;
    m_pTable->SetAttribute(L"rules", kRules[nRules]);
    return TRUE;
}

int CHtmlTableRef::GetRules() const
{
    const CString rules = Attribute("rules", "");
    if (rules.CompareNoCase("cols") == 0)
        return 2;
    if (rules.CompareNoCase("rows") == 0)
        return 1;
    if (rules.CompareNoCase("none") == 0)
        return 3;
    return 0;
}

CString CHtmlTableRef::Attribute(LPCSTR lpszName, LPCSTR lpszWhenEmpty) const
{
    CString value = GetAttribute(lpszName);
    return value.IsEmpty() ? CString(lpszWhenEmpty) : value;
}

void CHtmlTableRef::SetBgColor(LPCSTR lpszColor) { SetAttribute("bgcolor", lpszColor); }
CString CHtmlTableRef::GetBgColor() const { return Attribute("bgcolor", ""); }
BOOL CHtmlTableRef::SetCellSpacing(LPCSTR lpszValue) { return SetAttribute("cellspacing", lpszValue); }
CString CHtmlTableRef::GetCellSpacing() const { return Attribute("cellspacing", "2"); }
BOOL CHtmlTableRef::SetCellPadding(LPCSTR lpszValue) { return SetAttribute("cellpadding", lpszValue); }
CString CHtmlTableRef::GetCellPadding() const { return Attribute("cellpadding", "1"); }
BOOL CHtmlTableRef::SetBorder(LPCSTR lpszValue) { return SetAttribute("border", lpszValue); }
CString CHtmlTableRef::GetBorder() const { return Attribute("border", "0"); }
BOOL CHtmlTableRef::SetBorderColor(LPCSTR lpszValue) { return SetAttribute("bordercolor", lpszValue); }

CString CHtmlTableRef::GetBorderColor() const
{
    CString color = Attribute("bordercolor", "");
    color.MakeUpper();
    return color;
}
