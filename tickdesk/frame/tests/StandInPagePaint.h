// What a person sees of a stand-in page of the history window: which pane it is (the left one
// is the splitter's pane 0xE900) and its width.
#pragma once
#include <windows.h>
#include <cstdio>

inline void PaintStandInPage(HWND page)
{
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(page, &paint);
    RECT client;
    ::GetClientRect(page, &client);
    const bool left = ::GetDlgCtrlID(page) == 0xE900;
    HBRUSH fill = ::CreateSolidBrush(left ? RGB(0, 0, 0) : RGB(16, 16, 64));
    ::FillRect(dc, &client, fill);
    ::DeleteObject(fill);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, left ? RGB(255, 255, 0) : RGB(255, 255, 255));
    char text[96];
    std::snprintf(text, sizeof text, "%s (%ld px)", left ? "分时走势 (stand-in)" : "行情 (stand-in)",
                  static_cast<long>(client.right - client.left));
    ::DrawTextA(dc, text, -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    ::EndPaint(page, &paint);
}
