// The leading columns of a field group put in order before it is saved under a new name:
// the market mark (10073 or 10075) first, then the code (10058) and the name (10047).
#pragma once
#include <vector>
#include "platform/classlib/String.h"

class ColumnGroup;

struct FieldEntry {
    CString text;
    int id = 0;
};

// Orders entries in place. When neither code nor name is chosen, those of the two that
// quoteFields (the group "股票行情字段", may be null) holds come in after the market mark.
// False, with entries unchanged, when no code or name can be had or nothing would be left;
// an empty list passes unchanged.
bool OrderLeadingColumns(std::vector<FieldEntry>& entries, const ColumnGroup* quoteFields);
