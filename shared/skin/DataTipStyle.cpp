#include "shared/skin/DataTipStyle.h"

namespace {
// Set from the application thread only.
DataTipStyle g_style;

template <typename T>
void Keep(T*& slot, T* value)
{
    if (value != nullptr)
        slot = value;
}
}  // namespace

void SetDataTipStyle(CFont* textFont, CFont* titleFont, const COLORREF* textBackColor, const COLORREF* textColor,
                     const COLORREF* titleBackColor, const COLORREF* titleColor)
{
    Keep(g_style.textFont, textFont);
    Keep(g_style.titleFont, titleFont);
    Keep(g_style.textBackColor, textBackColor);
    Keep(g_style.textColor, textColor);
    Keep(g_style.titleBackColor, titleBackColor);
    Keep(g_style.titleColor, titleColor);
}

const DataTipStyle& GetDataTipStyle()
{
    return g_style;
}
