// CDrawRTickDetail: the scrolling list of trades under the quote panel of a chart page, one
// row per trade (time, price, volume, newest at the bottom), with futures columns, or for an
// index one row per related index of its exchange (list kind 5).
#pragma once
#include "chartlib/quotepanels/DrawRTable.h"
#include <vector>
#include "chartlib/quotepanels/TickRecord.h"
#include "shared/market/StockKey.h"

constexpr int kTickListIndexes = 5;
constexpr uint16_t kDayTicksRequest = 0x0601;

class CDrawRTickDetail : public CDrawRTable {
public:
    explicit CDrawRTickDetail(CCutBase* pOwnerPane);

    // Sets the table up with the kind's columns; nothing when the kind is the current one.
    void SetListKind(CZqView* pHost, int kind);
    int ListKind() const { return listKind; }
    int SetStocks(const StockEntry* stocks, int count, CZqView* pHost) override;
    // Scrolled so that the newest row is the last visible one.
    int SetBounds(const RECT* rect, CZqView* pHost) override;
    // Up and down move the first visible row.
    int OnKey(UINT key, UINT repeat, UINT keyFlags, CZqView* pHost) override;
    // 1 when a row was written; row -1 appends.
    int AddTick(const TickRecord& tick, int row, CDC* pDC, int32_t reference, bool initial);
    // One row of the index list: the block's last value against the stock's previous close.
    int UpdateIndexRow(const uint8_t* block, int64_t blockLength, int row, CDC* pDC, const StockEntry* stock);
    using CDrawRTable::BuildRequest;
    // Indexes only: one 0x0201 request for the related indexes of the index's list.
    uint8_t* BuildRequest(const StockEntry** outStock, uint8_t sequence, int16_t* length) override;
    // The 28-byte request of the day's ticks (0x0601) of the list's stock, that the pane sends
    // beside its own; null without a stock.
    uint8_t* BuildTickRequest(uint8_t sequence, int16_t* length) const
    {
        return BuildStockRequest(kDayTicksRequest, sequence, length);
    }
    int OnUpdate(void* pNewData, CZqView* pView) override;
    void ScrollToEnd(CZqView* pHost);

    int32_t lastTotal = 0;
    int32_t lastPrice = 0;
    int32_t priceUnit = 1000;
    int16_t priceDecimals = 2;
    int32_t volumeUnit = 100;
    int32_t lastCount = 0;
    int32_t lastBid = 0;
    int32_t lastAsk = 0;
    int16_t lastTime = -1;
    int16_t lastSeconds = 0;
    int32_t listKind = -1;

private:
    // The stock of each index row: rows are found by key, since cut names repeat.
    std::vector<StockKey> indexRowKeys;

    // Forgets the previous trade; the first tick of a list sets bid and ask.
    void ResetLast(const TickRecord* first);
    // A row of the cells for a new or given row; -1 when there is none.
    int PrepareRow(int row);
    bool FormatTime(const TickRecord& tick, char* text, size_t size) const;
    void WriteVolume(const TickRecord& tick, int row, int32_t reference);
    // Each tick answer's records (count bounded by the bytes received); 1 when rows changed.
    int TakeTicks(const uint8_t* records, int64_t available, int count, int32_t reference, bool skipEmpty,
                  bool quotesOfFirst);
    int TakeIndexEntries(const uint8_t* packet, int length, bool pushed);
    int TakePushedQuote(const uint8_t* entry, int entryLength);
    void AfterAdding(CZqView* pHost, int before);
    bool SkipsEmptyTicks() const;
};
