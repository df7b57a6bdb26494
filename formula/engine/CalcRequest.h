// The parameter block of a background calculation: what to run over which stocks. It stays in
// this process (the formula library fills it in its own module and hands it over by pointer),
// so its fields keep their order and carry real pointers.
#pragma once
#include <cstdint>

class CalcBlockList;
class CalcMemberMap;
class UnionCondition;
class UnionItem;

// Kind and options of the flags word.
enum CalcRequestFlags : uint16_t {
    kCalcHistoryScan = 0x8000,     // checked first
    kCalcUserBlock = 0x4000,
    kCalcBlockReport = 0x2000,
    kCalcAllBars = 0x1000,         // condition kinds count every bar of the window
    kCalcTechSort = 0x0400,        // without the three above; value mode inside a history scan
    kCalcCombined = 0x0200,
    kCalcSingle = 0x0100,
    kCalcSortFirstOnOrAfter = 0x0080,
    kCalcKeepCodeMatches = 0x0040,
    kCalcReaderOption = 0x0020,    // handed to the local bar reader
};

struct CalcRequest {
    uint16_t flags = 0;
    void* range = nullptr;                 // the caller's block list; non-null for a selection
    int32_t reserved = 0;
    UnionItem* condition = nullptr;        // with kCalcSingle
    UnionCondition* combined = nullptr;    // with kCalcCombined, and the history scan's
    int32_t endDate = 0;                   // yyyymmdd
    int32_t daySpan = 0;                   // days before the end date looked at; 0: no limit
    void* columns = nullptr;               // column request: its first field is the column list
    uint8_t options = 0;                   // bit 0: no message for an empty range
    // Block report: its blocks and the code map of their members. The map has a field of its
    // own (not the end date), so the end date stays a date.
    CalcBlockList* blocks = nullptr;
    CalcMemberMap* blockQuotes = nullptr;
};

// The column request of the block report and the selection; the technical sort's pair adds
// its indicator items.
struct CalcColumnRequest {
    class CPtrArray* columns = nullptr;    // BlockColumn*
    class CPtrArray* formulas = nullptr;   // technical sort: UnionItem*; null otherwise
};
