/*
 * Maps between data rows, grid rows and record indexes by plain arithmetic, without any state.
 */
#include "tickdesk/reports/DetailPaging.h"
#include <cstddef>

std::vector<DetailRowSlot> DetailPaging::PlanRefill(int first, int last, int headingRows, int sections,
                                                    int rowsPerSection)
{
    std::vector<DetailRowSlot> slots;
    if (first < 0 || last < first || sections < 1 || rowsPerSection < 1 || headingRows < 0)
        return slots;
    // 64-bit arithmetic keeps the product and the row count from overflowing int. Rows 10 to 50 on
    // 2 sections of 15 give 41 wanted, 30 filled.
    const long long capacity = static_cast<long long>(sections) * rowsPerSection;
    const long long wanted = static_cast<long long>(last) - first + 1;
    const long long count = wanted < capacity ? wanted : capacity;
    slots.reserve(static_cast<size_t>(count));
    for (long long i = 0; i < count; ++i)
        slots.push_back({headingRows + static_cast<int>(i), first + static_cast<int>(i)});
    return slots;
}

int DetailPaging::RecordIndex(int dataRow, int headingRows, int count)
{
    // With 2 heading rows, data row 5 is record 3 and row 1 gives -1.
    const long long index = static_cast<long long>(dataRow) - headingRows;
    return index >= 0 && index < count ? static_cast<int>(index) : -1;
}
