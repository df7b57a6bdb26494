// The keyboard wizard's ranges of securities: one entry per market category, in the order the
// wizard offers them. The main program builds the list and hands it to the formula library
// (request 0x500), which copies what it needs; the list stays in the process, so the entries
// hold real pointers.
#pragma once
#include <cstdint>
#include "platform/classlib/PtrArray.h"
#include "platform/classlib/String.h"
#include "shared/market/MarketType.h"

struct KeyboardCategoryEntry {
    int32_t first = 0;           // the category's first security in the market's list
    int32_t count = 0;           // the category's number of securities
    CString name;                // left empty
    MarketType market = 0;       // the category's word
    CPtrArray* list = nullptr;   // the market's security list (StockEntry*), not owned
};

// The argument of request 0x500: the ordered entries (null slots are skipped).
struct KeyboardCategoryList {
    KeyboardCategoryEntry* const* entries = nullptr;
    int32_t count = 0;
};
