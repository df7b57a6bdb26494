// One formula alert as the alert manager hands its list to the main program: the condition it
// watches, its stocks, and what the alert scan keeps in it. The alert manager owns the records;
// nothing else frees them.
#pragma once
#include <cstdint>
#include "platform/classlib/PtrArray.h"
#include "platform/classlib/String.h"

struct CalcRequest;

struct AlertRecord {
    virtual ~AlertRecord() = default;

    // Its single or combined condition, end date and day span (read as 16 bits).
    CalcRequest* condition = nullptr;
    CPtrArray stocks;           // StockEntry*
    int32_t enabled = 1;        // 0: skipped; the scan sets 0 when the alert window rejects a hit
    int32_t passCount = 0;      // in the first alert: passes made
    int32_t firstGroup = 0;     // the alert's groups in the scan's list: [first, end)
    int32_t endGroup = 0;
    int32_t interval = 0;       // in the first alert: seconds between the starts of two passes
    CString soundFile;          // the alert's choice; the main program plays its own fixed file
};
