#include "tickdesk/pageviews/CoolTabSettings.h"
#include "platform/classlib/String.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/WriteReadStandardConfig.h"

void CoolTabSettings::Load(const char* file)
{
    const CString path = file != nullptr ? CString(file) : GetAdvanceFilePath();
    const char* section = "Tab设置";
    const CoolTabSettings defaults;
    advancedLook = ReadProfileInt(section, "页签使用高级模式显示", defaults.advancedLook, path);
    quoteTabAtTop = ReadProfileInt(section, "报价TAB顶部显示", defaults.quoteTabAtTop, path);
    backgroundTop = static_cast<COLORREF>(
        ReadProfileInt(section, "背景开始颜色", static_cast<int>(defaults.backgroundTop), path));
    backgroundBottom = static_cast<COLORREF>(
        ReadProfileInt(section, "背景终止颜色", static_cast<int>(defaults.backgroundBottom), path));
    selectedTop = static_cast<COLORREF>(
        ReadProfileInt(section, "选中开始颜色", static_cast<int>(defaults.selectedTop), path));
    selectedBottom = static_cast<COLORREF>(
        ReadProfileInt(section, "选中终止颜色", static_cast<int>(defaults.selectedBottom), path));
}

void FillVerticalGradient(HDC hdc, const RECT& rect, COLORREF top, COLORREF bottom)
{
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    if (top == bottom) {
        HBRUSH brush = ::CreateSolidBrush(top);
        ::FillRect(hdc, &rect, brush);
        ::DeleteObject(brush);
        return;
    }
    TRIVERTEX vertices[2] = {
        {rect.left, rect.top, static_cast<COLOR16>(GetRValue(top) << 8), static_cast<COLOR16>(GetGValue(top) << 8),
         static_cast<COLOR16>(GetBValue(top) << 8), 0},
        {rect.right, rect.bottom, static_cast<COLOR16>(GetRValue(bottom) << 8),
         static_cast<COLOR16>(GetGValue(bottom) << 8), static_cast<COLOR16>(GetBValue(bottom) << 8), 0},
    };
    GRADIENT_RECT mesh{0, 1};
    ::GradientFill(hdc, vertices, 2, &mesh, 1, GRADIENT_FILL_RECT_V);
}
