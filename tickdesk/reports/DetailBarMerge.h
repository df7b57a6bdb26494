// The bars of the period bar table: merging a new batch into the bars received so far, and
// the display bars with their five-bar averages.
#pragma once
#include <vector>
#include "shared/market/BarRecord.h"
#include "tickdesk/reports/DetailBar.h"

// The first batch is taken as it came. Later ones are joined with the old bars, sorted by
// date (minute dates read unsigned) and filtered: a bar needs a date and four prices above
// 0, and of bars with one date the last (the newest batch's) stays. When nothing remains the
// old bars stay. False when nothing changed.
bool MergeDetailBars(std::vector<BarRecord>& received, const BarRecord* bars, int n);
// Display bars of prepared bars: +40 and +44 the averages of close and volume over the bar
// and the four before it (64-bit sums), the bar's own values for the first four.
std::vector<DetailBar> MakeDetailBars(const std::vector<BarRecord>& prepared);
