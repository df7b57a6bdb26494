// The cells whose text comes from the stock tables rather than from quotes: name, code,
// previous close, row number, marks and the finance items.
#include <cstdio>
#include "shared/market/SeamRegistry.h"
#include "chartlib/settings/PublicData.h"
#include "chartlib/settings/QuoteFormat.h"
#include "shared/market/FinanceFile.h"
#include "shared/market/StockEntry.h"
#include "shared/market/StockUnits.h"
#include "shared/market/ValueItems.h"
#include "tickdesk/grid/ColumnDescriptor.h"
#include "tickdesk/grid/GridCell.h"
#include "tickdesk/grid/ZqGridTable.h"

namespace {
// Writes the text of one cell from its stock, choosing the source by the column's id. FillCell
// passes on to FillFixedCell, which clears the cell, fills it and then asks for column width and a
// redraw; finance columns go through FillFinanceCell. The three lookups are shared by all tables
// and may stay null: names then come from the stock, marks stay blank and extra values empty.
ReportMineLookup g_mineLookup = nullptr;
ReportExtraValueLookup g_extraLookup = nullptr;
ReportAliasLookup g_aliasLookup = nullptr;

bool IsFinanceColumn(int id)
{
    // Ids 11160 to 11171 lie between the two ranges and are not taken as finance columns.
    return (id >= 11151 && id <= 11159) || (id >= 11172 && id <= 11199);
}

bool IsExtraValueColumn(int id) { return id >= 10078 && id <= 10082; }
bool IsFormulaLineColumn(int id) { return id >= kColFirstFormula && id < kColFirstFormula + kFormulaColumnMax; }
}  // namespace

ZQ_SEAM(ReportMineLookup);
void CZqGridTable::SetMineLookup(ReportMineLookup lookup) { ZQ_SEAM_SET(ReportMineLookup, lookup); g_mineLookup = lookup; }
ZQ_SEAM(ReportExtraValueLookup);
void CZqGridTable::SetExtraValueLookup(ReportExtraValueLookup lookup) { ZQ_SEAM_SET(ReportExtraValueLookup, lookup); g_extraLookup = lookup; }
ZQ_SEAM(ReportAliasLookup);
void CZqGridTable::SetAliasLookup(ReportAliasLookup lookup) { ZQ_SEAM_SET(ReportAliasLookup, lookup); g_aliasLookup = lookup; }

void CZqGridTable::FillCell(int row, int col, const StockEntry* stock, const void*)
{
    // The -1 asks for a number counted from the grid position instead of one given by the caller.
    FillFixedCell(row, col, GetCell(row, col), stock, -1);
}

void CZqGridTable::FillFixedCell(int row, int col, GridCell* cell, const StockEntry* stock, int rowNumber, BOOL redraw,
                                 CDC* dc)
{
    ColumnDescriptor* column = GetColumnObject(col);
    if (column == nullptr || cell == nullptr)
        return;
    // Cleared before the column is looked at, so the early returns below leave an empty cell and
    // not the text of an earlier stock.
    cell->state = 0;
    cell->text.Empty();
    cell->altText.Empty();
    const int id = column->ColumnId();
    if (id == kColRowNumber) {
        // With one fixed row, grid row 1 shows 1 - 1 + 1 = 1.
        cell->text.Format("%i", rowNumber == -1 ? row - m_fixedRowCount + 1 : rowNumber);
    } else if (stock == nullptr) {
        // A row of a sorted page waits for the server's answer: nothing to read yet, and no
        // stock of an earlier page stays bound to it.
        if (id == kColName || id == kColCode)
            cell->itemData = nullptr;
        return;
    } else if (id == kColName) {
        CString alias;
        cell->text = g_aliasLookup != nullptr && g_aliasLookup(&stock->key, &alias) ? alias : stock->GetName();
        cell->altText = stock->GetCode();
        // itemData is untyped: a name or code cell holds its stock here, while InitTable puts a
        // column descriptor into the cells of fixed rows.
        cell->itemData = const_cast<StockEntry*>(stock);
    } else if (id == kColCode) {
        cell->text = CPublicData::GetCodeText(&stock->key);
        cell->itemData = const_cast<StockEntry*>(stock);
    } else if (id == kColPreviousClose) {
        char buffer[64];
        FormatSignedLong(stock->previousClose, 0, GetPriceUnit(&stock->key),
                         static_cast<int16_t>(GetPriceDecimals(&stock->key)), buffer, sizeof buffer, 0);
        cell->text = buffer;
        cell->altText = stock->GetCode();
    } else if (id == kColMineMark) {
        // An entry without a code gets an empty text, not the blank that stands for an unmarked
        // stock.
        if (stock->GetCode().IsEmpty())
            return;
        cell->text = g_mineLookup != nullptr && g_mineLookup(&stock->key) ? "*" : " ";
    } else if (id == kColNameMark) {
        cell->text.Empty();
    } else if (IsFormulaLineColumn(id)) {
        cell->text = GetFormulaCellText(stock, id);
    } else if (IsExtraValueColumn(id)) {
        double value = 0;
        // The lookup counts from 0: id 10078 asks for value 0 and id 10082 for value 4. Without an
        // answer the cell stays empty.
        if (g_extraLookup == nullptr || !g_extraLookup(&stock->key, id - 10078, &value))
            return;
        cell->text.Format(id == 10078 ? "%.0f" : "%.3f", value);
    } else if (IsFinanceColumn(id)) {
        FillFinanceCell(cell, id, stock);
    } else {
        // An id no branch knows leaves the cell cleared, and neither width nor redraw is asked
        // for.
        return;
    }
    RequestColumnWidth(col, cell->text.GetLength());
    if (redraw)
        RedrawCell(row, col, dc);
}

void CZqGridTable::FillFinanceCell(GridCell* cell, int columnId, const StockEntry* stock)
{
    // The record is read as a row of floats, so GetFinanceValue depends on the layout of
    // FinanceRecord.
    const FinanceRecord* record = FindFinanceData(&stock->key);
    double value = record != nullptr ? GetFinanceValue(reinterpret_cast<const float*>(record), columnId)
                                     : kInvalidItemValue;
    if (value == kInvalidItemValue)
        value = 0;
    // No record, an invalid item and a true zero all show as an empty cell. The test is exact:
    // 0.0004 is not blank but prints as 0.000.
    if (value == 0) {
        cell->text.Empty();
        return;
    }
    // The sign stays: a loss is shown (and coloured) as a fall.
    cell->text.Format("%.3f", value);
}
