/*
 * Common base for chart figures with a title strip above a content area that can be zoomed and
 * panned. Draw splits the given rectangle into the two parts and then asks for a layout;
 * layoutValid keeps that work from being repeated until a zoom change clears it. Mouse handlers
 * turn drags into changes of pan and request a repaint through the host, while double clicks go to
 * the properties or to a cell.
 */
#include "chartlib/objects/DrawGannBase.h"
#include <algorithm>
#include <cmath>
#include "chartlib/objects/ZqMinuteFigure.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/settings/PublicData.h"
#include "chartlib/settings/DisplayItems.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/Font.h"
#include "shared/market/Dates.h"

IMPLEMENT_DYNCREATE(CDrawGannBase, CZqDrawObj)

namespace {
constexpr int16_t kColorFixedText = 5;
constexpr int16_t kColorBackground = 4;
constexpr int16_t kColorVerticalLine = 18;
constexpr int16_t kFigureTextFont = 2014;
}  // namespace

// An id without a colour item gives black.
COLORREF CDrawGannBase::DisplayColor(int16_t id)
{
    const ColorItem* item = GetPublicData()->GetColorMember(id);
    return item != nullptr ? item->color : RGB(0, 0, 0);
}

CDrawGannBase::CDrawGannBase()
{
    startDate = GetTodayDate();
    startTime = GetCurrentTimeHms();
    textColor = DisplayColor(kColorFixedText);
    backColor = DisplayColor(kColorBackground);
    frameColor = DisplayColor(kColorVerticalLine);
}

CDrawGannBase::~CDrawGannBase()
{
    if (cellFont != NULL)
        ::DeleteObject(cellFont);
}

// Starts from the configured figure font, or from a 12-unit Song face when that font is missing or
// cannot be read. Style 11 and style 4 then replace the weight; other styles keep it.
LOGFONTA CDrawGannBase::StyleFont(int style)
{
    LOGFONTA lf{};
    const FontItem* item = GetPublicData()->GetFontMember(kFigureTextFont);
    if (item == nullptr || item->font == nullptr || ::GetObjectA(item->font->GetSafeHandle(), sizeof(lf), &lf) == 0) {
        // Cleared again so that nothing from the failed attempt remains.
        lf = LOGFONTA{};
        lf.lfHeight = -12;
        lf.lfCharSet = GB2312_CHARSET;
        lstrcpynA(lf.lfFaceName, "宋体", LF_FACESIZE);
    }
    if (style == 11)
        lf.lfWeight = FW_DONTCARE;
    else if (style == 4)
        lf.lfWeight = FW_MEDIUM;
    return lf;
}

// The object owns cellFont: the old handle is deleted here and the last one in the destructor.
void CDrawGannBase::SetCellFont(const LOGFONTA& font)
{
    if (cellFont != NULL)
        ::DeleteObject(cellFont);
    cellFont = ::CreateFontIndirectA(&font);
}

void CDrawGannBase::SetGeometry(const RECT& rect)
{
    bounds = rect;
    titleRect = RECT{rect.left, rect.top, rect.right, rect.top + kGannTitleHeight};
    contentRect = RECT{rect.left, rect.top + kGannTitleHeight, rect.right, rect.bottom};
}

// Zoom counts in tenths and the top left corner stays fixed. A content area from 10 to 110 at zoom
// 5 would end at 10 + 100 * 0.5 = 60.
RECT CDrawGannBase::GetZoomedArea() const
{
    const RECT& c = contentRect;
    const double z = zoom * 0.1;
    return RECT{c.left, c.top, static_cast<LONG>(std::trunc(c.left + (c.right - c.left) * z)),
                static_cast<LONG>(std::trunc(c.top + (c.bottom - c.top) * z))};
}

int CDrawGannBase::ClampedDecimals() const { return std::clamp<int>(decimals, 0, kGannMaxDecimals); }

void CDrawGannBase::RepaintSelf()
{
    if (host == nullptr)
        return;
    repaintRect = bounds;
    host->RedrawObject(this);
}

// Returns 1 when there was nothing to do and 0 when the layout has just been marked valid. An
// empty content area leaves the flag clear, so a later call with a real area still gets through.
int CDrawGannBase::Layout()
{
    if (layoutValid != 0 || ::IsRectEmpty(&contentRect))
        return 1;
    layoutValid = 1;
    return 0;
}

void CDrawGannBase::Draw(CDC*, const CRect& clip)
{
    // Must precede Layout, which tests contentRect.
    SetGeometry(clip);
    Layout();
}

void CDrawGannBase::DrawTitleStrip(CDC* pDC)
{
    if (pDC == nullptr)
        return;
    HDC dc = pDC->GetSafeHdc();
    const COLORREF background = DisplayColor(kColorBackground);
    pDC->FillSolidRect(&titleRect, backColor);
    const LOGFONTA lf = StyleFont(11);
    HFONT font = ::CreateFontIndirectA(&lf);
    // The previous font and pen are kept to be selected back, since GDI objects must not be
    // deleted while selected in a DC.
    HGDIOBJ oldFont = ::SelectObject(dc, font);
    // The complement of the background colour; the mask clears the top byte, so black 0x000000
    // gives white 0xFFFFFF.
    const COLORREF oldText = ::SetTextColor(dc, ~background & 0x00FFFFFF);
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    RECT text = titleRect;
    text.left += 1;
    const CString title = GetTitle();
    ::DrawTextA(dc, title, title.GetLength(), &text, DT_VCENTER | DT_SINGLELINE);
    HPEN pen = ::CreatePen(PS_DOT, 1, DisplayColor(kColorVerticalLine));
    HGDIOBJ oldPen = ::SelectObject(dc, pen);
    ::MoveToEx(dc, titleRect.left + 1, titleRect.bottom - 1, nullptr);
    ::LineTo(dc, titleRect.right, titleRect.bottom - 1);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(pen);
    ::SetBkMode(dc, oldMode);
    ::SetTextColor(dc, oldText);
    ::SelectObject(dc, oldFont);
    ::DeleteObject(font);
}

int CDrawGannBase::ZoomStep(int in)
{
    zoom = std::clamp(in != 0 ? zoom - 1 : zoom + 1, kGannZoomMin, kGannZoomMax);
    // Without this, Layout would return at once and keep the layout of the old zoom.
    layoutValid = 0;
    Layout();
    RepaintSelf();
    return 1;
}

// With resetPan, delta is ignored. Panning needs only a repaint; the layout is redone only when
// the zoom really changes.
int CDrawGannBase::PanOrReset(POINT delta, bool resetPan, bool resetZoom)
{
    if (resetPan) {
        pan = POINT{0, 0};
    } else {
        pan.x += delta.x;
        pan.y += delta.y;
    }
    if (resetZoom && zoom != kGannZoomNormal) {
        zoom = kGannZoomNormal;
        layoutValid = 0;
        Layout();
    }
    RepaintSelf();
    return 1;
}

int CDrawGannBase::OnLButtonDown(UINT, int x, int y, int)
{
    const POINT pt{x, y};
    if (!::PtInRect(&contentRect, pt) && host == nullptr)
        return 0;
    dragPoint = pt;
    dragging = 1;
    return 1;
}

int CDrawGannBase::OnLButtonDblClk(UINT, int x, int y, int)
{
    if (::PtInRect(&titleRect, POINT{x, y}))
        EditProperties();
    else
        SelectCellAt(x, y);
    // 0 is returned whichever branch ran.
    return 0;
}

int CDrawGannBase::OnLButtonUp(UINT, int, int, int)
{
    dragging = 0;
    return 1;
}

int CDrawGannBase::OnMouseMove(UINT, int x, int y, int)
{
    if (host == nullptr || HostWindow(host) == NULL)
        return 0;
    if (dragging != 0) {
        // Adds the step since the last move, then makes this point the new reference. Going from
        // (100, 50) to (107, 48) adds 7 and -2 to pan; without the update of dragPoint, earlier
        // steps would be counted again.
        pan.x += x - dragPoint.x;
        pan.y += y - dragPoint.y;
        RepaintSelf();
        dragPoint = POINT{x, y};
    }
    return 1;
}

int CDrawGannBase::GetDataWindowText(void* record, int, int)
{
    // The caller must pass a DataWindowTexts, as the cast is unchecked; null gives 0.
    auto* texts = static_cast<DataWindowTexts*>(record);
    if (texts == nullptr)
        return 0;
    texts->first.Empty();
    texts->second = "江恩分析公具";
    return 1;
}
