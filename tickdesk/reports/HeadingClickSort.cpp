/*
 * Computes the next sort from a heading click without keeping any state.
 */
#include "tickdesk/reports/HeadingClickSort.h"

HeadingSort ApplyHeadingClick(HeadingSort current, int clickedColumn, int givenDirection, bool newColumnAscending)
{
    HeadingSort next = current;
    if (clickedColumn == current.column) {
        next.ascending = !current.ascending;
    } else {
        next.column = clickedColumn;
        next.ascending = newColumnAscending;
    }
    // Comes last so that a given direction overrides both branches; 0 means descending.
    if (givenDirection != -1)
        next.ascending = givenDirection != 0;
    return next;
}
