#include "shared/market/DrawingResources.h"
#include <cstring>
#include "platform/classlib/Brush.h"
#include "platform/classlib/ClientDC.h"
#include "platform/classlib/Font.h"

namespace {
const char kDefaultFace[] = "宋体";
constexpr int kDefaultSize = 16;
}  // namespace

void SetBrushColor(CBrush* brush, COLORREF color)
{
    if (brush == nullptr)
        return;
    brush->DeleteObject();
    brush->CreateSolidBrush(color);
}

CFont* CreateFontByName(const char* face, int size, int flags)
{
    if (face == nullptr || face[0] == '\0') {
        face = kDefaultFace;
        size = kDefaultSize;
        flags = 0;
    }
    LOGFONTA lf{};
    lf.lfHeight = -size;
    lf.lfWeight = (flags & kFontBold) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (flags & kFontItalic) ? TRUE : FALSE;
    lf.lfUnderline = (flags & kFontUnderline) ? TRUE : FALSE;
    lf.lfCharSet = DEFAULT_CHARSET;
    std::memcpy(lf.lfFaceName, face, strnlen(face, LF_FACESIZE - 1));
    auto* font = new CFont;
    if (!font->CreateFontIndirect(&lf)) {
        delete font;
        return nullptr;
    }
    return font;
}

int MeasureFontTextHeight(CFont* font)
{
    if (font == nullptr || font->m_hObject == nullptr)
        return 0;
    CClientDC screen(nullptr);
    CFont* old = screen.SelectObject(font);
    TEXTMETRICA tm{};
    const BOOL measured = screen.GetTextMetrics(&tm);
    screen.SelectObject(old);
    return measured ? tm.tmHeight + 2 : 0;
}
