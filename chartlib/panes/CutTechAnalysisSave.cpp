#include <cstring>
#include <vector>
#include "chartlib/objects/ChartDates.h"
#include "chartlib/panes/CutTechAnalysis.h"
#include "chartlib/panes/KLineDataSet.h"
#include "chartlib/panes/KLinePeriods.h"
#include "chartlib/settings/MainDataObject.h"
#include "datastore/AfterHoursData.h"
#include "datastore/LocalDataSource.h"
#include "shared/market/PacketHeader.h"

namespace {
bool IsFiledKind(int kind)
{
    return kind == 16 || kind == 48 || kind == 192;
}

// The stored bars of the set's file that are older than the first of bars.
BarBlock OlderStoredBars(LocalDataSource* service, const KLineDataSet& set, int kind, int multiplier,
                         uint32_t firstDate)
{
    uint8_t packet[kPacketHeaderSize + sizeof(KLineRequestBody)] = {};
    PacketHeader head{};
    head.type = kKLineRequestType;
    head.key = set.stockKey;
    head.count = 3;
    std::memcpy(packet, &head, sizeof(head));
    KLineRequestBody body{};
    // The file of the period itself: a week file keeps week bars.
    body.multiplier = static_cast<int16_t>(multiplier);
    body.kind = static_cast<int16_t>(kind);
    body.key = set.stockKey;
    std::memcpy(packet + kPacketHeaderSize, &body, sizeof(body));
    BarBlock stored = service->ReadBars(packet, &body, kBarsWholeFile, 0);
    size_t keep = 0;
    while (keep < stored.size() && static_cast<uint32_t>(stored[keep].date) < firstDate)
        ++keep;
    stored.resize(keep);
    return stored;
}
}  // namespace

void CCutTechAnalysis::SaveRawBars()
{
    for (INT_PTR i = 0; i < dataSets.GetSize(); ++i)
        SaveRawBarsOf(*dataSets.GetAt(i));
}

void CCutTechAnalysis::SaveRawBarsOf(const KLineDataSet& one)
{
    MainDataObject* data = GetMainDataObject(host);
    LocalDataSource* service = data != nullptr ? data->GetPaneDataService() : nullptr;
    if (service == nullptr || !IsFiledKind(periodBlock.kind))
        return;
    {
        const KLineDataSet* set = &one;
        if (set->rawBarCount <= 0 || set->stockKey == StockKey{})
            return;
        std::vector<BarRecord> bars(set->rawBars.begin(), set->rawBars.begin() + set->rawBarCount);
        // Bars leave the chart in the store's form: minute dates count from 1990 there.
        if (IsMinuteKeyPeriod(periodType))
            for (BarRecord& bar : bars)
                bar.date = static_cast<int32_t>(ChartMinuteKeyToStored(static_cast<uint32_t>(bar.date)));
        // The pane holds only the newest part of the history: the file keeps its older bars.
        BarBlock all = OlderStoredBars(service, *set, periodBlock.kind, periodBlock.multiplier,
                                       static_cast<uint32_t>(bars.front().date));
        all.insert(all.end(), bars.begin(), bars.end());
        AfterHoursHead head{};
        head.periodCode = periodBlock.multiplier;
        head.fileKind = static_cast<uint16_t>(periodBlock.kind);
        head.key = set->stockKey;
        // A week or month chart files into its own period's file: never over the day file.
        if (periodBlock.multiplier != 1)
            SavePeriodData(&head, all.data(), static_cast<int>(all.size()));
        else
            SaveAfterHoursData(&head, all.data(), static_cast<int>(all.size()));
    }
}
