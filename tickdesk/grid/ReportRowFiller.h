// The row fillers of a report table: one per market group, which turn a real-time quote
// record into the cell texts of the columns the table shows, and one for the money-flow
// columns of block records. Figures are computed at 64 bits; a figure that cannot be
// computed (a zero divisor, a float that is not a number or does not fit) shows no value.
#pragma once
#include <cstddef>
#include <cstdint>
#include "platform/classlib/String.h"
#include "shared/market/MarketType.h"

class QuoteRecordView;
class ReportCellTarget;
class ReportCellWriter;
class StockEntry;

// What every market filler is handed besides the record.
struct ReportFillArgs {
    int row = 0;
    const StockEntry* stock = nullptr;
    int unit = 1;                 // price unit of the stock's market
    int decimals = 2;             // price decimals of the stock
    int32_t previousClose = 0;    // the reference the answer handler passes
    const void* colourSet = nullptr;  // flash colours of a pushed update
    int flags = 0x18;
};

// Size of the block records of the 0x0B07 and 0x0B0C answers.
constexpr size_t kBlockRecordSize = 156;

class ReportRowFiller {
public:
    explicit ReportRowFiller(ReportCellWriter& writer) : m_writer(writer) {}

    // Chooses the filler by the stock's market word; the result of its last cell write.
    int FillRow(const ReportFillArgs& args, const QuoteRecordView& record);

    int FillStockRow(const ReportFillArgs& args, const QuoteRecordView& record);
    int FillIndexRow(const ReportFillArgs& args, const QuoteRecordView& record);
    int FillFuturesRow(const ReportFillArgs& args, const QuoteRecordView& record);
    int FillForexRow(const ReportFillArgs& args, const QuoteRecordView& record);
    int FillHongKongRow(const ReportFillArgs& args, const QuoteRecordView& record);
    int FillMarket7000Row(const ReportFillArgs& args, const QuoteRecordView& record);
    // The 13 money-flow columns from a block record of size bytes (fields outside read 0).
    int FillBlockRecordRow(int row, const StockEntry* stock, int64_t divisor, int decimals, int64_t reference,
                           const void* record, size_t size, const void* colourSet, int flags);

private:
    void Begin(const ReportFillArgs& args);
    // The column of an id the table shows (-1 none), with its override text kept.
    int Column(int id);
    // Writes a figure, or the column's override text instead. With ownStyle the caller's
    // flags and colours give way to the answer flags without colours.
    void Put(int col, int64_t value, int64_t reference, int64_t divisor, int decimals, bool ownStyle = false);
    void PutNegative(int col, int64_t value, int64_t reference, int64_t divisor, int decimals, bool ownStyle);
    void PutDouble(int col, double value, int64_t reference, int64_t divisor, int decimals);
    void PutText(int col, LPCSTR text);
    // Column(id) and Put in one, for figures that cost nothing to compute.
    void PutId(int id, int64_t value, int64_t reference, int64_t divisor, int decimals);
    void PutNoValue(int id) { PutId(id, 0, 0, 1, 0); }
    void PutDirectionMark(int64_t last, int64_t reference);
    void PutReciprocal(int64_t last, int64_t reference, int decimals);
    void PutVolumeRatio(const QuoteRecordView& record, uint32_t volume);
    void PutBidAskRatio(int64_t bids, int64_t asks);
    void PutMoneyFlow(const QuoteRecordView& record);
    void PutDde(const QuoteRecordView& record);
    void PutHoldingClasses(const QuoteRecordView& record);
    void PutTurnover(uint32_t volume);
    void PutEarningsRatio(int64_t last);
    void PutQuoteTime(int64_t time);

    ReportCellWriter& m_writer;
    ReportFillArgs m_args;
    CString m_code;      // the row stock's code, taken once per row
    MarketType m_word = 0;
    CString m_override;  // the override text of the current column
    int m_result = 0;
};

// trunc toward zero; 0 for a value that is not a number or does not fit 64 bits.
int64_t TruncFigure(double value);
// Rounds half away from zero; 0 as TruncFigure.
int64_t RoundFigure(double value);
// 1 when the market's section of Setting\NegativeIndex.ini holds a non-empty value for code.
bool IsNegativeIndexCode(MarketType word, LPCSTR code);
