// The interval statistics of a page's chart (28716 阶段统计, 30275 区间统计): the K-line variant
// over the bars of a K-line pane's selection, the tick variant over a minute pane's window.
#pragma once
#include <windows.h>

class CViewCutPage;

constexpr int kStageStatisticsCommand = 28716;
constexpr int kIntervalStatisticsCommand = 30275;

// pane: the chart object that asks, one of the page's panes (anything else is refused).
// Runs the dialog modally; 1 when it ran, 0 without a pane or stock.
int RunIntervalStatistics(CViewCutPage* pPage, LPARAM pane);
