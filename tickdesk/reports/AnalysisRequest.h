// The records a report table hands the page frame and the background calculation for one run.
// They stay in this process: fields keep their order and carry real pointers, so the records
// are larger than their 32-bit form.
#pragma once
#include <cstdint>
#include "platform/classlib/PtrArray.h"
#include "platform/classlib/String.h"

class UnionCondition;
class UnionItem;

// Kinds of the flags word.
constexpr uint16_t kAnalysisColumnCalculation = 0x400;    // strength, indicator ranking
constexpr uint16_t kAnalysisIntervalCalculation = 0x480;
constexpr uint16_t kAnalysisBlockReport = 0x2000;
// The 精确除权 option of the date dialogs; every hand-out keeps it.
constexpr uint16_t kAnalysisExactExRights = 0x20;

// One stock, block or market category of the range.
struct AnalysisRangeEntry {
    CString name;
    // A market category word, -1 for a block given by name, or the code its sender gives.
    int32_t code = 0;
};

// What the request points to for its columns.
struct AnalysisColumnPair {
    CPtrArray* columns = nullptr;   // AnalysisColumn*
    CPtrArray* formulas = nullptr;  // UnionItem*; null when the kind has no formulas
};

struct AnalysisRequest {
    uint16_t flags = 0;
    CPtrArray* range = nullptr;            // AnalysisRangeEntry*
    CString* targetBlock = nullptr;        // screening: the block receiving the selection
    UnionItem* condition = nullptr;        // screening: the chosen condition item
    UnionCondition* combined = nullptr;    // screening: the combined condition
    int32_t endDate = 0;                   // yyyymmdd
    int32_t begin = 0;                     // yyyymmdd; 0 = none
    AnalysisColumnPair* columns = nullptr; // 0 for the screening table
    uint8_t options = 0;                   // bit 0: no message for an empty range
    uint8_t reserved = 0;
};

// One message-30 item of the calculation: the number it gave a column item, and its caption.
struct NumberedColumn {
    uint16_t columnId = 0;
    CString caption;
};

// The calculation's record of messages 30 and 4.
struct AnalysisProgress {
    int32_t reserved[6] = {};
    int32_t total = 0;
    int32_t done = 0;
    // 30: CPtrArray of NumberedColumn*; 4: the stock's AnalysisStockResult, or null.
    void* item = nullptr;
};
