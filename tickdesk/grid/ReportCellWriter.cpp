/*
 * Turns figures and texts into cell contents and stores them through the target only when they
 * differ from the cell's second text. The number setters share one path: NumberCell finds the
 * column and may replace the reference, the formatter fills a stack buffer, and StoreFormatted
 * compares and stores. SetCellString does its own checks, because it reports the row and also
 * handles heading rows. A column width is requested only after a successful store, so an unchanged
 * or refused cell asks for no room.
 */
#include "tickdesk/grid/ReportCellWriter.h"
#include <cmath>
#include <cstdlib>
#include <cstring>
#include "chartlib/settings/NoValueText.h"
#include "shared/market/MarketDisplayTexts.h"
#include "tickdesk/grid/QuoteValueFormat.h"
#include "tickdesk/grid/ReportCellTarget.h"

namespace {

constexpr size_t kCellTextSize = 128;

// Only the width hint reaches the formatter; the other cell flags matter to the setters and to the
// target's store.
int FormatterFlags(int cellFlags)
{
    return (cellFlags & kCellWidthHint) ? kQuoteWidthHint : 0;
}

}  // namespace

CString StripSubscriptMarks(const CString& text)
{
    CString plain = text;
    plain.Replace("<sub>", "");
    plain.Replace("</sub>", "");
    return plain;
}

int ReportCellWriter::ResolveColumn(int column, int flags)
{
    // kCellByIndex wins when both bits are set, and with neither bit the column is taken as an
    // index too.
    if ((flags & kCellById) && !(flags & kCellByIndex))
        return m_target.LookupColumnIndex(column);
    return column;
}

// Scales the shown text back to an integer: "12.34" with 2 decimals gives 1234. A missing cell, or
// text that does not start with a number, gives 0.
int64_t ReportCellWriter::PreviousNumber(int row, int col, int decimals)
{
    CString previous;
    if (!m_target.GetCellSecondText(row, col, previous))
        return 0;
    const double number = std::atof(previous) * std::pow(10.0, decimals);
    // The limit lies below the int64_t maximum of about 9.22e18, so llround cannot overflow.
    if (!std::isfinite(number) || std::fabs(number) >= 9.0e18)
        return 0;
    return std::llround(number);
}

int ReportCellWriter::StoreFormatted(int row, int col, const char* text, int flags, const void* colourSet)
{
    CString current;
    if (m_target.GetCellSecondText(row, col, current) && current == text)
        return 1;  // unchanged: no store, no redraw
    if (!m_target.StoreCellText(row, col, text, flags, colourSet))
        return -1;
    // Without kCellWiden the request is 0, which asks for the heading's room only.
    m_target.RequestColumnWidth(col, (flags & kCellWiden) ? static_cast<int>(std::strlen(text)) : 0);
    return 1;
}

int ReportCellWriter::NumberCell(int row, int column, int flags, int decimals, int64_t& reference)
{
    if (m_target.GetCellColumnCount() <= 0)
        return -1;
    const int col = ResolveColumn(column, flags);
    if (col < 0 || col >= m_target.GetCellColumnCount() || row < 0 || row >= m_target.GetCellRowCount())
        return -1;
    // Has to run before the new text is stored, since the store replaces the second text that is
    // read here.
    if (flags & kCellSinceLast)
        reference = PreviousNumber(row, col, decimals);
    return col;
}

int ReportCellWriter::SetCellLong(int row, int column, int64_t value, int64_t reference, int64_t divisor,
                                  int decimals, int flags, const void* colourSet)
{
    return SetWideCell(row, column, value, reference, divisor, decimals, flags, colourSet, false);
}

int ReportCellWriter::SetCellDouble(int row, int column, double value, int64_t reference, int64_t divisor,
                                    int decimals, int flags, const void* colourSet)
{
    const int col = NumberCell(row, column, flags, decimals, reference);
    if (col < 0)
        return 0;
    char text[kCellTextSize];
    FormatQuoteValue(value, reference, divisor, decimals, text, sizeof text, FormatterFlags(flags));
    return StoreFormatted(row, col, text, flags, colourSet);
}

int ReportCellWriter::SetCellLongNegative(int row, int column, int64_t value, int64_t reference, int64_t divisor,
                                          int decimals, int flags, const void* colourSet)
{
    return SetWideCell(row, column, value, reference, divisor, decimals, flags, colourSet, true);
}

int ReportCellWriter::SetWideCell(int row, int column, int64_t value, int64_t reference, int64_t divisor,
                                  int decimals, int flags, const void* colourSet, bool negative)
{
    const int col = NumberCell(row, column, flags, decimals, reference);
    if (col < 0)
        return 0;
    char text[kCellTextSize];
    FormatQuoteValueWide(value, reference, divisor, decimals, text, sizeof text, FormatterFlags(flags));
    // Overwrites the first character instead of inserting one, so the length stays the same. The
    // no-value text must be recognised before its first character changes.
    if (negative && text[0] != '\0')
        text[0] = std::strcmp(text, kNoValueText) == 0 ? ' ' : '-';
    return StoreFormatted(row, col, text, flags, colourSet);
}

// Success returns the row, so 0 is a success for row 0; test for a negative result. Null text is
// treated as empty.
int ReportCellWriter::SetCellString(int row, int column, LPCSTR text, int flags, const void* colourSet)
{
    const int col = ResolveColumn(column, flags);
    if (col < 0 || col >= m_target.GetCellColumnCount() || row < 0 || row >= m_target.GetCellRowCount())
        return -1;
    const CString value = text != nullptr ? text : "";
    CString current;
    if (m_target.GetCellSecondText(row, col, current) && current == value)
        return row;
    if (!m_target.StoreCellText(row, col, value, flags, colourSet))
        return -1;
    if (row < m_target.GetCellFixedRowCount())
        m_target.RenameColumn(col, value);
    // The marks are stored but not counted: "H<sub>2</sub>O" asks for 3 characters.
    m_target.RequestColumnWidth(col, StripSubscriptMarks(value).GetLength());
    return row;
}

// The override is emptied first, so an absent column leaves no text from an earlier call. Id 10058
// with code "ABC" looks up "10058-ABC".
int ReportCellWriter::FindColumnById(int id, const CString& code, MarketType word, CString& override)
{
    override.Empty();
    const int col = m_target.LookupColumnIndex(id);
    if (col < 0)
        return -1;
    CString key;
    key.Format("%d-%s", id, static_cast<LPCSTR>(code));
    GetMarketDisplayText(key, word, override);
    return col;
}

int ReportCellWriter::LookupColumnIndex(int id)
{
    return m_target.LookupColumnIndex(id);
}
