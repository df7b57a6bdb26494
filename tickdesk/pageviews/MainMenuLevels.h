// The keyboard menu page's menu: each level is a pop-up whose first item is a header
// "columns;rows;flags;title" and whose other items are entries "text?action" (sub-menus,
// commands or action entries).
#pragma once
#include <windows.h>
#include <cstdint>
#include <vector>
#include "platform/classlib/String.h"

constexpr UINT kMainMenuResourceId = 26027;
constexpr UINT kCmdExitProgram = 57665;

struct MenuLevelHeader {
    int columns = 1;
    int rows = -1;
    uint32_t flags = 0;
    CString title;
};

// A level's header text parsed; columns below 1 become 1 so that the list never lays out
// zero columns.
MenuLevelHeader ParseMenuLevelHeader(LPCSTR text);

struct MenuEntryText {
    CString display;
    CString action;  // empty: none
};
// The text after the last "?" is the action; without "?" the text is shown whole.
MenuEntryText SplitMenuEntryText(LPCSTR text);

struct MenuAction {
    int type = 0;
    int parameter = 0;
};
// "type;parameter"; false when the text holds no type number.
bool ParseMenuAction(LPCSTR text, MenuAction* action);

// The shipped main menu as a pop-up menu (owned by the caller).
HMENU BuildKeyboardMenu();

// The level reached from the top through the item positions of the path; null when a
// position is not a sub-menu.
HMENU MenuLevelAtPath(HMENU top, const std::vector<int32_t>& path);
// The display texts of a level's entries (items 1 to n-1).
std::vector<CString> MenuLevelEntries(HMENU level);
CString MenuItemText(HMENU menu, int position);
