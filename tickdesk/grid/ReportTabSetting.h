// The init record a report table is set up with (kept per report tab in the page files).
#pragma once
#include <cstdint>
#include "platform/classlib/String.h"

// Flag groups of CZqGridTable::InitTable, applied in this order.
constexpr uint32_t kInitColumns = 0x10000;
constexpr uint32_t kInitRows = 0x20000;
constexpr uint32_t kInitNames = 0x40000;
constexpr uint32_t kInitEmptyRows = 0x780000;

struct ReportTabSetting {
    uint32_t flags = kInitColumns;
    int32_t rows = 0;
    int32_t columns = 0;  // written back: the number of columns made
    int32_t fixedRows = 0;
    int32_t value1 = 0;
    int32_t value2 = 0;
    CString columnList;
};
