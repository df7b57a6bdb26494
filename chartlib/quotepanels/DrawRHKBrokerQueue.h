// CDrawRHKBrokerQueue: the brokers queuing on one side of a Hong Kong security's order book,
// a level marker per price level before its brokers, in columns of BrokerRows and paged;
// four columns of seat codes or two of broker names.
#pragma once
#include <vector>
#include "chartlib/quotepanels/DrawRPagedList.h"

struct PanelAnswer;

// Broker rows per column, shared by every broker queue: each constructor sets it from the
// display options (10 with mask 0x84, else 7).
inline int32_t BrokerRows = 7;

// True for a text of 3 characters or fewer, a level marker and the no-value text.
bool IsNotBrokerCell(const CString& text);

class CDrawRHKBrokerQueue : public CDrawRPagedList {
public:
    CDrawRHKBrokerQueue(const RECT& rect, int16_t side);

    int BuildRows(CZqView* pHost, int16_t layout);
    using CDrawRTable::BuildRequest;
    uint8_t* BuildRequest(const StockEntry** outStock, uint8_t sequence, int16_t* length) override;
    int SetStocks(const StockEntry* stocks, int count, CZqView* pHost) override;
    int OnUpdate(void* pNewData, CZqView* pView) override;
    // 1 when the answer held a block of the stock (kept or, beyond 80 entries, dropped).
    int Fill(const uint8_t* answer, int length);
    void BuildItems();
    // Takes over the other queue's block when it is of this table's stock.
    void CopyFrom(const CDrawRHKBrokerQueue* other);
    void Draw(CDC* pDC, const CRect& update) override;
    // The broker tip of the cell under the point.
    int OnLButtonDown(UINT flags, int x, int y, int extra) override;
    // Closes the broker tip.
    int OnLButtonUp(UINT flags, int x, int y, int extra) override;
    // Opens the broker list of the broker under the point.
    int OnOrderClick(int command, int x, int y) override;

    // The tip text of the broker of the seat code.
    static CString BrokerTipText(const CString& code);
    // The seat code of the cell number's broker text, empty for none.
    CString BrokerCodeAt(int number) const;

    int16_t side;
    int16_t layout = 0;
    std::vector<uint8_t> brokerBlock;  // the kept BrokerBlock; empty for none

private:
    bool KeepBlock(const uint8_t* block, size_t size, int logLine);
    bool capturing = false;
};
