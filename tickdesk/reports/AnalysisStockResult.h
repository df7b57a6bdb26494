// One stock's results as the background calculation reports them with "Compile Data" 4.
#pragma once
#include <cstdint>
#include "platform/classlib/MapWordToPtr.h"
#include "platform/classlib/PtrArray.h"

class StockEntry;

// The outputs of one formula or column group: column id -> double*, column id -> char*.
struct AnalysisOutputGroup {
    int32_t reserved[6] = {};
    CMapWordToPtr numbers;
    int32_t reserved2[6] = {};
    CMapWordToPtr texts;
};

struct AnalysisStockResult {
    int32_t reserved[2] = {};
    CPtrArray* groups = nullptr;  // AnalysisOutputGroup*
    StockEntry* stock = nullptr;
};
