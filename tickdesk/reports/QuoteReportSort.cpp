/*
 * Sets the quote report's starting sort and moves it on ranking commands and keys. Whenever a
 * ranking column is chosen, index becomes fixedColumns, the first position after the fixed
 * columns, together with the new columnId. The two functions that move the sort write to it only
 * after their checks pass.
 */
#include "tickdesk/reports/QuoteReportSort.h"
#include "tickdesk/reports/OpenRequestFields.h"
#include "tickdesk/reports/QuoteReportRules.h"
#include "tickdesk/reports/RankingMenu.h"

QuoteReportSort GetInitialQuoteSort(int32_t openType, int fixedColumns)
{
    QuoteReportSort sort;
    if (openType == kOpenTypeRanking) {
        sort.index = fixedColumns;
        sort.columnId = kRankingDefaultSortColumn;
        sort.ascending = false;
    }
    // Other open types keep the defaults, with -1 for both index and columnId.
    return sort;
}

bool ApplyRankingCommandTo(const RankingMenu& menu, int command, int fixedColumns, bool canSortFirstDataColumn,
                           QuoteReportSort* sort)
{
    RankingItem item;
    bool ascending = false;
    if (sort == nullptr || !menu.FindCommand(command, &item, &ascending) || !canSortFirstDataColumn)
        return false;
    sort->index = fixedColumns;
    sort->columnId = item.columnId;
    sort->ascending = ascending;
    return true;
}

bool ApplyRankingKeyTo(const RankingMenu& menu, int32_t openType, int step, int fixedColumns, QuoteReportSort* sort)
{
    // A key steps from the current column, so without one there is no starting point.
    if (sort == nullptr || sort->columnId == -1)
        return false;
    const int next = ResolveRankingKey(openType, sort->columnId, static_cast<RankingStep>(step), menu);
    if (next == -1)
        return false;
    sort->index = fixedColumns;
    sort->columnId = next;
    return true;
}
