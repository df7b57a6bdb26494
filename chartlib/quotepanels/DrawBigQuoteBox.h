// CDrawBigQuoteBox: one security's latest price in very large type with its change of the
// day and its high, low, open and previous close, for the small quote view. It asks for the
// security's real-time record (0x0201) and keeps the market-specific part of the latest one
// at the record's own offsets.
#pragma once
#include <windows.h>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>
#include "chartlib/quotepanels/DrawRTable.h"

class CFont;

constexpr uint16_t kQuoteRecordRequest = 0x0201;
constexpr int kQuoteRequestLength = 28;
constexpr int kBigQuoteBufferSize = 305;
// Record offsets the box reads.
constexpr int kQuoteOpenAt = 192;
constexpr int kQuoteHighAt = 196;
constexpr int kQuoteLowAt = 200;
constexpr int kQuoteLatestAt = 204;
constexpr int kQuotePriceAAt = 208;
constexpr int kQuotePriceBAt = 212;

class CDrawBigQuoteBox : public CDrawRTable {
public:
    explicit CDrawBigQuoteBox(const CRect& rect);
    ~CDrawBigQuoteBox() override;

    // The plain object's bounds, without a table's layout.
    int SetBounds(const RECT* rect, CZqView* pHost) override;
    // The 28-byte 0x0201 request for the shown security (new[]); null without one.
    using CDrawRTable::BuildRequest;
    uint8_t* BuildRequest(int, int, int16_t* length, int, int, int, int) override;
    void Draw(CDC* pDC, const CRect& rcDraw) override;
    // Copies count stock records; the first is the one shown. Repaints through the host.
    int SetStocks(const StockEntry* records, int count, CZqView* pHost) override;
    // Completed data notices: the own record of a pushed quote or of a 0x0201 answer.
    int OnUpdate(void* pNewData, CZqView* pView) override;

    // The security shown: the first own record, else the object's stock record.
    const StockEntry* ShownStock() const;
    int32_t BufferValue(int offset) const;
    // The texts of the price line and of the day line.
    CString PriceLineText() const;
    CString DayLineText(bool* up) const;
    // 1 when the record (inside an answer) was taken.
    int TakeRecord(const uint8_t* record, int available);

    std::array<uint8_t, kBigQuoteBufferSize> buffer{};
    std::unique_ptr<CFont> titleFont;
    std::unique_ptr<CFont> priceFontA;
    std::unique_ptr<CFont> priceFontB;
    std::unique_ptr<CFont> priceFontC;
    std::unique_ptr<CFont> labelFont;
    std::unique_ptr<CFont> valueFont;

private:
    CString Price(int32_t value) const;
    int DrawRow(HDC dc, const CRect& area, int top, LPCSTR label1, int32_t value1, LPCSTR label2, int32_t value2);
};
