// Drawing of quote number texts: signed values with their markers, and numbers whose
// decimals are set in a smaller font.
#include <algorithm>
#include <cstring>
#include "chartlib/settings/MarkSymbol.h"
#include "chartlib/settings/PrintColorDC.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/Font.h"

namespace {

// The direction read from the first character of a signed text; it picks both the default colour
// and the mark.
enum class Marker { None, Up, Down };

// Colours used when the defaults are not loaded.
constexpr COLORREF kFallbackUp = 0x3C3CFF;
// COLORREF runs blue, green, red from the high byte down, so this is a green and the up colour
// above it a red.
constexpr COLORREF kFallbackDown = 0x00E600;
constexpr COLORREF kFallbackLevel = 0xFFFFFF;

// Alignment bits of the DrawText format this routine reads itself.
constexpr UINT kAlignBits = DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM;

COLORREF ColorOf(CPublicData& data, int16_t id, COLORREF fallback)
{
    ColorItem* item = data.FindColorItem(id);
    return item != nullptr ? item->color : fallback;
}

// A count of zero or less skips the measuring call and gives a zero size, so empty pieces take no
// width.
CSize Extent(HDC hdc, LPCSTR text, int count)
{
    SIZE size{};
    if (count > 0)
        ::GetTextExtentPoint32A(hdc, text, count, &size);
    return CSize(size);
}

// Left of a block of width inside rect by the alignment bits, never left of rect.left.
int AlignedLeft(const RECT& rect, UINT format, int width)
{
    // For a rect from 0 to 100 and a width of 40, right gives 60 and centre gives 30. A width of
    // 140 aligned right would give -40 and is held at 0, so the start of the text stays visible.
    // DT_RIGHT wins when both bits are set.
    int left = rect.left;
    if (format & DT_RIGHT)
        left = rect.right - width;
    else if (format & DT_CENTER)
        left = rect.left + (rect.right - rect.left - width) / 2;
    return std::max(left, static_cast<int>(rect.left));
}

}  // namespace

CSize CPublicData::GetTextExtent(HDC hdc, LPCSTR text, int count)
{
    return text != nullptr ? Extent(hdc, text, count) : CSize(0, 0);
}

// Returns the width of the text as measured, also when neither the text nor the mark is drawn, so
// it can serve as a pure measuring call. The text is a by-value copy, so removing the sign does
// not reach the caller.
int CPublicData::DrawSignedValueText(CDC* dc, CString text, int x, int y, COLORREF colour, BOOL drawMarker,
                                     BOOL drawText, BOOL keepSign, BOOL rightAlign, int clipRight, int bottom,
                                     UINT drawTextFormat, COLORREF fillColour)
{
    if (dc == nullptr || text.IsEmpty())
        return 0;
    // The sign has to be read before it may be stripped below, as colour and mark depend on it.
    char first = text[0];
    Marker marker = first == '+' ? Marker::Up : (first == '-' ? Marker::Down : Marker::None);
    // A colour of -1 means choose by sign; any other colour is used as given, for the mark too.
    if (colour == static_cast<COLORREF>(-1)) {
        colour = marker == Marker::Up     ? ColorOf(*this, 9, kFallbackUp)
                 : marker == Marker::Down ? ColorOf(*this, 10, kFallbackDown)
                                          : ColorOf(*this, 11, kFallbackLevel);
    }
    COLORREF previous = dc->SetTextColor(colour);
    // Drops the first character whatever it is, so with keepSign off the text must begin with a
    // sign position, which may be a blank.
    if (!keepSign)
        text = text.Mid(1);
    // Measured after the strip, so right alignment, where x comes in as the right edge, uses the
    // width really drawn.
    CSize size = dc->GetTextExtent(text);
    if (rightAlign)
        x -= size.cx;
    if (drawMarker && marker != Marker::None) {
        CPrintColorDC print(dc);
        // A bottom below 1 means no box was given and the text height is used. With y 20 and
        // bottom 40 the height is 20, so the mark starts at 25.
        int height = bottom < 1 ? size.cy : bottom - y;
        DrawMarkSymbol(&print, x - 10, y + (height - 10) / 2, 0, 0, colour, MarkSymbolStyle(0, marker == Marker::Up));
    }
    if (drawText) {
        // Format 0 selects plain TextOut, which ignores clipRight, bottom and fillColour.
        if (drawTextFormat != 0) {
            RECT rect{x, y, std::min(x + static_cast<int>(size.cx), clipRight), bottom};
            if (fillColour != static_cast<COLORREF>(-1) && rect.right > rect.left && rect.bottom > rect.top) {
                // The fill stays 2 units clear of the top and bottom edges: a box from 20 to 40 is
                // filled from 22 to 38.
                RECT fill{rect.left, rect.top + 2, rect.right, rect.bottom - 2};
                dc->FillSolidRect(&fill, fillColour);
            }
            dc->DrawText(text, &rect, drawTextFormat);
        } else {
            dc->TextOut(x, y, text);
        }
    }
    dc->SetTextColor(previous);
    return size.cx;
}

// Splits "12.34%" into "12", "34" and "%", draws the middle piece in the small font and the others
// in the font already selected, and returns the left edge. The point itself is not drawn; the
// change of size separates the parts.
int CPublicData::DrawAlignedText(HDC hdc, LPCSTR text, int length, LPRECT rect, UINT format, CFont* smallFont,
                                 BOOL useTextOut)
{
    if (text == nullptr || rect == nullptr)
        return 0;
    if (length < 0)
        length = static_cast<int>(std::strlen(text));
    CSize whole = Extent(hdc, text, length);
    int top = rect->top;
    if (format & DT_BOTTOM)
        top = rect->bottom - whole.cy;
    else if (format & DT_VCENTER)
        top = rect->top + (rect->bottom - rect->top - whole.cy) / 2;
    top = std::max(top, static_cast<int>(rect->top));
    // This edge belongs to the undivided text and is what the early return reports; the split path
    // works out its own.
    int left = AlignedLeft(*rect, format, whole.cx);

    const char* point = static_cast<const char*>(std::memchr(text, '.', length));
    // Without a point, a small font or DT_SINGLELINE the text goes out whole with the caller's
    // format.
    if (point == nullptr || smallFont == nullptr || !(format & DT_SINGLELINE)) {
        ::DrawTextA(hdc, text, length, rect, format);
        return left;
    }
    int integerLength = static_cast<int>(point - text);
    const char* decimals = point + 1;
    int decimalLength = length - integerLength - 1;
    // The count is shortened from the end, so the percent sign must be the last character:
    // "12.34%" has 3 characters after the point, then 2.
    bool percent = std::memchr(decimals, '%', decimalLength) != nullptr;
    if (percent)
        --decimalLength;

    // These widths belong to the large font and must be taken before the small one is selected.
    int integerWidth = Extent(hdc, text, integerLength).cx;
    int percentWidth = percent ? Extent(hdc, "%", 1).cx : 0;

    // Positions are computed here, so the alignment bits must go, or DrawText would align each
    // piece again inside its box.
    UINT pieceFormat = format & ~kAlignBits;
    auto drawPiece = [&](const char* piece, int count, int x, int extraRight) {
        if (useTextOut) {
            ::TextOutA(hdc, x, top, piece, count);
        } else {
            RECT box{x, top, rect->right + extraRight, rect->bottom};
            ::DrawTextA(hdc, piece, count, &box, pieceFormat);
        }
    };
    // The pieces do not overlap: the decimals are measured and drawn in one selection of the
    // small font, as switching fonts costs more than the drawing.
    HGDIOBJ oldFont = ::SelectObject(hdc, smallFont->m_hObject);
    int decimalWidth = Extent(hdc, decimals, decimalLength).cx;
    // The small decimals narrow the block, so the edge is worked out again. Widths 20, 12 and 8,
    // right-aligned in 0 to 100, start at 60, with the decimals at 80 and the percent sign at 92.
    left = AlignedLeft(*rect, format, integerWidth + decimalWidth + percentWidth);
    drawPiece(decimals, decimalLength, left + integerWidth, 0);
    ::SelectObject(hdc, oldFont);
    drawPiece(text, integerLength, left, 0);
    // The box for the percent sign may run 4 units past the right edge before DrawText clips it.
    if (percent)
        drawPiece("%", 1, left + integerWidth + decimalWidth, 4);
    return left;
}
