// The print options of the process: page margins and a print title, set in the print
// preview's bar and read by the printing code of the views and grids.
#pragma once
#include <cstdint>
#include "platform/classlib/String.h"

struct PrintOptions {
    int32_t leftMargin = 0;
    int32_t topMargin = 0;
    int32_t rightMargin = 0;
    int32_t bottomMargin = 0;
    CString title;
};

// The one record, empty at program start.
PrintOptions* GetPrintOptions();
