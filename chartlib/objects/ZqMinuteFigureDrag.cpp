// The figure's local mouse loop for zoom rectangles and interval selection.
#include <algorithm>
#include "chartlib/objects/CutBase.h"
#include "chartlib/objects/DragLoop.h"
#include "chartlib/objects/ZqMinuteFigure.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/settings/DisplayItems.h"
#include "chartlib/settings/PublicData.h"

namespace {

// The drag frame's pen: exclusive-or, so drawing it twice restores the screen.
class XorFrame {
public:
    // A null device context switches the frame off: no pen is made, and Toggle and the destructor
    // do nothing.
    explicit XorFrame(HDC dc) : m_dc(dc)
    {
        if (m_dc == NULL)
            return;
        COLORREF colour = RGB(255, 255, 255);
        if (const ColorItem* item = GetPublicData()->GetColorMember(21))
            colour = item->color;
        m_pen = ::CreatePen(PS_SOLID, 1, colour);
        m_oldPen = ::SelectObject(m_dc, m_pen);
        m_oldBrush = ::SelectObject(m_dc, ::GetStockObject(NULL_BRUSH));
        m_oldRop = ::SetROP2(m_dc, R2_XORPEN);
    }
    // The old mode, brush and pen go back first, because GDI does not delete a pen that is still
    // selected into a context.
    ~XorFrame()
    {
        if (m_dc == NULL)
            return;
        ::SetROP2(m_dc, m_oldRop);
        ::SelectObject(m_dc, m_oldBrush);
        ::SelectObject(m_dc, m_oldPen);
        ::DeleteObject(m_pen);
    }
    XorFrame(const XorFrame&) = delete;
    XorFrame& operator=(const XorFrame&) = delete;
    void Toggle(const CRect& r)
    {
        if (m_dc != NULL && !r.IsRectNull())
            ::Rectangle(m_dc, r.left, r.top, r.right, r.bottom);
    }

private:
    HDC m_dc;
    HPEN m_pen = NULL;
    HGDIOBJ m_oldPen = NULL;
    HGDIOBJ m_oldBrush = NULL;
    int m_oldRop = R2_COPYPEN;
};

CRect Normalised(CPoint a, CPoint b)
{
    return CRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

}  // namespace

// Runs its own message loop until a button goes up, Escape is pressed, an interval starts or
// NextDragMessage fails, then passes the outcome to OnDrag or OnSelection. Returns 1 when the pane
// is in interval mode or OnSelection answers non-zero, and 0 otherwise, also after a cancel.
int CZqMinuteFigure::TrackDrag(int mode, int x, int y, FigureSelection* record)
{
    HWND window = HostWindow(host);
    if (window == NULL || !::IsWindow(window))
        return 0;
    const uint8_t recordKind = record != nullptr ? record->kind : 0;
    CRect limits;
    GetDragLimits(&limits, x, y);
    // These two kinds may also reach into the painter's bottom margin, so the limits must grow
    // before DragCapture receives them.
    if ((recordKind == kSelectDragFirst || recordKind == kSelectDragSecond) && painter != nullptr)
        limits.bottom += painter->GetBottomMargin();
    CCutBase* pane = host->GetActivePane();
    auto paneHas = [pane](uint32_t bits) { return pane != nullptr && pane->TestStyle(bits) != 0; };
    // The interval bits sit on the pane and are only added in this function, so they can carry
    // over from one call to the next.
    auto paneAdd = [pane](uint32_t bits) {
        if (pane != nullptr)
            pane->AddStyle(bits);
    };
    // Decided once, before the loop. The loop asks the pane again, because a press inside it can
    // switch on interval mode.
    const bool zoomRect = mode == 2 && recordKind != kSelectDragSecond && !paneHas(kPaneIntervalMode);

    CPoint start(x, y);
    CPoint current(x, y);
    bool moved = false;
    bool cancelled = false;
    {
        DragCapture capture(window, limits);
        // Declared after capture and so destroyed before it: the context has its old pen back by
        // the time capture ends.
        XorFrame frame(capture.Dc());
        CRect shown;
        bool done = false;
        while (!done) {
            MSG msg;
            if (!NextDragMessage(window, &msg)) {
                cancelled = true;
                break;
            }
            switch (msg.message) {
            case WM_KEYDOWN:
                if (msg.wParam == VK_ESCAPE) {
                    cancelled = true;
                    done = true;
                }
                break;
            case WM_LBUTTONDOWN:
                if (mode == 2 && IsKindOf(RUNTIME_CLASS(CZqMinuteFigure)) && (figureStyle & kFigureKLine) != 0 &&
                    (figureStyle & kFigureMinute) == 0 && recordKind != kSelectDragSecond) {
                    // The first press switches the pane to interval mode, reports the start and
                    // leaves the loop. A press that finds the mode already on begins the dragging
                    // instead.
                    if (!paneHas(kPaneIntervalMode)) {
                        paneAdd(kPaneIntervalMode);
                        FigureSelection start5;
                        start5.kind = kSelectIntervalStart;
                        OnDrag(2, start.x, start.y, current.x, current.y, &start5);
                        done = true;
                    } else {
                        paneAdd(kPaneIntervalDragging);
                    }
                }
                break;
            case WM_MOUSEMOVE: {
                // Points left of or above the window have negative coordinates. LOWORD gives 65531
                // for -5, and the cast to short restores -5.
                const CPoint pt(static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam)));
                if (pt != current)
                    moved = moved || pt != start;
                current = pt;
                const CRect rect = Normalised(start, current);
                if ((mode == 2 && recordKind == kSelectDragSecond) || (moved && (msg.wParam & MK_RBUTTON) != 0))
                    OnDrag(2, start.x, start.y, current.x, current.y, record);
                if (zoomRect && !paneHas(kPaneIntervalMode)) {
                    frame.Toggle(shown);
                    shown = rect;
                    frame.Toggle(shown);
                } else if (paneHas(kPaneIntervalMode)) {
                    paneAdd(kPaneIntervalMoved);
                    FigureSelection kind;
                    if (paneHas(kPaneIntervalDragging)) {
                        kind.kind = kSelectIntervalMove;
                    } else {
                        kind.kind = kSelectIntervalFollow;
                        // Until dragging begins the start travels with the mouse, so both reported
                        // points are equal. Once the dragging bit is set, the start stays put and
                        // the interval can open.
                        start = current;
                    }
                    OnDrag(mode, start.x, start.y, current.x, current.y, &kind);
                }
                if ((mode == 1 && recordKind == kSelectDragFirst) ||
                    (paneHas(kPaneIntervalMode) && (msg.wParam & MK_LBUTTON) != 0))
                    OnDrag(mode, start.x, start.y, current.x, current.y, record);
                break;
            }
            case WM_LBUTTONUP:
            case WM_RBUTTONUP:
                current = CPoint(static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam)));
                moved = moved || current != start;
                done = true;
                break;
            default:
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
                break;
            }
        }
        // Every way out of the loop, a cancel included, passes here, so the last frame is erased.
        frame.Toggle(shown);
    }
    host->drawTool = kZqMouseNone;
    if (cancelled)
        return 0;

    if (paneHas(kPaneIntervalDragging)) {
        FigureSelection end6;
        end6.kind = kSelectIntervalEnd;
        OnDrag(mode, start.x, start.y, current.x, current.y, &end6);
    }
    // Interval mode ends here without OnSelection. SendMessage returns only after the window has
    // handled the button-up, so that work is done before the caller continues.
    if (paneHas(kPaneIntervalMode)) {
        host->RedrawHost();
        ::SendMessageA(window, WM_RBUTTONUP, 0, MAKELPARAM(current.x, current.y));
        return 1;
    }
    if (!moved)
        return OnSelection(x, y, x, y, kSelectNone) != 0 ? 1 : 0;
    if (mode != 2)
        return 0;
    // The points are ordered by x only, and each keeps its own y, unlike in Normalised. A drag
    // from (200, 50) to (120, 90) gives a = (120, 90) and b = (200, 50).
    CPoint a(std::min(start.x, current.x), start.x <= current.x ? start.y : current.y);
    CPoint b(std::max(start.x, current.x), start.x <= current.x ? current.y : start.y);
    host->PointToLogical(a);
    host->PointToLogical(b);
    const int kind = zoomRect ? kSelectZoomRect : kSelectInterval;
    const int answer = OnSelection(a.x, a.y, b.x, b.y, kind);
    // Only the left and right edges change; top and bottom keep their values. A rectangle without
    // width after the conversion is not stored.
    if (answer != 0 && kind == kSelectZoomRect && a.x != b.x) {
        CRect view(host->GetViewRect());
        view.left = a.x;
        view.right = b.x;
        host->SetViewRect(view);
    }
    return answer != 0 ? 1 : 0;
}
