// One formula of the older export layout, as the formula manager's import reader parses it.
#pragma once
#include <cstdint>
#include <vector>
#include "platform/classlib/String.h"

struct OldFormulaParameter {
    CString name;
    float value = 0.0f;
    float minimum = 0.0f;
    float maximum = 0.0f;
};

struct OldFormulaRecord {
    int32_t kind = 0;  // the old kind number
    CString source;
    CString description;
    CString notes;
    CString wizardText;
    std::vector<OldFormulaParameter> parameters;
};
