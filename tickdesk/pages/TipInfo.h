// TipInfo: what a view fills to show a tip through the data-tip window.
#pragma once
#include <cstdint>
#include "platform/classlib/String.h"

struct TipInfo {
    int32_t flags = 0;  // 0x20000 a figure's tip, 0x1000000 a context-help tip
    CString key;        // the tip's entry in the help-id file, also its title
    CString text;
    CString extra1;
    CString extra2;
    int32_t value = 0;
};
