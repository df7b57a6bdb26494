/*
 * Lets the user drag a thin bar between two groups of chart objects and resizes both groups to
 * meet it. The bar stores object ids and looks the objects up through its owner when it needs
 * them. A button press runs a nested message loop that shows an inverted line and returns an
 * offset; the bar is moved by that offset first, and the linked objects are then fitted to its new
 * bounds. The same methods serve both orientations, with m_vertical choosing the axis.
 */
#include "chartlib/objects/DividerBar.h"
#include <algorithm>
#include "chartlib/objects/CutBase.h"
#include "chartlib/objects/DragLoop.h"
#include "chartlib/objects/ZqView.h"
#include "platform/classlib/DC.h"

// The resource is looked up in the module of the running executable. Both calls load shared
// cursors, so the caller must not destroy the result.
HCURSOR LoadDividerCursor(int resourceId, LPCSTR systemCursor)
{
    HCURSOR cursor = ::LoadCursorA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(resourceId));
    return cursor != NULL ? cursor : ::LoadCursorA(NULL, systemCursor);
}

CDividerBar::CDividerBar(const RECT& rect, CCutBase* pOwner, CZqView* pHost, bool vertical)
    : CZqDrawObj(rect), m_vertical(vertical)
{
    owner = pOwner;
    host = pHost;
    // The same numbering as the drag loop: 0 moves sideways, 1 up and down.
    dragMode = vertical ? 0 : 1;
}

// Stores the id alone, so the bar does not own the object. Null gives 0; adding the same object
// twice stores its id twice.
int CDividerBar::AddLinkedA(CZqBase* object)
{
    if (object == nullptr)
        return 0;
    LinkA(object->id);
    return 1;
}

int CDividerBar::AddLinkedB(CZqBase* object)
{
    if (object == nullptr)
        return 0;
    LinkB(object->id);
    return 1;
}

void CDividerBar::ReleaseData()
{
    CZqDrawObj::ReleaseData();
    objectsA.clear();
    objectsB.clear();
}

// Unlike ReleaseData, this also empties the bounds and does not call the base class.
void CDividerBar::ResetLinks()
{
    objectsA.clear();
    objectsB.clear();
    bounds.SetRectEmpty();
}

bool CDividerBar::HasLinkedId(int32_t objectId, int which) const
{
    const std::vector<int32_t>& list = which != 0 ? objectsA : objectsB;
    return std::find(list.begin(), list.end(), objectId) != list.end();
}

int CDividerBar::GetFirstLinkedId(int which) const
{
    const std::vector<int32_t>& list = which != 0 ? objectsA : objectsB;
    return list.empty() ? -1 : list.front();
}

// Null without an owner. Callers test the result and skip an id that does not resolve.
CZqBase* CDividerBar::Linked(int32_t objectId) const
{
    return owner != nullptr ? owner->FindChildById(objectId) : nullptr;
}

// Starts from the bar's own bounds and widens them along the axis of movement only. For a
// horizontal bar at 100 to 103, an object above that starts at 20 and one below that ends at 200
// give limits of 30 and 190.
bool CDividerBar::LogicalLimits(RECT* out) const
{
    RECT limit = bounds;
    LONG& lead = m_vertical ? limit.left : limit.top;
    LONG& trail = m_vertical ? limit.right : limit.bottom;
    for (int32_t objectId : objectsA) {
        if (CZqBase* object = Linked(objectId)) {
            RECT r;
            object->GetBounds(&r);
            lead = std::min(lead, (m_vertical ? r.left : r.top) + kDividerEdgeRoom);
        }
    }
    for (int32_t objectId : objectsB) {
        if (CZqBase* object = Linked(objectId)) {
            RECT r;
            object->GetBounds(&r);
            trail = std::max(trail, (m_vertical ? r.right : r.bottom) - kDividerEdgeRoom);
            if (!m_vertical)
                break;  // the first object below sets the limit
        }
    }
    *out = limit;
    return lead < trail;
}

// Converts the logical limits to device and then to screen coordinates, which is what ClipCursor
// expects. The point passed in is not used.
int CDividerBar::GetDragLimits(RECT* out, int, int)
{
    RECT limit;
    if (out == nullptr || !LogicalLimits(&limit))
        return 0;
    CRect device(limit);
    if (host != nullptr) {
        host->RectToDevice(device);
        if (HWND window = host->GetHostWindow()) {
            POINT corners[2] = {{device.left, device.top}, {device.right, device.bottom}};
            ::ClientToScreen(window, &corners[0]);
            ::ClientToScreen(window, &corners[1]);
            device = CRect(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
        }
    }
    *out = device;
    return 1;
}

// Reads the bar's bounds, so the bar must have been moved before. Only the edge facing the bar
// changes: with the bar at 130 to 133, objects above end at 129 and those below start at 134.
void CDividerBar::AfterMove()
{
    for (int32_t objectId : objectsA) {
        if (CZqBase* object = Linked(objectId)) {
            CRect r;
            object->GetBounds(&r);
            (m_vertical ? r.right : r.bottom) = (m_vertical ? bounds.left : bounds.top) - 1;
            r.NormalizeRect();
            object->MoveTo(r);
        }
    }
    for (int32_t objectId : objectsB) {
        if (CZqBase* object = Linked(objectId)) {
            CRect r;
            object->GetBounds(&r);
            (m_vertical ? r.left : r.top) = (m_vertical ? bounds.right : bounds.bottom) + 1;
            r.NormalizeRect();
            object->MoveTo(r);
        }
    }
}

void CDividerBar::DrawBackground(CDC* pDC)
{
    if (pDC != nullptr)
        pDC->FillSolidRect(&bounds, RGB(255, 255, 255));
}

// Answers only while no button or modifier key is reported in flags.
int CDividerBar::HoverTest(UINT flags, int x, int y)
{
    if (IsVisible() == 0 || flags != 0)
        return 0;
    ::SetCursor(BarCursor());
    CZqDrawObj::HoverTest(flags, x, y);
    return 1;
}

int CDividerBar::OnLButtonDown(UINT, int x, int y, int)
{
    RECT screen;
    // RunDrag uses host without a test of its own and relies on this check.
    if (!HasLinks() || host == nullptr || GetDragLimits(&screen, x, y) == 0)
        return 0;
    const int offset = RunDrag(x, y);
    // A click without movement ends here, so nothing is resized.
    if (offset == 0)
        return 0;
    CRect moved(bounds);
    if (m_vertical)
        moved.OffsetRect(offset, 0);
    else
        moved.OffsetRect(0, offset);
    MoveTo(moved);
    AfterMove();
    return 1;
}

int CDividerBar::RunDrag(int x, int y)
{
    HWND window = host->GetHostWindow();
    RECT logical, screen;
    if (window == NULL || !::IsWindow(window) || !LogicalLimits(&logical) || GetDragLimits(&screen, x, y) == 0)
        return 0;
    // The bar's leading edge stays inside the limits whatever the messages say.
    const int lead = m_vertical ? bounds.left : bounds.top;
    const int size = m_vertical ? bounds.Width() : bounds.Height();
    // Offsets from the bar's present leading edge. With limits 30 and 190 and a bar at 100 of size
    // 3, t may run from -70 to 87.
    const int lowest = (m_vertical ? logical.left : logical.top) - lead;
    const int highest = (m_vertical ? logical.right : logical.bottom) - size - lead;
    // Mouse messages carry client device coordinates, so the press point is converted before the
    // two are subtracted.
    CPoint start(x, y);
    host->PointToDevice(start);
    CRect across(bounds);
    host->RectToDevice(across);

    DragCapture capture(window, screen);
    HDC dc = capture.Dc();
    HPEN pen = ::CreatePen(PS_SOLID, 1, ~host->GetBackgroundColor() & 0xFFFFFF);
    HGDIOBJ oldPen = dc != NULL ? ::SelectObject(dc, pen) : NULL;
    // R2_NOT inverts the pixels under the line, so drawing the same line twice restores them.
    const int oldRop = dc != NULL ? ::SetROP2(dc, R2_NOT) : 0;
    auto invert = [&](int t) {
        if (dc == NULL)
            return;
        if (m_vertical) {
            ::MoveToEx(dc, across.left + t, across.top, nullptr);
            ::LineTo(dc, across.left + t, across.bottom);
        } else {
            ::MoveToEx(dc, across.left, across.top + t, nullptr);
            ::LineTo(dc, across.right, across.top + t);
        }
    };
    int t = 0;
    bool drawn = false;
    for (;;) {
        if (::GetCapture() != window)
            break;
        MSG msg;
        const BOOL got = ::GetMessageA(&msg, NULL, 0, 0);
        if (got == 0) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (got == -1)
            break;
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE)
            break;
        if (msg.message == WM_LBUTTONUP || msg.message == WM_RBUTTONDOWN)
            break;
        if (msg.message == WM_MOUSEMOVE) {
            // The captured mouse can report negative positions; the cast to short keeps their
            // sign.
            const int mx = static_cast<short>(LOWORD(msg.lParam));
            const int my = static_cast<short>(HIWORD(msg.lParam));
            const int next = std::clamp(static_cast<int>(m_vertical ? mx - start.x : my - start.y), lowest, highest);
            // The line at the old offset has to go before t changes, or it would stay on screen.
            if (drawn)
                invert(t);
            t = next;
            invert(t);
            drawn = true;
            continue;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    if (drawn)
        invert(t);
    // The pen is deselected before it is deleted, and the DC is released later, when capture is
    // destroyed.
    if (dc != NULL) {
        ::SetROP2(dc, oldRop);
        ::SelectObject(dc, oldPen);
    }
    ::DeleteObject(pen);
    return t;
}
