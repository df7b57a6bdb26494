// The records a background calculation hands its window with "Compile Data" 4 and 99. They
// live on the worker's stack or in the run's objects and are valid only during the handler:
// a receiver copies what it keeps.
#pragma once
#include <cstdint>
#include "platform/classlib/PtrArray.h"

class StockEntry;
struct BarSnapshot;

struct CalcResultDetail {
    double value = 0;                   // value mode: the stock's value, else the invalid value
    CPtrArray* columnTables = nullptr;  // the run's ColumnTable*s, or null
    StockEntry* item = nullptr;         // the stock's range entry (a block's index entry)
    CPtrArray* matchedStocks = nullptr; // selection: the result's matched-stocks array
    int32_t reserved = 0;
    BarSnapshot* snapshot = nullptr;    // selection with one group: the first match's bar
};

struct CalcResult {
    int32_t reserved[4] = {};
    int32_t matchedSoFar = 0;           // selection: this one included
    StockEntry* stock = nullptr;        // selection, message 4 only
    int32_t count = 0;                  // stocks of the range, or blocks
    int32_t index = 0;
    CalcResultDetail* detail = nullptr;
    CPtrArray matchedStocks;            // selection: StockEntry* of matches with a snapshot
};

// lParam of "Compile Data" 15 from the user-defined block calculation: one stock's values (the
// last value of each item's line 1, then the circulating shares times 100); an index of the
// stock count + 2 marks the end.
struct UserBlockResult {
    int32_t index = 0;
    const double* values = nullptr;
    int32_t count = 0;
};
