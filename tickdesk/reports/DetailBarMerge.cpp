/*
 * Keeps the received bars sorted and unique by date, then derives the display bars from a prepared
 * list. A merge is built in separate vectors and swapped in at the end, so the caller's bars are
 * untouched when no usable bar is left.
 */
#include "tickdesk/reports/DetailBarMerge.h"
#include <algorithm>
#include "shared/market/Dates.h"

namespace {
constexpr int kAverageSpan = 5;

bool IsWholeBar(const BarRecord& bar)
{
    return ReadBarDate(bar.date) != 0 && bar.open > 0 && bar.high > 0 && bar.low > 0 && bar.close > 0;
}
}  // namespace

bool MergeDetailBars(std::vector<BarRecord>& received, const BarRecord* bars, int n)
{
    if (n <= 0 || bars == nullptr)
        return false;
    if (received.empty()) {
        received.assign(bars, bars + n);
        return true;
    }
    std::vector<BarRecord> joined;
    joined.reserve(received.size() + static_cast<size_t>(n));
    joined.insert(joined.end(), received.begin(), received.end());
    joined.insert(joined.end(), bars, bars + n);
    // Stable, so that of two bars of one date the newer batch's comes last and wins.
    std::stable_sort(joined.begin(), joined.end(), [](const BarRecord& a, const BarRecord& b) {
        return ReadBarDate(a.date) < ReadBarDate(b.date);
    });
    std::vector<BarRecord> kept;
    kept.reserve(joined.size());
    for (const BarRecord& bar : joined) {
        if (!IsWholeBar(bar))
            continue;
        // After the sort bars of one date are neighbours, so comparing with the last kept bar is
        // enough. Broken bars were skipped before this, so a newer bar with a zero price does not
        // replace a good older one.
        if (!kept.empty() && kept.back().date == bar.date)
            kept.back() = bar;
        else
            kept.push_back(bar);
    }
    if (kept.empty())
        return false;
    received.swap(kept);
    return true;
}

std::vector<DetailBar> MakeDetailBars(const std::vector<BarRecord>& prepared)
{
    std::vector<DetailBar> display(prepared.size());
    int64_t closeSum = 0;
    int64_t volumeSum = 0;
    for (size_t i = 0; i < prepared.size(); ++i) {
        const BarRecord& bar = prepared[i];
        display[i].bar = bar;
        closeSum += bar.close;
        volumeSum += bar.volume;
        // Running sums drop the bar that leaves the window. Closes 10, 20, 30, 40, 50, 60 sum to
        // 150 at index 4 (average 30) and to 210 - 10 = 200 at index 5 (average 40).
        if (i >= kAverageSpan) {
            closeSum -= prepared[i - kAverageSpan].close;
            volumeSum -= prepared[i - kAverageSpan].volume;
        }
        if (i + 1 >= kAverageSpan) {
            display[i].averageClose = static_cast<int32_t>(closeSum / kAverageSpan);
            // The cast through uint32_t keeps the bits of large averages: 3000000000 is stored as
            // -1294967296 and reads back by casting to uint32_t.
            display[i].averageVolume = static_cast<int32_t>(static_cast<uint32_t>(volumeSum / kAverageSpan));
        } else {
            display[i].averageClose = bar.close;
            display[i].averageVolume = static_cast<int32_t>(bar.volume);
        }
    }
    return display;
}
