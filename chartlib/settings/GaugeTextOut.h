// How the position gauge writes its texts: with a face, point size and paint (GDI+), or with
// the context's own TextOut. Tests put a recorder in its place.
#pragma once
#include <windows.h>
#include <string>
#include "platform/classlib/String.h"

class CDC;

struct GaugeText {
    enum Paint { kSolid, kMagentaYellowGradient };
    std::wstring text;
    CString face;
    float points = 0;
    Paint paint = kSolid;
    COLORREF colour = 0;
    BOOL centred = FALSE;  // centred on (rect.left, its top at rect.top); else left aligned in rect
    RECT rect{};
};

class CGaugeTextOut {
public:
    virtual ~CGaugeTextOut() = default;
    virtual void DrawFontText(CDC* pDC, const GaugeText& text);
    // A label with the current font of the context.
    virtual void DrawContextText(CDC* pDC, int x, int y, const CString& text, COLORREF colour);
};

// The text in the program's code page as the wide text GDI+ takes.
std::wstring ToGaugeWide(const CString& text);

// The writer the gauges use unless given another.
CGaugeTextOut* GetDefaultGaugeTextOut();
