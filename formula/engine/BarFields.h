// Converts one field of a run of bar records into a series' values. Each field goes in its own
// loop, so the divisions of neighbouring bars are independent and go two at a time; the records
// further on are asked of memory meanwhile.
#pragma once
#include <cstdint>
#include "formula/engine/CalcValue.h"

class BarFields {
public:
    BarFields(const uint8_t* records, int32_t first, int32_t count) : records_(records), first_(first), count_(count) {}

    // raw / unit for each bar; the invalid marker, and with positiveOnly a raw value below 1,
    // give the invalid value. out may be null (nothing to write).
    void Divide(int offset, double unit, bool positiveOnly, CalcValue* out) const;
    // The unsigned raw value divided by the whole unit (at least 1) in integers.
    void Volumes(int offset, double unit, CalcValue* out) const;
    // The raw value as it is.
    void Dates(int offset, CalcValue* out) const;

private:
    int32_t Raw(int32_t bar, int offset) const;
    // Asks memory for the field of a bar further on, while this one converts.
    void Ahead(int32_t bar, int offset) const;

    const uint8_t* records_;
    int32_t first_;
    int32_t count_;
};
