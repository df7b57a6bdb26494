// The column ids of a template's comma list, as the report tables build their columns from it.
#pragma once
#include <vector>
#include "platform/classlib/String.h"

// The ids in order; anything not a number from 1 to 65535 is skipped.
std::vector<int> ParseColumnIds(const CString& text);
