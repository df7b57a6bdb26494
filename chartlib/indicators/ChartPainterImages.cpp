// The painter's skin picture helpers.
#include "chartlib/indicators/ChartPainter.h"
#include "platform/classlib/Bitmap.h"
#include "platform/classlib/DC.h"
#include "shared/skin/SkinPictures.h"

// Loads the named picture from file for each call and copies it to the target through a temporary
// memory DC, returning 1 once drawn and 0 when the input is empty or the file can't be loaded. A
// skin of 1 or more looks the name up in that skin, while lower values take the name as the path
// itself.
int CChartPainter::DrawSkinBitmap(CDC* dc, int x, int y, const char* name, int skin, int mode)
{
    if (dc == nullptr || name == nullptr || *name == 0)
        return 0;
    const CString path = skin >= 1 ? GetSkinImagePath(name, skin) : CString(name);
    CBitmap picture;
    if (!LoadBitmapFile(&picture, path, nullptr))
        return 0;
    BITMAP info{};
    if (::GetObjectA(picture.m_hObject, sizeof info, &info) == 0)
        return 0;
    HDC memory = ::CreateCompatibleDC(dc->GetSafeHdc());
    HGDIOBJ old = ::SelectObject(memory, picture.m_hObject);
    // The low word of mode chooses stretching and the high word is a signed change of width.
    // Stretched pictures are centred on x, plain ones start there: width 40 and growth 10 run from
    // x - 25 over 50 pixels.
    if (LOWORD(mode) == 1) {
        const int grow = static_cast<int16_t>(HIWORD(mode));
        ::StretchBlt(dc->GetSafeHdc(), x - grow / 2 - info.bmWidth / 2, y, info.bmWidth + grow, info.bmHeight, memory,
                     0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    } else {
        ::BitBlt(dc->GetSafeHdc(), x, y, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
    }
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    return 1;
}

int CChartPainter::DrawNumberedBitmap(CDC* dc, int x, int y, int number, int skin, int mode)
{
    CString name;
    name.Format("%i.bmp", number);
    return DrawSkinBitmap(dc, x, y, name, skin, mode);
}
