/*
 * Keeps two bar tables for one security, each with its own count, and lends the working one to the
 * figure as a bare pointer. Since a vector may move its storage, each method here that changes the
 * working table also renews or clears that pointer, and code writing to bars directly must do the
 * same. ReplaceBars and CopyBarsFrom do not fill the tables themselves but pass the records to the
 * owning pane's MergeBars.
 */
#include "chartlib/panes/KLineDataSet.h"
#include "chartlib/objects/DrawTechKLine.h"
#include "chartlib/panes/CutTechAnalysis.h"

KLineDataSet::KLineDataSet(CCutTechAnalysis* pane, uint16_t slot) : overlaySlot(slot), ownerPane(pane) {}

FigureHostPane* KLineDataSet::GetHostPane() const
{
    return ownerPane;
}

void KLineDataSet::Reset()
{
    bars.clear();
    rawBars.clear();
    barCount = rawBarCount = 0;
    valid = 0;
    requested = 0;
    lastPushVolume = 0;
    lastPushAmount = 0;
    lastBarTime = 0;
    if (figure != nullptr) {
        figure->bars = nullptr;
        figure->SetBarCount(0);
    }
}

void KLineDataSet::SetRawBars(const BarRecord* records, int count)
{
    if (records == nullptr || count <= 0) {
        rawBars.clear();
        rawBarCount = 0;
        return;
    }
    rawBars.assign(records, records + count);
    rawBarCount = count;
}

// Only the pointer is handed over; the figure's own bar count is not touched, so the caller has to
// see to it.
void KLineDataSet::SetWorkingBars(const BarRecord* records, int count)
{
    if (records == nullptr || count <= 0) {
        bars.clear();
        barCount = 0;
    } else {
        bars.assign(records, records + count);
        barCount = count;
    }
    // The figure reads the table through its pointer: hand it over after every change.
    if (figure != nullptr)
        figure->bars = GetBars();
}

void KLineDataSet::AppendRawBar(const BarRecord& bar)
{
    rawBars.push_back(bar);
    rawBarCount = static_cast<int32_t>(rawBars.size());
}

void KLineDataSet::FreeBars()
{
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    std::vector<BarRecord>().swap(bars);
    std::vector<BarRecord>().swap(rawBars);
    barCount = rawBarCount = 0;
    if (figure != nullptr)
        figure->bars = nullptr;
}

int KLineDataSet::ReplaceBars(const BarRecord* records, int count)
{
    if (ownerPane == nullptr)
        return 0;
    // The tables go before the merge reads records, so records must not point into this set.
    FreeBars();
    if (figure != nullptr)
        figure->SetBarCount(0);
    if (records != nullptr && count > 0 && ownerPane->MergeBars(this, records, count, nullptr, 1, 0) != 0)
        return 1;
    // Nothing left to merge: the empty tables are processed, so the figures show no bars.
    ownerPane->ProcessDataSet(this, nullptr, 1, nullptr, nullptr);
    return 1;
}

void KLineDataSet::SaveRawBars()
{
    SetRawBars(GetBars(), barCount);
}

void KLineDataSet::RestoreWorkingBars()
{
    if (rawBarCount <= 0)
        return;
    SetWorkingBars(rawBars.data(), rawBarCount);
}

void KLineDataSet::PutEditedBar(const BarRecord& bar)
{
    // Only the newest raw bar is compared: an edit of an older date is appended as a second bar.
    BarRecord* last = LastRawBar();
    if (last != nullptr && last->date == bar.date)
        *last = bar;
    else
        AppendRawBar(bar);
}

int KLineDataSet::CopyBarsFrom(const KLineDataSet& other, CZqView* pHost)
{
    if (ownerPane == nullptr || other.rawBarCount <= 0)
        return 0;
    // The merge reads the raw table it rebuilds: hand it a copy.
    const std::vector<BarRecord> source(other.rawBars.begin(), other.rawBars.begin() + other.rawBarCount);
    return ownerPane->MergeBars(this, source.data(), static_cast<int>(source.size()), pHost, 0, 0);
}

std::vector<BarMarkItem> KLineDataSet::GetMarkItems(uint32_t id) const
{
    return ownerPane != nullptr ? ownerPane->MarkItemsOf(id) : std::vector<BarMarkItem>{};
}
