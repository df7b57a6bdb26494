// CDrawRPriceStats: seven statistics of the instrument (10-, 20- and 50-day average prices,
// the month's and the 52 weeks' high and low) from the statistics answer 0x060A. It takes no
// real-time answers: nothing in them matches its rows.
#pragma once
#include "chartlib/quotepanels/DrawRQuoteTable.h"

struct DispatchArgs;

constexpr uint16_t kPriceStatsType = 0x060A;

class CDrawRPriceStats : public CDrawRQuoteTable {
public:
    explicit CDrawRPriceStats(const RECT& rect);
    ~CDrawRPriceStats() override;

    int BuildRows(CZqView* pHost);
    using CDrawRTable::BuildRequest;
    // The 28-byte 0x060A request; the stock goes to the lists' stocks when lists are given.
    uint8_t* BuildRequest(const StockEntry** outStock, uint8_t sequence, int16_t* length, DispatchArgs* lists);
    uint8_t* BuildRequest(const StockEntry** outStock, uint8_t sequence, int16_t* length) override
    {
        return BuildRequest(outStock, sequence, length, nullptr);
    }
    // The arrows move the first visible row.
    int OnKey(UINT key, UINT repeat, UINT keyFlags, CZqView* pHost) override;
    // One up or down key per 120 of the delta; 0 when the point is outside the table.
    int OnMouseWheel(UINT flags, short delta, int x, int y) override;
    int OnUpdate(void* pNewData, CZqView* pView) override;
    // 1 when the answer holds the statistics of the table's stock.
    int FillStats(const uint8_t* answer, int length);
};
