// The cell setters of a report table: a figure formatted with its sign mark, or a text,
// written only when it differs from what the cell shows, with the column widened to fit.
#pragma once
#include <cstdint>
#include "platform/classlib/String.h"
#include "shared/market/MarketType.h"

class ReportCellTarget;

// Cell flags of the setters.
constexpr int kCellById = 0x01;        // column is an id (unless kCellByIndex)
constexpr int kCellSinceLast = 0x02;   // sign against the cell's previous number
constexpr int kCellRedraw = 0x04;
constexpr int kCellByIndex = 0x08;
constexpr int kCellWiden = 0x10;       // widen the column to the text
constexpr int kCellFlash = 0x20;
constexpr int kCellWidthHint = 0x40;   // passed to the formatter as its 0x10
constexpr int kAnswerCellFlags = 0x18;  // list and page answers
constexpr int kPushCellFlags = 0x3C;    // pushed updates

class ReportCellWriter {
public:
    explicit ReportCellWriter(ReportCellTarget& target) : m_target(target) {}

    // 1 written or unchanged, 0 no columns or outside, -1 refused.
    int SetCellLong(int row, int column, int64_t value, int64_t reference, int64_t divisor, int decimals, int flags,
                    const void* colourSet);
    int SetCellDouble(int row, int column, double value, int64_t reference, int64_t divisor, int decimals,
                      int flags, const void* colourSet);
    // As SetCellLong with the text's sign mark forced to '-' (kept blank on the no-value text).
    int SetCellLongNegative(int row, int column, int64_t value, int64_t reference, int64_t divisor, int decimals,
                            int flags, const void* colourSet);
    // row written or unchanged, -1 outside or refused.
    int SetCellString(int row, int column, LPCSTR text, int flags, const void* colourSet);

    // Column index of an id the table shows, -1 when absent; for a shown column, override
    // becomes the market settings' text for "<id>-<code>" (empty when none).
    int FindColumnById(int id, const CString& code, MarketType word, CString& override);
    // Column index of an id the table shows, -1 when absent (no override text).
    int LookupColumnIndex(int id);

private:
    int ResolveColumn(int column, int flags);
    // The grid column of an existing cell for a number, -1 when there is none; with the
    // since-last flag the reference becomes the number the cell shows now.
    int NumberCell(int row, int column, int flags, int decimals, int64_t& reference);
    // A 64-bit figure's cell; negative puts a '-' in place of the sign mark (a blank without a value).
    int SetWideCell(int row, int column, int64_t value, int64_t reference, int64_t divisor, int decimals, int flags,
                    const void* colourSet, bool negative);
    int StoreFormatted(int row, int col, const char* text, int flags, const void* colourSet);
    int64_t PreviousNumber(int row, int col, int decimals);

    ReportCellTarget& m_target;
};

// Removes "<sub>" and "</sub>" marks.
CString StripSubscriptMarks(const CString& text);
