// The keyboard wizard's ordered list of market categories. KeyboardOrder.ini (Setting folder)
// keeps, per page style, the categories in the order the user sees them; categories it does
// not list yet are appended to it. The list goes to the formula library as request 0x500.
#pragma once
#include <map>
#include <vector>
#include "platform/classlib/String.h"
#include "shared/market/KeyboardCategoryEntry.h"

class MarketInfo;

// The request's operation.
constexpr int kKeyboardListOperation = 0x500;

// The categories FilterMenu.cfg hides are emptied before the list is built; the shell sets
// the filter (none before).
using KeyboardMarketFilter = int (*)();
void SetKeyboardMarketFilter(KeyboardMarketFilter filter);

// Builds, writes and hands over the list on the application thread: a call from another
// thread is posted to it (InstallKeyboardListsRelay must have run on that thread).
void BuildKeyboardLists();
// The relay window of the calling (application) thread; again is harmless.
void InstallKeyboardListsRelay();

// One market's categories: 1 to count - 1, then 0. Entries whose key the order map places
// go into the position map; the others are written to the section and fill their slot.
struct KeyboardListState {
    CString section;
    CString file;
    std::map<CString, int> order;                      // "%X" key -> position in the file
    std::map<int, KeyboardCategoryEntry*> positioned;  // position -> entry
    std::vector<KeyboardCategoryEntry*> unplaced;      // one slot per entry
};
void AppendKeyboardCategories(MarketInfo* market, KeyboardListState& state);
// The ordered list of the state's entries (the collections are emptied).
std::vector<KeyboardCategoryEntry*> OrderKeyboardCategories(KeyboardListState& state);
