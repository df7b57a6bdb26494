// The record of an item of the information tree: what a click on it opens. Folder nodes
// carry none.
#pragma once
#include <cstdint>
#include "platform/classlib/String.h"

enum InfoTreeItemKind : uint8_t {
    kInfoTreeColumnItem = 4,   // an information column
    kInfoTreeStoredList = 5,   // a favourite or search-result file
    kInfoTreeWebPage = 6,      // a web address
    kInfoTreeStockSelect = 7,  // a stock-selection item
};

struct InfoTreeItem {
    uint8_t kind = 0;
    CString target;  // column path or address; for a stored list the file name less extension
    CString column;  // the InfoTree.ini section; for a stored list the full path
    int32_t reserved1 = 0;
    CString extra;
    CString title;  // the key name
    int32_t reserved2 = 0;
};
