// The wizard's list and combo fillers: every index stays inside the rows and the map entries.
#include <windows.h>
#include <commctrl.h>
#include "chartlib/settings/InfoGradeRights.h"
#include "tickdesk/infoservice/ZiXunUserGrade.h"

// rows[0] holds the column titles and the data starts at rows[1], while select counts data rows
// from 0. When widths is given it must have a value for each title. Empty rows or a dead window
// leave the list as it was.
void FillTableList(HWND list, const TextRows& rows, const int* widths, int select, int fullRow)
{
    if (list == NULL || !::IsWindow(list) || rows.empty() || rows[0].empty())
        return;
    const size_t columns = rows[0].size();
    ListView_DeleteAllItems(list);
    HWND header = ListView_GetHeader(list);
    // Deleting a column moves the rest down, so column 0 is removed as many times as the header
    // had items.
    for (int count = header != NULL ? Header_GetItemCount(header) : 0; count > 0; --count)
        ListView_DeleteColumn(list, 0);
    // The style is only switched on here; other values of fullRow do not take it away.
    if (fullRow == 1)
        ListView_SetExtendedListViewStyleEx(list, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    for (size_t i = 0; i < columns; ++i) {
        LVCOLUMNA column = {};
        column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
        column.fmt = LVCFMT_LEFT;
        column.cx = widths != nullptr ? widths[i] : 80;
        column.pszText = const_cast<char*>(rows[0][i].GetString());
        ::SendMessageA(list, LVM_INSERTCOLUMNA, i, reinterpret_cast<LPARAM>(&column));
    }
    for (size_t r = 1; r < rows.size(); ++r) {
        LVITEMA item = {};
        item.mask = LVIF_TEXT | LVIF_STATE;
        item.iItem = static_cast<int>(r - 1);
        item.stateMask = LVIS_SELECTED;
        // An empty row still gets an item with blank text, so later rows keep their place.
        item.pszText = const_cast<char*>(rows[r].empty() ? "" : rows[r][0].GetString());
        // The cells below go to the index the list returns, which can differ from the one asked
        // for if the list sorts.
        const auto index = static_cast<int>(::SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
        if (index < 0)
            continue;
        // Cells beyond the title count are dropped, and a short row leaves its last columns blank.
        for (size_t c = 1; c < columns && c < rows[r].size(); ++c) {
            LVITEMA cell = {};
            cell.iSubItem = static_cast<int>(c);
            cell.pszText = const_cast<char*>(rows[r][c].GetString());
            ::SendMessageA(list, LVM_SETITEMTEXTA, index, reinterpret_cast<LPARAM>(&cell));
        }
    }
    // One row is the titles, so 4 rows allow select 0 to 2. The early return on empty rows keeps
    // the subtraction from wrapping.
    if (select >= 0 && static_cast<size_t>(select) < rows.size() - 1) {
        ListView_SetItemState(list, select, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        ListView_EnsureVisible(list, select, FALSE);
    }
}

// Fills the combo with the entries' names in position order and stores each map key as item data,
// so a selection can be led back to its entry. An empty map returns 0 before the reset, and the
// combo keeps its old items.
int FillGradeCombo(const GradeEntryMap& map, HWND combo, int position, bool descending)
{
    if (combo == NULL || map.GetCount() == 0)
        return 0;
    ::SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    const auto count = static_cast<int>(map.GetCount());
    CString highest;
    bool byName = false;
    if (descending) {
        const CString text = GetInfoGradeRights().GetHighestGrade();
        if (!text.IsEmpty()) {
            // Only the first line of the text is the grade's name: "Gold\r\nSilver" gives "Gold".
            // The caller's position is then dropped in favour of the entry with that name.
            const int at = text.Find("\r\n");
            highest = at >= 0 ? text.Left(at) : text;
            byName = true;
            position = -1;
        }
    }
    auto add = [&](int p) {
        int32_t key = 0;
        GradeEntry entry;
        // A position that no entry holds is skipped without an item.
        if (!FindKeyByPosition(map, p, key) || !map.Lookup(key, entry))
            return;
        const LRESULT index = ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.name.GetString()));
        if (index >= 0)
            ::SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(key));
        // The first match sets position and so ends the matching; the comparison ignores case.
        if (byName && position < 0 && entry.name.CompareNoCase(highest) == 0)
            position = p;
    };
    if (descending) {
        for (int p = count - 1; p >= 0; --p)
            add(p);
        // The list runs backwards, so with 5 entries at positions 0 to 4 in an unsorted combo,
        // position 3 is item 1. A name that was not found leaves position at -1 and nothing is
        // selected.
        if (position >= 0 && position < count)
            ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(count - 1 - position), 0);
    } else {
        for (int p = 0; p < count; ++p)
            add(p);
        if (position >= 0 && position < count)
            ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(position), 0);
    }
    return 1;
}
