// Finding a menu item by its text, as the menu builders of the main frame and the table
// windows do.
#pragma once
#include <windows.h>

// The position of the first item whose text, trimmed, contains lpszText (double-byte
// characters whole, case kept) or, with bMatchEqual, equals it ignoring case; -1 when none or
// no menu. With bSearchSubMenus a pop-up's sub-menu is searched first, depth first, and a
// match there yields its position within the sub-menu that holds it.
int FindMenuItemByText(HMENU hMenu, LPCSTR lpszText, BOOL bMatchEqual, BOOL bSearchSubMenus);
