// CoolTabSettings: the tab strips' look, read from [Tab设置] of AdvanceFile.cfg.
#pragma once
#include <windows.h>

struct CoolTabSettings {
    int advancedLook = 0;             // "页签使用高级模式显示": gradients
    int quoteTabAtTop = 0;            // "报价TAB顶部显示": read by the quote pages
    COLORREF backgroundTop = 0x1E1EDB;    // "背景开始颜色"
    COLORREF backgroundBottom = 0x111182; // "背景终止颜色"
    COLORREF selectedTop = 0x7FDEFC;      // "选中开始颜色"
    COLORREF selectedBottom = 0x11B0E4;   // "选中终止颜色"

    // From the file (AdvanceFile.cfg when null); defaults where it or a key is missing.
    void Load(const char* file = nullptr);
};

// A vertical gradient from top to bottom colour; one colour fills the rectangle.
void FillVerticalGradient(HDC hdc, const RECT& rect, COLORREF top, COLORREF bottom);
