// CDrawRPriceVolume: how much was bought and sold at each price traded today (or on the
// history day shown): prices up the axis around a reference in the middle, buy volume to the
// left of the centre line, sell volume to the right, and a strip above with the price and
// volumes of the level under a keyboard or mouse cursor. Built from tick records: a full
// list rebuilds the levels, pushed ticks and quotes add to them.
#pragma once
#include <windows.h>
#include <cstdint>
#include <vector>
#include "chartlib/objects/ZqDrawObj.h"

class CDC;

constexpr uint16_t kTickListRequest = 0x0601;
constexpr uint16_t kHistoryTickRequest = 0x0604;
constexpr uint16_t kPushedTickList = 0x0A06;
constexpr int kHistoryTickRequestSize = 44;
constexpr int kTickSize = 24;
constexpr uint32_t kPriceVolumeHistory = 0x800000;
constexpr uint32_t kPriceVolumeShortCaptions = 0x2000;  // self-drawn background
constexpr uint32_t kPriceVolumeFramed = 0x1000;
constexpr uint32_t kPriceVolumeEmpty = 0x0008;
constexpr uint32_t kPriceVolumeNotHongKong = 0x0400;
constexpr int32_t kHalfRangeUnset = static_cast<int32_t>(0x8FFFFFFF);

struct PriceVolumeEntry {
    int32_t price;
    int32_t sellVolume;  // trades at or nearer the bid
    int32_t buyVolume;   // trades at or nearer the ask
};

// One tick as the chart reads it.
struct PriceVolumeTick {
    int32_t time;
    int32_t price;
    int32_t cumulativeVolume;
    int32_t bid;
    int32_t ask;
};

class CDrawRPriceVolume : public CZqDrawObj {
public:
    CDrawRPriceVolume(const RECT& rect, int marginLeft, int marginTop, int marginRight, int marginBottom);

    int SetStock(const StockEntry* rec, int count, CZqView* pHost);
    int SetStock(StockEntry* rec) override { return SetStock(rec, 1, host); }
    int SetBounds(const RECT* rect, CZqView* pHost) override;
    using CZqDrawObj::BuildRequest;
    uint8_t* BuildRequest(int, int sequence, int16_t* length, int, int, int, int) override;
    int OnUpdate(void* pNewData, CZqView* pView) override;
    void Draw(CDC* pDC, const CRect& update) override;
    // 1 when the key moved or hid the cursor.
    int OnKey(UINT key, UINT repeat, UINT flags, CZqView* pHost);
    int OnKeyDown(UINT key, UINT repeat, UINT flags, CZqView* pHost) override
    {
        return OnKey(key, repeat, flags, pHost);
    }
    // A handle's number under the point; else, with place non-zero and the point in the
    // plot, the cursor goes to the nearest level. 0 then.
    int OnClick(POINT point, CZqView* pHost, int place);

    // Ticks from a full list (the levels rebuilt) or pushed (added); reference 0 means the
    // stock's previous close.
    void AddTicks(const PriceVolumeTick* ticks, int count, bool fullList, int32_t reference);
    void ClearLevels();
    void CalcGrid();
    void SetRowHeight(int height);
    void SetColumnWidth(int width);
    void SetRowCount(int count);
    void SetColumnCount(int count);
    // The y of a price on the rows as last drawn; false outside all rows.
    bool PriceToY(int32_t price, int* y) const;
    // The price text of the labels and of the strip.
    CString PriceText(int32_t price) const;
    bool IsHongKong() const;

    int margins[4];
    CRect plot;
    int rowHeight = 18;
    int columnWidth = 36;
    int rowCount = 0;
    int columnCount = 0;
    int fixedRows = 0;
    int fixedColumns = 0;
    std::vector<int> rowY;
    std::vector<int> columnX;
    std::vector<int32_t> rowPrices;
    int32_t halfRange = kHalfRangeUnset;
    int32_t topPrice = 0;
    int32_t bottomPrice = 0;
    double pricePerRow = 0;
    double volumePerColumn = 0;
    int32_t referencePrice = 0;
    int32_t largestVolume = 0;
    int priceUnit = 1000;
    int priceDecimals = 2;
    int volumeUnit = 100;
    int penWidth = 1;
    int barHeight = 1;
    int32_t lastCumulative = 0;
    std::vector<PriceVolumeEntry> levels;  // highest price first
    std::vector<int32_t> levelPrices;
    std::vector<int32_t> buyVolumes;
    std::vector<int32_t> sellVolumes;
    std::vector<int> barY;
    std::vector<int32_t> barPrice;
    int cursorShown = 0;
    int cursorIndex = 0;
    int lastLevelIndex = -1;

private:
    void PlaceLevel(const PriceVolumeTick& tick, int64_t volume);
    void SetPlotFrom(const RECT& rect);
    void EnsureMinimumPlot();
    double MinimumPriceStep() const;
    void DrawGrid(CDC* pDC);
    void DrawPriceLabels(CDC* pDC);
    void DrawVolumeLabels(CDC* pDC);
    void DrawBars(CDC* pDC);
    void DrawCursor(CDC* pDC);
    void DrawStrip(CDC* pDC);
    void RedrawChart(CZqView* pHost);
    int CentreIndex() const { return (columnCount + 1) / 2; }
    int32_t VolumeInUnits(int64_t volume) const;
};
