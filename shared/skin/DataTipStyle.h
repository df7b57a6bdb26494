// The look of the one data-tip window: its fonts and the addresses of its colours. The tip
// keeps the callers' pointers, not copies, so a later change of a pointed-to colour shows at
// its next paint. (The tip window itself reads this style when it is built.)
#pragma once
#include <windows.h>

class CFont;

struct DataTipStyle {
    CFont* textFont = nullptr;
    CFont* titleFont = nullptr;
    const COLORREF* textBackColor = nullptr;
    const COLORREF* textColor = nullptr;
    const COLORREF* titleBackColor = nullptr;
    const COLORREF* titleColor = nullptr;
};

// Sets the style; a null argument keeps the current value.
void SetDataTipStyle(CFont* textFont, CFont* titleFont, const COLORREF* textBackColor, const COLORREF* textColor,
                     const COLORREF* titleBackColor, const COLORREF* titleColor);
// The current style.
const DataTipStyle& GetDataTipStyle();
