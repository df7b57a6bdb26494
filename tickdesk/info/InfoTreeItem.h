// The record of an item of an information tree: what a click on it opens. Folder nodes
// carry none. The tree owns it from insertion on.
#pragma once
#include <cstdint>
#include "platform/classlib/String.h"

enum InfoTreeItemKind : uint8_t {
    kInfoTreeStockColumn = 3,  // an information column of the page's stock
    kInfoTreeColumnItem = 4,   // an information column without stock
    kInfoTreeStoredList = 5,   // a favourite or search-result file
    kInfoTreeWebPage = 6,      // a web address
    kInfoTreeStockSelect = 7,  // a stock-selection condition
};

struct InfoTreeItem {
    uint8_t kind = 0;
    CString target;      // the column's path or the address or the condition; a stored list's name
    CString column;      // the tree file's section; for a stored list the file's full path
    int32_t parameter = 0;  // kind 7: the selection parameter sent with the condition
    CString checkValue;  // kinds 3 and 4 of baseinfotree.ini and secrettree.ini trees
    CString title;       // the key name
    CString blockName;   // kind 7: the block file the answer becomes
    // The owner word of the item's requests: an id of the tree's live items, given by the
    // tree when the item is inserted (0 before), so an answer for a removed item finds nothing.
    uint32_t id = 0;
};
