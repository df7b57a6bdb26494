/*
 * Picks the number of decimals for a formula's line and writes a value with it; the text stays
 * empty where there is no number to show.
 */
#include "chartlib/indicators/FormulaValueText.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "formula/engine/FormulaMarkers.h"

int FormulaLineDecimals(LPCSTR formulaName, int priceDecimals)
{
    if (formulaName != nullptr && std::strcmp(formulaName, "VOL") == 0)
        return 0;
    return priceDecimals;
}

CString FormulaValueText(double value, int decimals)
{
    CString text;
    if (IsInvalidValue(value) || !std::isfinite(value))
        return text;
    text.Format("%.*f", std::clamp(decimals, 0, 6), value);
    return text;
}
