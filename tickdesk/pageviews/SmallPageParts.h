// What the two small pages (the day-bar page and the big quote page) share: their own
// background colour, painting and repainting the whole page area, and opening a request by
// showing its stock only.
#pragma once
#include <windows.h>

class CDC;
class CViewCutPage;
struct ChartOpenRequest;

// A colour of the display settings that no other page paints with.
constexpr short kSmallPageBackColour = 56;  // 参数修改背景
COLORREF SmallPageBackColour();
// Fills rect (the page area when it is empty or null).
void PaintSmallPageBackground(CViewCutPage& page, CDC* pDC, LPCRECT rect);
// The whole page area, without erasing.
void InvalidateSmallPage(CViewCutPage& page);
// Only inside the main frame: the request's stock is shown (flags 1); no pane is opened.
void OpenInSmallPage(CViewCutPage& page, const ChartOpenRequest& request);
