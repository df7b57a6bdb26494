// The formula an indicator series is bound to, with its display state. Series, figures and
// the chart view's indicator commands pass it.
#pragma once
#include <cstdint>
#include "chartlib/settings/DisplayItems.h"
#include "platform/classlib/String.h"

enum FormulaRefFlags : uint16_t {
    kFormulaRefTypeMask = 0xFF,
    kFormulaRefSelected = 0x400,     // the title strip is drawn selected
    kFormulaRefDisplayName = 0x800,  // displayName is set
    kFormulaRefMissing = 0x1000,     // the formula was missing when the series was bound
};

struct FormulaRef {
    FormulaRef()
    {
        style.id = -1;  // 0xFFFF
        style.color = 0x00FFFFFF;
        style.penStyle = 0;
        style.penWidth = 0;
    }

    CString name;         // with the type, the key of the formula in the formula maps
    CString displayName;  // the formula's own name text, for type 1
    CString paramText;    // "(%s)" of the parameter values, or empty
    uint16_t typeFlags = 0;
    ColorItem style;
};
