/*
 * Collects the runs of digits in the text and passes over every other character, so
 * "12,,x,70000,7" gives 12 and 7.
 */
#include "tickdesk/grid/ColumnIdList.h"
#include <cstdlib>

std::vector<int> ParseColumnIds(const CString& text)
{
    std::vector<int> ids;
    const char* p = text;
    while (*p != '\0') {
        if (*p < '0' || *p > '9') {
            ++p;
            continue;
        }
        char* end = nullptr;
        const long id = std::strtol(p, &end, 10);
        if (id > 0 && id <= 0xFFFF)
            ids.push_back(static_cast<int>(id));
        p = end;
    }
    return ids;
}
