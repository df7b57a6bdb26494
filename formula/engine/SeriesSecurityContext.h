// What a result series may carry about the security a formula runs for (FormulaSeries::context):
// the two integers, the name and the code that the professional, block and sound routines read in
// place of their own arguments. The caller that sets it owns it.
#pragma once
#include <cstdint>

struct SeriesSecurityContext {
    int32_t values[2] = {0, 0};
    const char* name = nullptr;  // null or empty: none
    char code[33] = {};          // at most 32 characters, zero-terminated
};

// The context a series carries, or null.
inline const SeriesSecurityContext* SecurityContextOf(const void* context) {
    return static_cast<const SeriesSecurityContext*>(context);
}
