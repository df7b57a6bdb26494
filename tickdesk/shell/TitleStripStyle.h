// The drawing mode, sizes and colours shared by the title strips, the top title bar's
// background and the menu bar's strip; read once per process from AdvanceFile.cfg.
#pragma once
#include <windows.h>

struct TitleStripStyle {
    int mode = 0;           // "是否使用高级绘制": 1 is text mode
    int height = 0;         // "高度"
    int butMargin = 4;      // "ButMargin"
    int butGap = 4;         // "BubToButDist"
    COLORREF clText = 0xFFFFFF;
    COLORREF clSel = 0;
    COLORREF backBegin = 0x7D7576;
    COLORREF backEnd = 0x5F5859;
    COLORREF selBegin = 0x7FDEFC;
    COLORREF selEnd = 0x11B0E4;
    COLORREF bkBegin = 0x1E1EDB;
    COLORREF bkEnd = 0x111182;

    BOOL IsTextMode() const { return mode == 1; }
    // The section "自绘制顶部工具条设置" of the given file.
    static TitleStripStyle Read(const char* file);
};

// The process's style, read on first use.
TitleStripStyle& GetTitleStripStyle();
// Reads the style again (the tests change AdvanceFile.cfg between cases).
void ReloadTitleStripStyle();
