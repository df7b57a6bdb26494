// One output line of a formula as handed to the screening, alert and back-testing tools, which
// own the record.
#pragma once
#include <cstdint>

#pragma pack(push, 1)
struct OutputLineRecord {
    char name[512];      // at most 256 characters; empty for an unnamed line
    int32_t styleFlags;  // 0x200000 and the first style item's value
    int32_t styleArgs[3];
    OutputLineRecord();
};
#pragma pack(pop)
static_assert(sizeof(OutputLineRecord) == 528);
