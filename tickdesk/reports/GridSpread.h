// CGridSpread: for one stock and the trading day, the volume traded at each price, highest
// price first, with its share of the day and its split into outer and inner volume. Built from
// the day's ticks and kept current from pushed quotes and pushed trades.
#pragma once
#include <cstdint>
#include <vector>
#include "tickdesk/reports/DetailTick.h"
#include "tickdesk/reports/GridTableDetailBase.h"
#include "tickdesk/reports/PriceLevel.h"

class QuoteRecordView;

constexpr uint32_t kSpreadRowsFlag = 0x400000;
constexpr int kQuoteBlockSize = 112;

class CGridSpread : public CGridTableDetailBase {
    DECLARE_DYNCREATE(CGridSpread)
public:
    CGridSpread();

    int OnCreateGrid(LPCREATESTRUCT createStruct) override;
    void SetColumns(LPCSTR name) override;
    uint8_t* MakeReportRequest(uint32_t* requester, uint8_t sequence, int* length, int mode,
                               std::vector<const StockEntry*>* stocksOut, std::vector<uint8_t*>* packetsOut,
                               std::vector<int>* lengthsOut) override;
    int OnCommData(CommNotify* notify) override;
    int FillDetailRow(int row, int dataRow, CWnd* frame, int priceUnit, int priceDecimals, int previousClose) override;
    void SortByColumn(int columnId) override;
    void ClearRecords() override;
    double GetSortValue(const void* record, const void* previous, int columnId) override;

    void OnSize(UINT type, int cx, int cy) override;
    BOOL DrawCell(CDC* dc, int row, int col, RECT* rect, BOOL erase, int mark = 0, CFont* font = nullptr,
                  const GridFlash* flash = nullptr) override;
    int DrawCellText(CDC* dc, const GridCellItem& item, ColumnDescriptor* column, RECT* rect, BOOL erase, int mark,
                     CFont* font, const GridFlash* flash) override;
    void DrawSection(CDC* dc, int xOffset, int section) override;
    BOOL IsColumnResizable(int col) override;
    // Cell texts keep their width: the bar columns share what the others leave.
    void RequestColumnWidth(int, int) override {}
    // One section: the bar scale is worked out once for the pass, then the engine's painters
    // and the separators of the bar columns.
    void PaintBody(CDC* dc, int xOffset, int section);
    // A bar cell: background, the bar scaled to [low, high] and the value beside it.
    void DrawCellBar(CDC* dc, int row, int col, const RECT& rect, BOOL erase, double low, double high);
    // The bar columns share what the other columns leave of the section.
    void FitBarColumns();
    // The bar scale of the day, in lots; false when every inner and outer volume is 0.
    bool GetBarScale(double* low, double* high) const;

    // Merges n ticks of an answer or a pushed trade block into the levels.
    void AddTicks(const DetailTick* ticks, int n);
    // The stock's pushed quote record merged into its price's level.
    void MergePush(const QuoteRecordView& record);
    // Found or not, and the index of the price (or where it would go) in price order.
    bool FindLevel(int32_t price, int* index) const;
    PriceLevelRanges GetLevelRanges() const;

    // The levels in price order, highest first, and the display order (indexes into them).
    const std::vector<PriceLevel>& GetLevels() const { return m_levels; }
    const std::vector<int>& GetRowOrder() const { return m_order; }
    const PriceLevel* LevelAtRow(int index) const;
    int32_t GetDayVolume() const { return m_dayVolume; }

private:
    int MarketGroup() const;
    int Lot() const;
    // The level of a price, created in order when missing; its index.
    int EnsureLevel(int32_t price);
    void InsertLevel(int index, const PriceLevel& level);
    void SplitTick(PriceLevel& level, const DetailTick& tick);
    void SplitPush(PriceLevel& level, const QuoteRecordView& record, int32_t volume, int32_t bid, int32_t ask);
    int32_t QuoteBlockVolume() const;
    void ResetDisplayOrder();

    std::vector<PriceLevel> m_levels;
    // Display order: the levels stay in price order for the merges; sorting orders these.
    std::vector<int> m_order;
    int m_sortedBy = -1;
    int32_t m_lastVolume = 0;
    int32_t m_dayVolume = 0;
    uint8_t m_quoteBlock[kQuoteBlockSize] = {};
    DetailTick m_lastTick = {};
    // The bar scale of the paint pass under way.
    bool m_painting = false;
    bool m_paintHasScale = false;
    double m_paintLow = 0;
    double m_paintHigh = 0;
};
