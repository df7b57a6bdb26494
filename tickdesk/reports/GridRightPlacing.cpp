/*
 * Writes a stock's ex-rights records as one-line texts, one per row. FillRights reads the records,
 * has FormatRightsIssueText word each one and brings the row count into line, while
 * FitColumnToWidth stretches the single column. SetColumns has to run first, since both address
 * that column by its id.
 */
#include "tickdesk/reports/GridRightPlacing.h"
#include <cstdio>
#include <cstring>
#include "platform/classlib/PtrArray.h"
#include "shared/market/ExRightFile.h"
#include "shared/market/StockEntry.h"

IMPLEMENT_DYNCREATE(CGridRightPlacing, CGridRightBase)

namespace {

constexpr int kCellFlags = 21;

// The value with the zeros at the end of its decimals, then a bare point, dropped.
CString Trimmed(const char* format, double value)
{
    char number[64];
    std::snprintf(number, sizeof number, "%.3f", value);
    size_t n = std::strlen(number);
    // Zeros go before the point, so 2.500 becomes 2.5, while 10.000 passes through "10." to 10 and
    // keeps the zero of its whole part.
    if (std::strchr(number, '.') != nullptr) {
        while (n > 0 && number[n - 1] == '0')
            number[--n] = '\0';
        if (n > 0 && number[n - 1] == '.')
            number[--n] = '\0';
    }
    CString piece;
    piece.Format(format, number);
    return piece;
}

}  // namespace

CString FormatRightsIssueText(const ExRightItem& item)
{
    CString text;
    // A date of 20240315 gives 24/03/15: 2024 % 100, 202403 % 100 and 20240315 % 100.
    text.Format("%02d/%02d/%02d", item.date / 10000 % 100, item.date / 100 % 100, item.date % 100);
    // Share terms are multiplied to read per ten shares: 0.3 prints as 10送3. The rights price
    // below is printed as it is.
    if (item.bonusShares != 0)
        text += Trimmed(" 10送%s", static_cast<double>(item.bonusShares) * 10);
    if (item.rightsShares != 0)
        text += Trimmed(" 10配%s", static_cast<double>(item.rightsShares) * 10);
    if (item.rightsPrice != 0)
        text += Trimmed(" 配价%s元", static_cast<double>(item.rightsPrice));
    if (item.dividend != 0)
        text += Trimmed(" 10派%s元", static_cast<double>(item.dividend) * 10);
    if (!text.IsEmpty() && text[text.GetLength() - 1] == ',')
        text = text.Left(text.GetLength() - 1);
    return text;
}

void CGridRightPlacing::SetColumns(LPCSTR) { SetOwnColumns({kRightPlacingColumn}); }

int CGridRightPlacing::FillRights(const StockEntry* stock)
{
    if (stock == nullptr || m_hWnd == NULL)
        return 0;
    CPtrArray records;
    GetExRightRecords(&stock->key, records);
    const int first = GetFixedRowCount();
    int row = first;
    for (INT_PTR i = 0; i < records.GetSize(); ++i, ++row) {
        const auto* item = static_cast<const ExRightItem*>(records.GetAt(i));
        if (row >= GetRowCount() && InsertRow("") < 0)
            break;
        SetCellString(row, kRightPlacingColumn, FormatRightsIssueText(*item), kCellFlags, nullptr);
    }
    // Surplus rows go from the bottom; a refused deletion ends the loop, which would otherwise not
    // finish.
    while (GetRowCount() > row)
        if (!DeleteRow(GetRowCount() - 1))
            break;
    SetFocusCell(-1, -1);
    ResetScrollBars();
    Invalidate(TRUE);
    return row - first;
}

void CGridRightPlacing::FitColumnToWidth()
{
    const int col = LookupColumnIndex(kRightPlacingColumn);
    CRect client;
    GetClientRect(&client);
    if (col < 0 || client.Width() <= 0)
        return;
    SetColumnWidth(col, client.Width());
    ResetScrollBars();
    Invalidate(FALSE);
}
