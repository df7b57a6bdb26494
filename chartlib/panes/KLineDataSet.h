// KLineDataSet: one security shown in a K-line pane, its raw bars as received and the working
// bars built from them, which the figure showing it reads.
#pragma once
#include <cstdint>
#include <vector>
#include "chartlib/objects/FigurePorts.h"
#include "shared/market/BarRecord.h"
#include "shared/market/StockKey.h"

class CCutTechAnalysis;
class CDrawTechKLine;
class CZqView;

class KLineDataSet : public FigureDataSet {
public:
    explicit KLineDataSet(CCutTechAnalysis* pane, uint16_t slot = 0);

    // --- figure data set
    int GetBarCount() const override { return barCount; }
    BarRecord* GetBars() const override { return barCount > 0 ? const_cast<BarRecord*>(bars.data()) : nullptr; }
    FigureHostPane* GetHostPane() const override;

    // Bars freed and counts 0; the figure is told that it has no bars.
    void Reset();
    void SetRawBars(const BarRecord* records, int count);
    void SetWorkingBars(const BarRecord* records, int count);
    void AppendRawBar(const BarRecord& bar);
    BarRecord* LastRawBar() { return rawBarCount > 0 ? &rawBars[static_cast<size_t>(rawBarCount) - 1] : nullptr; }
    const BarRecord* RawBars() const { return rawBarCount > 0 ? rawBars.data() : nullptr; }

    // --- the bar-table operations of the data-edit and data-file dialogs
    // Both tables released, both counts 0.
    void FreeBars();
    // The working table copied over the raw table.
    void SaveRawBars();
    // The raw table copied over the working table; nothing when the raw table is empty.
    void RestoreWorkingBars();
    // Replaces the last raw bar when its date is the bar's, else appends the bar.
    void PutEditedBar(const BarRecord& bar);
    // The data-maintenance dialog's hand-over: both tables dropped, then the list (of any
    // order) merged in by the pane's rule (sorted by date, bars of one period joined) and the
    // working bars derived again. 0 without an owning pane.
    int ReplaceBars(const BarRecord* records, int count);
    // The working table rebuilt from the other set's raw table through the answer merge.
    int CopyBarsFrom(const KLineDataSet& other, CZqView* pHost);
    std::vector<BarMarkItem> GetMarkItems(uint32_t id) const override;
    StockKey GetStockKey() const override { return stockKey; }

    int32_t valid = 1;
    int32_t requested = 0;
    uint16_t overlaySlot = 0;
    StockKey stockKey{};
    int32_t lastPushVolume = 0;
    float lastPushAmount = 0;  // futures amounts as whole currency units
    int64_t lastBarTime = 0;
    CCutTechAnalysis* ownerPane = nullptr;
    CDrawTechKLine* figure = nullptr;
    int32_t barCount = 0;
    std::vector<BarRecord> bars;
    int32_t rawBarCount = 0;
    std::vector<BarRecord> rawBars;
};
