// One stock, block or market category of an analysis table's range: the block list a run's
// request points to.
#pragma once
#include <cstdint>
#include "platform/classlib/String.h"

struct AnalysisRangeEntry {
    CString name;
    // A market category word, -1 for a block given by name, or the code its sender gives.
    int32_t code = 0;
};
