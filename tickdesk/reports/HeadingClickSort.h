// The sort column and direction after a heading click, shared by the report tables: a given
// direction (not -1) is used; a click on the sort column toggles it; another column becomes
// the sort column with the table's first direction.
#pragma once

struct HeadingSort {
    int column = -1;        // column index, -1 none
    bool ascending = true;
};

HeadingSort ApplyHeadingClick(HeadingSort current, int clickedColumn, int givenDirection, bool newColumnAscending);
