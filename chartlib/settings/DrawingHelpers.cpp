// Gradient fills, 3-D columns, focus-framed icons, underlined fonts and the cached brush.
#include "chartlib/settings/DrawingHelpers.h"
#include <commctrl.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/Brush.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/Font.h"
#include "platform/classlib/ImageList.h"
#include "platform/classlib/Pen.h"
#include "platform/classlib/StringArray.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/MarketTables.h"
#include "shared/skin/SkinPictures.h"

namespace {

constexpr UINT kFocusStyle = 2;
constexpr int16_t kBackgroundColourId = 4;  // "背景"

// A pen or brush selected for the scope and deleted after it.
class Selected {
public:
    Selected(HDC dc, HGDIOBJ object) : m_dc(dc), m_object(object)
    {
        // When creation failed and the object is null, the device context keeps its current pen or
        // brush, and the destructor has nothing to undo.
        m_old = object != nullptr ? ::SelectObject(dc, object) : nullptr;
    }
    ~Selected()
    {
        // The old object goes back first, because GDI does not properly delete a pen or brush that
        // is still selected.
        if (m_old != nullptr)
            ::SelectObject(m_dc, m_old);
        if (m_object != nullptr)
            ::DeleteObject(m_object);
    }
    // A copy would delete the same GDI object a second time.
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_object;
    HGDIOBJ m_old = nullptr;
};

// One channel k / n of the way from near toward far, single precision, truncated.
int GradientChannel(int nearValue, int farValue, int k, int n)
{
    // From 200 toward 100 with k = 1 and n = 4 the result is 200 - 100 * 1 / 4 = 175. Callers keep
    // k below n, so the far value itself is approached but not reached.
    const float value = static_cast<float>(nearValue) -
                        static_cast<float>(nearValue - farValue) * static_cast<float>(k) / static_cast<float>(n);
    return static_cast<int>(value);
}

int SteppedChannel(int from, int to, int k, int n)
{
    // Multiplying before dividing keeps the small steps that integer division would lose. From 255
    // to 0 in four steps this gives 255, 192, 128 and 64.
    return from + (to - from) * k / n;
}

COLORREF ColourOfFloat(float colour)
{
    // Written as a negated comparison so that NaN, which fails every ordered comparison, also
    // becomes black along with negative numbers.
    if (!(colour >= 0.0f))
        return 0;
    return static_cast<COLORREF>(std::min(colour, static_cast<float>(0xFFFFFF)));
}

void FillFace(HDC dc, const POINT* points, HBRUSH brush)
{
    // Filling a region needs no pen, so the face gets no outline, and the brush need not be
    // selected into the device context.
    HRGN region = ::CreatePolygonRgn(points, 4, ALTERNATE);
    if (region == nullptr)
        return;
    ::FillRgn(dc, region, brush);
    ::DeleteObject(region);
}

}  // namespace

// Direction 0 steps through rows from the top and 1 through columns from the left, with nearColour
// at the starting edge. Any other direction draws nothing. A range whose end is not beyond its
// start draws nothing either, because both loops end at once.
void CPublicData::DrawGradientFill(CDC* dc, int left, int top, int right, int bottom, int direction,
                                   float farColour, COLORREF nearColour)
{
    if (dc == nullptr || dc->GetSafeHdc() == nullptr || (direction != 0 && direction != 1))
        return;
    const COLORREF farRgb = ColourOfFloat(farColour);
    const int first = direction == 0 ? top : left;
    const int end = direction == 0 ? bottom : right;
    const int n = std::max(1, end - first);
    auto colourAt = [&](int at) {
        const int k = at - first;
        return RGB(GradientChannel(GetRValue(nearColour), GetRValue(farRgb), k, n),
                   GradientChannel(GetGValue(nearColour), GetGValue(farRgb), k, n),
                   GradientChannel(GetBValue(nearColour), GetBValue(farRgb), k, n));
    };
    HDC hdc = dc->GetSafeHdc();
    if (::GetMapMode(hdc) == MM_TEXT) {
        // On the screen a one-pixel line is a one-pixel rectangle: lines of one colour are
        // filled together, without a pen for each.
        const COLORREF savedBack = ::GetBkColor(hdc);
        for (int at = first; at < end;) {
            const COLORREF colour = colourAt(at);
            int next = at + 1;
            while (next < end && colourAt(next) == colour)
                ++next;
            // next is the first position with another colour and the rectangle's far edge is
            // exclusive, so neighbouring bands touch without overlapping.
            const RECT band = direction == 0 ? RECT{left, at, right, next} : RECT{at, top, next, bottom};
            // ETO_OPAQUE without text paints the band in the background colour. That is why the
            // colour is set for each band and put back after the loop.
            if (band.left < band.right && band.top < band.bottom) {
                ::SetBkColor(hdc, colour);
                ::ExtTextOutA(hdc, 0, 0, ETO_OPAQUE, &band, nullptr, 0, nullptr);
            }
            at = next;
        }
        ::SetBkColor(hdc, savedBack);
        return;
    }
    // In the other mapping modes a logical unit need not be one pixel, so each position is drawn
    // as a line with its own pen.
    for (int at = first; at < end; ++at) {
        CPen pen;
        if (!pen.CreatePen(PS_SOLID, 1, colourAt(at)))
            continue;
        // The previous pen is restored at the end of the pass, before the local CPen is destroyed,
        // so the pen being deleted is no longer selected.
        HGDIOBJ saved = ::GetCurrentObject(hdc, OBJ_PEN);
        dc->SelectObject(&pen);
        if (direction == 0) {
            dc->MoveTo(left, at);
            dc->LineTo(right, at);
        } else {
            dc->MoveTo(at, top);
            dc->LineTo(at, bottom);
        }
        ::SelectObject(hdc, saved);
    }
}

// Mode 1 draws a solid column: a front face fading from colour toward black, plus a shaded top and
// right side. Other modes pass on as the gradient's direction, with colour as its far end and
// secondColour as its near end. Mode 1 does not use secondColour.
void CPublicData::Draw3DColumn(CDC* dc, int left, int top, int right, int bottom, int mode, float colour,
                               COLORREF secondColour)
{
    if (mode != 1) {
        DrawGradientFill(dc, left, top, right, bottom, mode, colour, secondColour);
        return;
    }
    if (dc == nullptr || dc->GetSafeHdc() == nullptr)
        return;
    const COLORREF front = ColourOfFloat(colour);
    // The depth is a quarter of the width: 40 pixels give 10. A column under 4 pixels wide has
    // depth 0 and gets only its front face.
    const int depth = std::abs((right - left) / 4);
    // The stepped strips sit one pixel left of their place: shifted back, the front face
    // covers the rectangle and nothing left of it.
    FillSteppedGradient(dc, RECT{std::min(left, right) + 1, std::min(top, bottom), std::max(left, right) + 1,
                                 std::max(top, bottom)},
                        front, RGB(0, 0, 0), TRUE);
    if (depth == 0)
        return;
    // The mask clears the low four bits of each channel, so 0x123456 becomes 0x103050, and both
    // side faces are at most slightly darker than the front colour.
    HBRUSH shade = ::CreateSolidBrush(front & 0xF0F0F0);
    if (shade == nullptr)
        return;
    // Both faces are parallelograms shifted right and up by depth. With left 10, right 50, top 100
    // and depth 10, the top face runs (50,100), (60,90), (20,90), (10,100).
    const POINT topFace[4] = {{right, top}, {right + depth, top - depth}, {left + depth, top - depth}, {left, top}};
    const POINT sideFace[4] = {{right, top}, {right + depth, top - depth}, {right + depth, bottom - depth},
                               {right, bottom}};
    FillFace(dc->GetSafeHdc(), topFace, shade);
    FillFace(dc->GetSafeHdc(), sideFace, shade);
    ::DeleteObject(shade);
}

CFont* CPublicData::GetUnderlineFont(CFont* font)
{
    return GetUnderlineFont(font != nullptr ? static_cast<HFONT>(font->m_hObject) : nullptr);
}

// Keeps one underlined font at a time. A call that gets past the first check deletes the previous
// one, so callers must not hold an earlier result across calls or delete it themselves.
CFont* CPublicData::GetUnderlineFont(HFONT font)
{
    LOGFONTA logFont{};
    // The description is read before the cached font is deleted, so the handle may even be that of
    // the cached font. An unreadable font returns null and leaves the cache alone.
    if (font == nullptr || ::GetObjectA(font, sizeof(logFont), &logFont) == 0)
        return nullptr;
    delete m_pUnderlineFont;
    m_pUnderlineFont = nullptr;
    // A height of 0 asks for a default size and gives nothing to adjust, so the whole description
    // is replaced by that of the system font.
    if (logFont.lfHeight == 0)
        ::GetObjectA(::GetStockObject(SYSTEM_FONT), sizeof(logFont), &logFont);
    if (logFont.lfFaceName[0] == '\0' || ::lstrcmpiA(logFont.lfFaceName, "System") == 0) {
        ::lstrcpynA(logFont.lfFaceName, "宋体", LF_FACESIZE);
        logFont.lfWidth = 0;
        logFont.lfCharSet = DEFAULT_CHARSET;
        logFont.lfHeight = -logFont.lfHeight;
    }
    // Moves the height two units toward zero whichever sign it has: -16 becomes -14 and 16 becomes
    // 14.
    logFont.lfHeight += logFont.lfHeight < 0 ? 2 : -2;
    logFont.lfUnderline = TRUE;
    auto* made = new CFont;
    if (!made->CreateFontIndirect(&logFont)) {
        delete made;
        return nullptr;
    }
    m_pUnderlineFont = made;
    return made;
}

CBrush* CPublicData::GetSolidBrush(COLORREF colour)
{
    // The brush is rebuilt on each call, even for the same colour, so a pointer from an earlier
    // call is dead afterwards. The object keeps ownership, and a failed creation leaves null both
    // cached and returned.
    delete m_pSolidBrush;
    m_pSolidBrush = new CBrush;
    if (!m_pSolidBrush->CreateSolidBrush(colour)) {
        delete m_pSolidBrush;
        m_pSolidBrush = nullptr;
    }
    return m_pSolidBrush;
}

char CPublicData::CycleMarkChar(int n) const
{
    // Multiples of 3 give '~' and 4 gives '`'. In C++ a negative n has a negative or zero
    // remainder, so -1 and -2 both fall to '^'.
    const int remainder = n % 3;
    return remainder == 0 ? '~' : remainder == 1 ? '`' : '^';
}

// Empty runs are not stored: "a,,b" cut at "," yields two strings. With null or empty delimiters a
// non-empty text comes back as one string. The array is emptied first, even for a null text.
int CPublicData::SplitString(LPCSTR text, LPCSTR delimiters, CStringArray& array) const
{
    array.RemoveAll();
    if (text == nullptr)
        return 0;
    const char* cut = delimiters != nullptr ? delimiters : "";
    CString run;
    for (const char* at = text; *at != '\0'; ++at) {
        // A double-byte character is never a delimiter, whatever its second byte.
        if (::IsDBCSLeadByte(static_cast<BYTE>(*at)) && at[1] != '\0') {
            run += at[0];
            run += at[1];
            // Steps over the second byte, which could otherwise equal a delimiter and cut the
            // character in half.
            ++at;
            continue;
        }
        if (std::strchr(cut, *at) != nullptr) {
            if (!run.IsEmpty())
                array.Add(run);
            run.Empty();
            continue;
        }
        run += *at;
    }
    if (!run.IsEmpty())
        array.Add(run);
    return static_cast<int>(array.GetSize());
}

int CPublicData::GetCategoryNumber(MarketType marketType, int subType) const
{
    return GetCategoryCommandId(marketType, subType);
}

MarketType CPublicData::FindCategoryByNumber(int number) const
{
    return static_cast<MarketType>(GetCommandIdCategory(number));
}

int CPublicData::GetFontSizeCommandState(int commandId) const
{
    if (CWinApp* app = AfxGetApp())
        app->GetProfileInt("system", "Font_Add_Size", 4);
    return 0;
}

void FillSteppedGradient(CDC* dc, const RECT& rect, COLORREF fromColour, COLORREF toColour, BOOL columns)
{
    if (dc == nullptr || dc->GetSafeHdc() == nullptr)
        return;
    // Swapped edges are put in order first, so the gradient runs from the smaller coordinate to
    // the larger whichever way the caller gave them.
    const RECT box = {std::min(rect.left, rect.right), std::min(rect.top, rect.bottom), std::max(rect.left, rect.right),
                      std::max(rect.top, rect.bottom)};
    const int width = box.right - box.left;
    const int height = box.bottom - box.top;
    if (width <= 0 || height <= 0 || (columns ? box.left : box.top) < 0)
        return;
    HDC hdc = dc->GetSafeHdc();
    // Both current objects are remembered here and reselected after each strip, so the strip's own
    // brush and pen are free when their destructors delete them.
    HGDIOBJ savedPen = ::GetCurrentObject(hdc, OBJ_PEN);
    HGDIOBJ savedBrush = ::GetCurrentObject(hdc, OBJ_BRUSH);
    const int n = columns ? width : height;
    for (int k = 0; k < n; ++k) {
        const COLORREF colour = RGB(SteppedChannel(GetRValue(fromColour), GetRValue(toColour), k, n),
                                    SteppedChannel(GetGValue(fromColour), GetGValue(toColour), k, n),
                                    SteppedChannel(GetBValue(fromColour), GetBValue(toColour), k, n));
        CBrush brush;
        CPen pen;
        // A strip whose brush or pen cannot be made is skipped, and the remaining ones are still
        // drawn.
        if (!brush.CreateSolidBrush(colour) || !pen.CreatePen(PS_SOLID, 1, colour))
            continue;
        dc->SelectObject(&brush);
        dc->SelectObject(&pen);
        const RECT strip = columns ? RECT{box.left + k - 1, box.top, box.left + k, box.bottom}
                                   : RECT{box.left, box.top + k, box.right, box.top + k + 1};
        dc->FillRect(&strip, &brush);
        ::SelectObject(hdc, savedPen);
        ::SelectObject(hdc, savedBrush);
    }
}

BOOL DrawImageListIcon(CImageList* imageList, CDC* dc, int index, int x, int y, UINT style, const RECT* focusRect)
{
    if (imageList == nullptr || dc == nullptr || dc->GetSafeHdc() == nullptr)
        return FALSE;
    HDC hdc = dc->GetSafeHdc();
    if (style & kFocusStyle) {
        RECT frame = focusRect != nullptr ? *focusRect : RECT{};
        if (::IsRectEmpty(&frame))
            frame = RECT{x - 1, y, x + 10, y + 13};
        // Without a registered background colour black is assumed, which makes the frame white.
        ColorItem* background = GetPublicData()->GetColorMember(kBackgroundColourId);
        const COLORREF back = background != nullptr ? background->color : RGB(0, 0, 0);
        // The pen stays selected until this block closes, so it covers the five calls below and is
        // gone before the image is drawn.
        Selected pen(hdc, ::CreatePen(PS_DOT, 1, RGB(255 - GetRValue(back), 255 - GetGValue(back),
                                                      255 - GetBValue(back))));
        ::MoveToEx(hdc, frame.left, frame.top, nullptr);
        ::LineTo(hdc, frame.left, frame.bottom);
        ::LineTo(hdc, frame.right, frame.bottom);
        ::LineTo(hdc, frame.right, frame.top);
        ::LineTo(hdc, frame.left, frame.top);
        // The bit has done its work here. ImageList_Draw would read the same bit as a request to
        // blend the image.
        style &= ~kFocusStyle;
    }
    return ::ImageList_Draw(imageList->GetSafeHandle(), index, hdc, x, y, style);
}

int LoadBitmapFromFile(CBitmap* bitmap, const char* path, CPalette* palette)
{
    return bitmap != nullptr && path != nullptr && LoadBitmapFile(bitmap, path, palette) ? 1 : 0;
}
