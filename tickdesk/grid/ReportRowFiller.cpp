/*
 * Turns one quote record into the cells of one table row. FillRow picks a market filler from the
 * stock's type word; the filler calls Begin to reset the row state and then sends its figures
 * through the Put helpers to the cell writer. Column leaves the override text of the column it
 * looked up in a member that those helpers read, so a lookup must come directly before its own
 * write. FillBlockRecordRow uses none of this row state and needs no Begin.
 */
#include "tickdesk/grid/ReportRowFiller.h"
#include <windows.h>
#include <cmath>
#include "shared/market/PacketBytes.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/grid/QuoteRecordView.h"
#include "tickdesk/grid/ReportCellWriter.h"

int64_t TruncFigure(double value)
{
    // The bound lies just under 2^63, about 9.22e18, because casting a double outside the 64-bit
    // range is undefined. Inside it the cast drops the fraction: 12.9 gives 12 and -12.9 gives
    // -12.
    if (!std::isfinite(value) || std::fabs(value) >= 9.2e18)
        return 0;
    return static_cast<int64_t>(value);
}

int64_t RoundFigure(double value)
{
    if (!std::isfinite(value))
        return 0;
    // The half is added in the direction of the sign, so 2.5 becomes 3 and -2.5 becomes -3.
    return TruncFigure(value >= 0 ? value + 0.5 : value - 0.5);
}

bool IsNegativeIndexCode(MarketType word, LPCSTR code)
{
    if (code == nullptr || code[0] == '\0')
        return false;
    const CString file = GetFolderPath(kFolderSetting) + "NegativeIndex.ini";
    CString section;
    // The section name is the word in lower-case hex without a prefix: 0x5900 reads section 5900.
    section.Format("%0x", static_cast<unsigned>(word));
    char value[64] = {};
    ::GetPrivateProfileStringA(section, code, "", value, sizeof value, file);
    // Only the presence of text counts, not its meaning, so a value of "0" also gives true.
    return value[0] != '\0';
}

void ReportRowFiller::Begin(const ReportFillArgs& args)
{
    m_args = args;
    m_code = args.stock != nullptr ? args.stock->GetCode() : CString();
    m_word = args.stock != nullptr ? args.stock->key.type : 0;
    m_override.Empty();
    // A filler that writes no cell returns this 0.
    m_result = 0;
}

int ReportRowFiller::Column(int id)
{
    return m_writer.FindColumnById(id, m_code, m_word, m_override);
}

void ReportRowFiller::Put(int col, int64_t value, int64_t reference, int64_t divisor, int decimals, bool ownStyle)
{
    // A column the table does not show is an ordinary case, so callers may pass Column(id)
    // unchecked; m_result then keeps the result of the previous write.
    if (col < 0)
        return;
    const int flags = ownStyle ? kAnswerCellFlags : m_args.flags;
    const void* colours = ownStyle ? nullptr : m_args.colourSet;
    if (!m_override.IsEmpty())
        m_result = m_writer.SetCellString(m_args.row, col, m_override, flags | kCellByIndex, colours);
    else
        m_result = m_writer.SetCellLong(m_args.row, col, value, reference, divisor, decimals, flags | kCellByIndex,
                                        colours);
}

void ReportRowFiller::PutNegative(int col, int64_t value, int64_t reference, int64_t divisor, int decimals,
                                  bool ownStyle)
{
    if (col < 0)
        return;
    const int flags = ownStyle ? kAnswerCellFlags : m_args.flags;
    const void* colours = ownStyle ? nullptr : m_args.colourSet;
    if (!m_override.IsEmpty())
        m_result = m_writer.SetCellString(m_args.row, col, m_override, flags | kCellByIndex, colours);
    else
        m_result = m_writer.SetCellLongNegative(m_args.row, col, value, reference, divisor, decimals,
                                                flags | kCellByIndex, colours);
}

// Hands the double over unconverted, so its fraction is not cut off first as it is for figures
// that go through TruncFigure.
void ReportRowFiller::PutDouble(int col, double value, int64_t reference, int64_t divisor, int decimals)
{
    if (col < 0)
        return;
    if (!m_override.IsEmpty())
        m_result = m_writer.SetCellString(m_args.row, col, m_override, m_args.flags | kCellByIndex, m_args.colourSet);
    else
        m_result = m_writer.SetCellDouble(m_args.row, col, value, reference, divisor, decimals,
                                          m_args.flags | kCellByIndex, m_args.colourSet);
}

void ReportRowFiller::PutText(int col, LPCSTR text)
{
    if (col < 0)
        return;
    m_result = m_writer.SetCellString(m_args.row, col, m_override.IsEmpty() ? text : static_cast<LPCSTR>(m_override),
                                      m_args.flags | kCellByIndex, m_args.colourSet);
}

void ReportRowFiller::PutId(int id, int64_t value, int64_t reference, int64_t divisor, int decimals)
{
    Put(Column(id), value, reference, divisor, decimals);
}

void ReportRowFiller::PutDirectionMark(int64_t last, int64_t reference)
{
    PutText(Column(10076), last > reference ? "+" : (last < reference ? "-" : " "));
}

void ReportRowFiller::PutReciprocal(int64_t last, int64_t reference, int decimals)
{
    const int col = Column(10077);
    if (col < 0)
        return;
    const int64_t unit = m_args.unit;
    // The product of two units keeps the reciprocal in price units: unit 1000 and last 1250 give
    // 1000000 / 1250 = 800, which reads 0.800. The 64-bit copy of unit keeps the product from
    // overflowing an int.
    Put(col, last != 0 ? unit * unit / last : 0, reference, unit, decimals);
}

int ReportRowFiller::FillRow(const ReportFillArgs& args, const QuoteRecordView& record)
{
    const MarketType word = args.stock != nullptr ? args.stock->key.type : 0;
    // The top four bits name the market group, so 0x5900 goes to the futures filler. A null stock
    // gives word 0, matches no group here, and the filler it reaches returns 0 right after Begin.
    switch (word & 0xF000) {
    case 0x4000:
    case 0x5000:
        return FillFuturesRow(args, record);
    case 0x8000:
        return FillForexRow(args, record);
    case 0x2000:
        return FillHongKongRow(args, record);
    case 0x7000:
        return FillMarket7000Row(args, record);
    default:
        break;
    }
    // Tested after the groups, so an index type inside one of them stays with that group's filler.
    if (IsIndexMarketType(word))
        return FillIndexRow(args, record);
    return FillStockRow(args, record);
}

int ReportRowFiller::FillBlockRecordRow(int row, const StockEntry*, int64_t divisor, int decimals, int64_t reference,
                                        const void* record, size_t size, const void* colourSet, int flags)
{
    struct OrderClass {
        int inflowId;
        size_t inflowOffset;
    };
    // inflow, outflow and net columns follow each other; the outflow is 4 bytes behind.
    static const OrderClass kClasses[] = {{10247, 18}, {10244, 48}, {10241, 78}, {10238, 108}};
    int result = 0;
    double inflows = 0, outflows = 0;
    // The sums are complete before any write because the total column comes first.
    for (const OrderClass& c : kClasses) {
        inflows += ValueInside<float>(record, size, c.inflowOffset);
        outflows += ValueInside<float>(record, size, c.inflowOffset + 4);
    }
    flags |= kCellByIndex;
    // The total is truncated once, after summing: two classes with a net of 0.6 each add 1 to it,
    // while their own net cells show 0.
    if (int col = m_writer.LookupColumnIndex(10250); col >= 0)
        result = m_writer.SetCellLong(row, col, TruncFigure(inflows - outflows), reference, divisor, decimals, flags,
                                      colourSet);
    for (const OrderClass& c : kClasses) {
        const double in = ValueInside<float>(record, size, c.inflowOffset);
        const double out = ValueInside<float>(record, size, c.inflowOffset + 4);
        if (int col = m_writer.LookupColumnIndex(c.inflowId); col >= 0)
            result = m_writer.SetCellLong(row, col, TruncFigure(in), reference, divisor, decimals, flags, colourSet);
        // The id order carries the meaning: for the first class 10247 is the inflow, 10248 the
        // outflow and 10249 the net.
        if (int col = m_writer.LookupColumnIndex(c.inflowId + 1); col >= 0)
            result = m_writer.SetCellLongNegative(row, col, TruncFigure(out), reference, divisor, decimals, flags,
                                                  colourSet);
        if (int col = m_writer.LookupColumnIndex(c.inflowId + 2); col >= 0)
            result = m_writer.SetCellLong(row, col, TruncFigure(in - out), reference, divisor, decimals, flags,
                                          colourSet);
    }
    return result;
}
