// The table model of the document: a TABLE's rows (its TR children and those of its THEAD,
// TBODY and TFOOT sections, in order), a row's cells (TD and TH children), inserting and
// deleting them, and the column and row spans as the engine reads them (1 to 1000).
#pragma once
#include <vector>
#include "platform/html/HtmlDomNode.h"

namespace HtmlDomTable {

constexpr long kMaxSpan = 1000;

std::vector<CHtmlDomNode*> Rows(const CHtmlDomNode& table);
std::vector<CHtmlDomNode*> Cells(const CHtmlDomNode& row);
// A new TR at the index of the rows (-1 or the row count: at the end), counted for the caller;
// nullptr for an index beyond the rows.
CHtmlDomNode* InsertRow(CHtmlDomNode& table, long index);
bool DeleteRow(CHtmlDomNode& table, long index);
// A new TD at the index of the row's cells (-1: at the end), counted for the caller.
CHtmlDomNode* InsertCell(CHtmlDomNode& row, long index);
bool DeleteCell(CHtmlDomNode& row, long index);
// The row's index among its table's rows, -1 outside a table.
long RowIndex(const CHtmlDomNode& row);
// The TABLE a row belongs to, nullptr when none.
CHtmlDomNode* TableOfRow(const CHtmlDomNode& row);
// colspan and rowspan (names lower case, as the parser stores them): a missing, unreadable or zero value is 1; values are clamped to 1..1000.
long ColSpan(const CHtmlDomNode& cell);
long RowSpan(const CHtmlDomNode& cell);
// Refuses a span outside 1..1000.
bool SetColSpan(CHtmlDomNode& cell, long span);

}  // namespace HtmlDomTable
