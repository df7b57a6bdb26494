// The quote report's server-side sort: what a new report starts with, and where a ranking
// command or a ranking key moves it.
#pragma once
#include <cstdint>

class RankingMenu;

struct QuoteReportSort {
    int index = -1;     // column index, -1 none
    int columnId = -1;  // -1 none
    bool ascending = false;
};

// The ranking pages (open type 272) start sorted by 涨幅% descending in the first data column.
QuoteReportSort GetInitialQuoteSort(int32_t openType, int fixedColumns);
// A ranking command: the first item with the command gives the column at the first data
// column and the direction of the command it matched. false (sort unchanged) without an item
// or when that column may not be sorted.
bool ApplyRankingCommandTo(const RankingMenu& menu, int command, int fixedColumns, bool canSortFirstDataColumn,
                           QuoteReportSort* sort);
// A ranking key (while a sort column id is set): the next or previous ranking column at the
// first data column, direction kept. false when the key leads nowhere.
bool ApplyRankingKeyTo(const RankingMenu& menu, int32_t openType, int step, int fixedColumns, QuoteReportSort* sort);
