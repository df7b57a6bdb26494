/*
 * Draws one tab of a strip and stores or loads its text. A plain draw computes the tab's
 * rectangle, keeps it and moves the running position on; an emphasised draw reuses that kept
 * rectangle and leaves the position alone, so it must follow a plain one. The drop-down marker
 * depends on the owner's data object and takes part in both width and text placement.
 */
#include "tickdesk/pageviews/TabItem.h"
#include <algorithm>
#include <cstring>
#include "chartlib/settings/DrawingHelpers.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/DC.h"
#include "tickdesk/pageviews/VelCoolTab.h"

namespace {

constexpr int32_t kSubItemsKey = 256;
constexpr int32_t kBlockFileKey = 1024;
constexpr const char* kMarkerUp = " ▲";
constexpr const char* kMarkerDown = " ▼";

}  // namespace

bool TabItem::HasMarker() const
{
    // The key tells what data points to. Under keys 256 and 1024 it must have been stored as a
    // TabDropDownSource pointer, because the cast from void* checks nothing.
    if (data == nullptr || (key != kSubItemsKey && key != kBlockFileKey))
        return false;
    const auto* source = static_cast<const TabDropDownSource*>(data);
    return key == kSubItemsKey ? source->GetSubItemCount() > 0 : !source->GetBlockFileName().IsEmpty();
}

int TabItem::Draw(CDC* pDC, CRect& position, uint32_t drawFlags, int maxWidth, CVelCoolTab* pStrip, BOOL bCategory)
{
    const bool marker = HasMarker();
    const bool emphasised = (drawFlags & kTabDrawEmphasised) != 0;
    const bool topPlaced = pStrip != nullptr && (pStrip->GetTabStyle() & kTabAtTop) != 0;
    // Colours are 0x00BBGGRR: a category tab without a marker is yellow, an emphasised tab red,
    // the rest near white. The advanced look later replaces any of these with black on its
    // gradient.
    COLORREF textColour = bCategory && !marker ? 0x00FFFF : (emphasised ? 0x0000FF : 0xE9F3F7);
    const int textWidth = pDC->GetTextExtent(text.GetString(), text.GetLength()).cx;
    int w = 0;
    // A text 50 wide becomes 58 on an ordinary tab. In a two-row cell, texts under 9 bytes get 6
    // extra pixels, and the result is capped at maxWidth.
    if ((drawFlags & kTabDrawTwoRowCell) != 0)
        w = std::min(textWidth + (text.GetLength() < 9 ? 6 : 0), maxWidth);
    else if ((drawFlags & kTabDrawEqualWidth) != 0)
        w = maxWidth;
    else
        w = textWidth + 8;
    if (symbol != -1)
        w = 14;
    markerWidth = 0;
    // Added after the cap, so a marked tab can be wider than maxWidth by the marker's width.
    if (marker) {
        const int mw = pDC->GetTextExtent(kMarkerUp, static_cast<int>(std::strlen(kMarkerUp))).cx;
        w += mw;
        markerWidth = static_cast<int16_t>(mw);
    }
    CRect rc = rect;
    // An emphasised draw skips this block, so the width computed above has no effect on its
    // rectangle.
    if (!emphasised) {
        if ((drawFlags & kTabDrawShifted) != 0)
            rc.SetRect(position.left + w, position.top, position.left + 2 * w, position.bottom);
        else
            rc.SetRect(position.left, position.top, position.left + w, position.bottom);
        if (rc != rect)
            rect = rc;
    }
    const bool advanced = pStrip != nullptr && pStrip->GetLook().advancedLook == 1;
    if (emphasised && advanced) {
        CRect fill = rc;
        // The gradient stops short of the marker, which keeps the strip's background behind it.
        fill.right -= markerWidth;
        fill.top -= 1;
        FillVerticalGradient(pDC->GetSafeHdc(), fill, pStrip->GetLook().selectedTop, pStrip->GetLook().selectedBottom);
        textColour = 0x000000;
    } else if (emphasised) {
        CRect frame = rc;
        frame.left -= 1;
        const bool cell = (drawFlags & kTabDrawTwoRowCell) != 0;
        if (topPlaced) {
            frame.top -= 1;
            frame.bottom += 1;
            pDC->Draw3dRect(&frame, 0xFFFFFF, 0xFFFFFF);
            if (!cell) {
                CRect inside = frame;
                inside.DeflateRect(1, 1);
                // After the deflate this reaches one pixel past the frame's bottom line and paints
                // over it, so a tab at the top looks open towards the content below. Two-row cells
                // keep their closed frame.
                inside.bottom += 2;
                pDC->FillSolidRect(&inside, 0xC8D0D4);
                pDC->FillSolidRect(frame.right - 1, frame.top, 1, frame.Height() - 1, 0x000000);
            }
        } else {
            pDC->Draw3dRect(&frame, 0x000000, 0x000000);
            if (!cell) {
                CRect inside = frame;
                inside.DeflateRect(1, 1);
                // The mirror case for a strip at the bottom: the fill covers the frame's top line,
                // leaving the tab open upwards.
                inside.top -= 2;
                pDC->FillSolidRect(&inside, 0xC8D0D4);
            }
        }
    } else if (rc.Height() > 4) {
        // The separator keeps 2 pixels clear at both ends; the height test above keeps its length
        // positive.
        pDC->FillSolidRect(rc.right - 1, rc.top + 2, 1, rc.Height() - 4, 0x808080);
    }
    if (symbol != -1) {
        DrawImageListIcon(GetPublicData()->GetChartIconList(), pDC, symbol, rc.left, rc.top, 0, nullptr);
    } else {
        CString shown = text;
        if (marker)
            shown += topPlaced ? kMarkerDown : kMarkerUp;
        // With text 50, marker 16 and width 74 the offset is (74 - 50 - 16) / 2 = 4, leaving 4
        // pixels on either side of text and marker together.
        const int offset = (rc.Width() - textWidth - markerWidth) / 2;
        // One line, centred as DT_VCENTER would, clipped to the tab (the text was measured
        // already, so it is not laid out again).
        const int textHeight = pDC->GetTextExtent("A", 1).cy;
        const int x = rc.left + (offset > 0 ? offset : 0);
        const int y = rc.top + (rc.Height() - textHeight) / 2;
        const COLORREF old = pDC->SetTextColor(textColour);
        ::ExtTextOutA(pDC->GetSafeHdc(), x, y, ETO_CLIPPED, &rc, shown.GetString(), static_cast<UINT>(shown.GetLength()),
                      nullptr);
        pDC->SetTextColor(old);
    }
    if (!emphasised)
        position.left += w;
    return 1;
}

void TabItem::Serialize(CArchive& ar, CVelCoolTab* pStrip)
{
    // Only the text and the page's own record travel through the archive. Key, flags, link, symbol
    // and data are neither written nor restored here, so they have to be set by other means after
    // loading.
    TabViewDataHook* hook = pStrip != nullptr ? pStrip->GetViewDataHook() : nullptr;
    if (ar.IsStoring()) {
        ar.WriteCString(text);
        const bool viewData = hook != nullptr && hook->HasViewData(this);
        // The byte must precede the record, since it is all the loading side has to tell whether
        // one follows.
        ar << static_cast<BYTE>(viewData ? 1 : 0);
        if (viewData)
            hook->WriteViewData(ar, this);
        return;
    }
    ar.ReadCString(text);
    BYTE viewData = 0;
    ar >> viewData;
    if (viewData != 1)
        return;
    // What follows is the page's own record; without its reader it cannot be passed over.
    if (hook == nullptr)
        AfxThrowArchiveException(CArchiveException::genericException);
    hook->ReadViewData(ar);
}
