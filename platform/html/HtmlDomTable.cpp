/*
 * Finds rows and cells by walking the node tree afresh when asked, so an index holds until the
 * next insertion or removal. Inserting and deleting follow one pattern: collect the list, check
 * the index against it, then turn the list position into a node or a place among its parent's
 * children, since text and other nodes may stand between rows or cells. TableOfRow and RowIndex go
 * the other way, from a row up to its table. Both spans are read through one helper that clamps
 * them.
 */
#include "platform/html/HtmlDomTable.h"
#include <cwchar>

namespace HtmlDomTable {

namespace {

bool IsSection(const CHtmlDomNode& n)
{
    return n.IsElement() && (n.TagName() == L"TBODY" || n.TagName() == L"THEAD" || n.TagName() == L"TFOOT");
}

bool IsRow(const CHtmlDomNode& n) { return n.IsElement() && n.TagName() == L"TR"; }

long Span(const CHtmlDomNode& cell, const wchar_t* name)
{
    std::wstring text;
    if (!cell.GetAttribute(name, text))
        return 1;
    // wcstol stops at the first character that is no digit: "3x" gives 3, "abc" gives 0 and so 1,
    // "5000" is cut to 1000. A number too large for a long comes back as LONG_MAX and is cut the
    // same way.
    const long v = std::wcstol(text.c_str(), nullptr, 10);
    if (v < 1)
        return 1;
    return v > kMaxSpan ? kMaxSpan : v;
}

}  // namespace

std::vector<CHtmlDomNode*> Rows(const CHtmlDomNode& table)
{
    std::vector<CHtmlDomNode*> rows;
    for (size_t i = 0; i < table.ChildCount(); ++i) {
        CHtmlDomNode* c = table.Child(i);
        if (IsRow(*c))
            rows.push_back(c);
        else if (IsSection(*c))
            for (size_t j = 0; j < c->ChildCount(); ++j)
                if (IsRow(*c->Child(j)))
                    rows.push_back(c->Child(j));
    }
    return rows;
}

std::vector<CHtmlDomNode*> Cells(const CHtmlDomNode& row)
{
    std::vector<CHtmlDomNode*> cells;
    for (size_t i = 0; i < row.ChildCount(); ++i)
        if (row.Child(i)->Offers(HtmlNodePart::TableCell))
            cells.push_back(row.Child(i));
    return cells;
}

CHtmlDomNode* InsertRow(CHtmlDomNode& table, long index)
{
    const std::vector<CHtmlDomNode*> rows = Rows(table);
    if (index < -1 || index > static_cast<long>(rows.size()))
        return nullptr;
    CHtmlDomNode* row = CHtmlDomNode::CreateElement(L"TR");
    bool placed = false;
    if (index >= 0 && index < static_cast<long>(rows.size())) {
        // The new row goes before the row that now has this index, in that row's own parent, so it
        // joins the same section.
        CHtmlDomNode* before = rows[static_cast<size_t>(index)];
        placed = before->Parent()->InsertChild(before->IndexInParent(), row);
    } else if (!rows.empty()) {
        // The place is after the last row within its section, not after the table's last child.
        CHtmlDomNode* after = rows.back();
        placed = after->Parent()->InsertChild(after->IndexInParent() + 1, row);
    } else {
        // A table without rows gets a TBODY first. Adopt takes over the creation reference, so it
        // is dropped at the end of this block whether or not the row was placed.
        CHtmlDomPtr<CHtmlDomNode> body = CHtmlDomPtr<CHtmlDomNode>::Adopt(CHtmlDomNode::CreateElement(L"TBODY"));
        placed = table.AppendChild(body.Get()) && body->AppendChild(row);
    }
    // The creation reference passes to the caller on success; on failure it must be given back
    // here.
    if (!placed) {
        row->Release();
        return nullptr;
    }
    return row;
}

bool DeleteRow(CHtmlDomNode& table, long index)
{
    const std::vector<CHtmlDomNode*> rows = Rows(table);
    // In an empty table -1 stays -1, which the range check below refuses.
    if (index == -1)
        index = static_cast<long>(rows.size()) - 1;
    if (index < 0 || index >= static_cast<long>(rows.size()))
        return false;
    return rows[static_cast<size_t>(index)]->RemoveNode(true);
}

CHtmlDomNode* InsertCell(CHtmlDomNode& row, long index)
{
    const std::vector<CHtmlDomNode*> cells = Cells(row);
    if (index < -1 || index > static_cast<long>(cells.size()))
        return nullptr;
    CHtmlDomNode* cell = CHtmlDomNode::CreateElement(L"TD");
    // Turns a cell index into a child index. With children TD, text, TD, index 1 gives 2 and index
    // 2 or -1 gives 3; a row without cells takes the new one after whatever it holds.
    const size_t at = index >= 0 && index < static_cast<long>(cells.size())
                          ? cells[static_cast<size_t>(index)]->IndexInParent()
                          : (cells.empty() ? row.ChildCount() : cells.back()->IndexInParent() + 1);
    if (!row.InsertChild(at, cell)) {
        cell->Release();
        return nullptr;
    }
    return cell;
}

bool DeleteCell(CHtmlDomNode& row, long index)
{
    const std::vector<CHtmlDomNode*> cells = Cells(row);
    if (index == -1)
        index = static_cast<long>(cells.size()) - 1;
    if (index < 0 || index >= static_cast<long>(cells.size()))
        return false;
    return cells[static_cast<size_t>(index)]->RemoveNode(true);
}

CHtmlDomNode* TableOfRow(const CHtmlDomNode& row)
{
    CHtmlDomNode* p = row.ParentElement();
    // At most one section is stepped over; a row whose next parent is no table has none.
    if (p != nullptr && IsSection(*p))
        p = p->ParentElement();
    return p != nullptr && p->Offers(HtmlNodePart::Table) ? p : nullptr;
}

long RowIndex(const CHtmlDomNode& row)
{
    const CHtmlDomNode* table = TableOfRow(row);
    if (table == nullptr)
        return -1;
    const std::vector<CHtmlDomNode*> rows = Rows(*table);
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i] == &row)
            return static_cast<long>(i);
    return -1;
}

long ColSpan(const CHtmlDomNode& cell) { return Span(cell, L"colspan"); }

long RowSpan(const CHtmlDomNode& cell) { return Span(cell, L"rowspan"); }

bool SetColSpan(CHtmlDomNode& cell, long span)
{
    if (span < 1 || span > kMaxSpan)
        return false;
    // A span of 1 is what a missing attribute reads as, so it is stored by removing the attribute.
    if (span == 1)
        cell.RemoveAttribute(L"colspan");
    else
        cell.SetAttribute(L"colspan", std::to_wstring(span));
    return true;
}

}  // namespace HtmlDomTable
