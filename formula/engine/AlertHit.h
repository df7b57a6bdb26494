// One hit of a formula alert (lParam of "Compile Data" 27): when, which stock, which alert.
// The alert pointer does not own the record: copies of a hit may go in any order.
#pragma once
#include <cstdint>
#include <vector>
#include "platform/classlib/String.h"
#include "shared/market/StockKey.h"

struct AlertRecord;

class AlertHit {
public:
    // Stamped with the local time; no alert, index -1, kind 1.
    AlertHit();
    AlertHit(const AlertHit& other) = default;
    AlertHit& operator=(const AlertHit& other) = default;
    ~AlertHit() = default;

    // Local time as mmddhhmm.
    static int32_t MakeTime(int month, int day, int hour, int minute);
    // "MM-DD hh:mm" of a mmddhhmm time (no year).
    static CString FormatTime(int32_t time);

    int32_t time = 0;
    StockKey stock{};
    CString description;         // the single condition's own description; empty for combined
    CString text;
    std::vector<double> values;
    int32_t alertIndex = -1;
    int16_t kind = 1;              // the flag word: bit 0 new (not yet seen)
    AlertRecord* alert = nullptr;  // not owned
};
