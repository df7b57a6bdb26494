/*
 * Draws a small text label in one of three styles, and shows tips after one delay and hides them
 * after another. Placing a tip hides it, notes the cursor position and starts the show timer; the
 * static callback finds the label in a map by timer id, shows it if the cursor has not moved, and
 * starts the hide timer. Draw measures the text, fits the box to it and writes that box back to
 * the bounds, which a later Place without a rectangle uses to erase.
 */
#include "chartlib/objects/CursorLabel.h"
#include <algorithm>
#include <map>
#include "chartlib/objects/ZqView.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/Font.h"

namespace {

BOOL SystemCursorPosition(POINT* point) { return ::GetCursorPos(point); }
// Not null at any time, as the setter replaces null by the system reader, so callers need no test.
CursorPositionReader g_readCursor = &SystemCursorPosition;

constexpr int16_t kLabelFontId = 2013;
constexpr int16_t kFrameItem = 21;
constexpr int16_t kBackgroundItem = 4;
constexpr COLORREF kAxisLabelFill = RGB(0, 0, 255);
constexpr COLORREF kTipFill = RGB(80, 168, 255);
constexpr int kTipOffset = 10;
// Timer ids of the labels start here, two per label, away from the small ids of the views.
constexpr UINT_PTR kFirstTimerId = 0x7C000;

// The live labels by the id of their show timer; application thread only.
std::map<UINT_PTR, CCursorLabel*>& LiveLabels()
{
    static std::map<UINT_PTR, CCursorLabel*> labels;
    return labels;
}

// Bases only go up and are not handed out again, so a late timer message of a destroyed label
// cannot reach a newer one.
UINT_PTR NextTimerBase()
{
    static UINT_PTR next = kFirstTimerId;
    const UINT_PTR base = next;
    next += 2;
    return base;
}

}  // namespace

CCursorLabel::CCursorLabel(const RECT& rect) : CZqDrawObj(rect), m_timerBase(NextTimerBase())
{
    LiveLabels()[m_timerBase] = this;
}

CCursorLabel::~CCursorLabel()
{
    // KillTimer does not remove a timer message already queued; with the entry gone, OnTipTimer
    // finds no label for it.
    LiveLabels().erase(m_timerBase);
    if (m_timerWindow != NULL) {
        ::KillTimer(m_timerWindow, ShowTimerId());
        ::KillTimer(m_timerWindow, HideTimerId());
    }
}

void CALLBACK CCursorLabel::OnTipTimer(HWND window, UINT, UINT_PTR id, DWORD)
{
    // Rounds down to the show id: 0x7C003 has the odd offset 3 and gives 0x7C002.
    const UINT_PTR base = id >= kFirstTimerId ? id - (id - kFirstTimerId) % 2 : 0;
    auto found = LiveLabels().find(base);
    if (found == LiveLabels().end()) {
        ::KillTimer(window, id);
        return;
    }
    if (id == base)
        found->second->OnShowTimer(window);
    else
        found->second->OnHideTimer(window);
}

// Windows timers repeat, so this one is stopped first. The hide timer starts even when the cursor
// moved and the tip stayed hidden.
void CCursorLabel::OnShowTimer(HWND window)
{
    ::KillTimer(window, ShowTimerId());
    POINT now{};
    if (g_readCursor(&now) && now.x == cursorAtPlacement.x && now.y == cursorAtPlacement.y)
        SetVisible(true, host);
    ::SetTimer(window, HideTimerId(), kLabelHideDelay, &CCursorLabel::OnTipTimer);
}

void CCursorLabel::OnHideTimer(HWND window)
{
    ::KillTimer(window, HideTimerId());
    SetVisible(false, host);
}

// With a rectangle and a host it moves the label and returns 1; with either null it erases the
// last box, if a host is known, and returns 0.
int CCursorLabel::Place(const RECT* rect, CZqView* pHost)
{
    if (pHost != nullptr && rect != nullptr) {
        CRect placed(*rect);
        if ((style & kLabelTipMode) != 0) {
            host = pHost;
            if (HWND window = pHost->GetHostWindow()) {
                g_readCursor(&cursorAtPlacement);
                SetVisible(false, pHost);
                // Timers belong to a window, so those on the former host's window must be killed
                // there before the new one is recorded.
                if (m_timerWindow != NULL && m_timerWindow != window) {
                    ::KillTimer(m_timerWindow, ShowTimerId());
                    ::KillTimer(m_timerWindow, HideTimerId());
                }
                m_timerWindow = window;
                ::KillTimer(window, HideTimerId());
                ::SetTimer(window, ShowTimerId(), kLabelShowDelay, &CCursorLabel::OnTipTimer);
            }
            placed.OffsetRect(kTipOffset, kTipOffset);
        }
        bounds = placed;
        repaintRect = placed;
        pHost->InvalidateObject(this);
        return 1;
    }
    if (host == nullptr)
        return 0;
    // Erase: the last box in the background colour.
    if (HWND window = host->GetHostWindow()) {
        HDC hdc = ::GetDC(window);
        if (hdc != NULL) {
            CDC dc;
            // Only borrowed: Detach hands the handle back for ReleaseDC before the CDC is
            // destroyed.
            dc.Attach(hdc);
            host->PrepareDC(&dc, nullptr);
            HBRUSH brush = ::CreateSolidBrush(FindColorOr(kBackgroundItem, 0));
            ::FillRect(hdc, &bounds, brush);
            ::DeleteObject(brush);
            ::ReleaseDC(window, dc.Detach());
        }
    }
    return 0;
}

void CCursorLabel::Draw(CDC* pDC, const CRect&)
{
    if (IsVisible() == 0 || text.IsEmpty() || pDC == nullptr || pDC->GetSafeHdc() == NULL)
        return;
    HDC hdc = pDC->GetSafeHdc();
    const FontItem* font = GetPublicData()->FindFontItem(kLabelFontId);
    HGDIOBJ oldFont = font != nullptr && font->font != nullptr ? ::SelectObject(hdc, font->font->GetSafeHandle())
                                                                 : nullptr;
    const int oldMode = ::SetBkMode(hdc, TRANSPARENT);
    const bool timeLabel = (style & kLabelTime) != 0;
    const bool valueLabel = (style & kLabelValue) != 0;
    const UINT lines = timeLabel || valueLabel ? DT_SINGLELINE : DT_WORDBREAK;

    // DT_CALCRECT only measures: it resizes box to the text and draws nothing.
    RECT box = bounds;
    ::DrawTextA(hdc, text, text.GetLength(), &box, DT_CALCRECT | lines | DT_NOPREFIX);
    UINT align = lines | DT_NOPREFIX;
    if (valueLabel) {
        box.left = bounds.left;
        box.right = bounds.right;
        // Text too tall for the rectangle goes above it: top 100, bottom 110 and height 14 give a
        // box from 86 to 100.
        if (bounds.bottom < box.bottom) {
            const LONG height = box.bottom - box.top;
            box.bottom = bounds.top;
            box.top = bounds.top - height;
        }
        align = GetPublicData()->TestStyleFlags(0x100000) != 0 ? DT_WORDBREAK : DT_WORDBREAK | DT_RIGHT;
    } else if (timeLabel) {
        if ((style & kLabelRightAligned) != 0) {
            const LONG width = box.right - box.left;
            box.right = bounds.right;
            box.left = bounds.right - width;
            align |= DT_RIGHT;
        } else if (bounds.right < box.right) {
            // Too wide for the rectangle, so it goes to its left: 300 to 340 with 60 of text gives
            // 240 to 300.
            const LONG width = box.right - box.left;
            box.right = bounds.left;
            box.left = bounds.left - width;
        }
    }
    HBRUSH fill = ::CreateSolidBrush(timeLabel || valueLabel ? kAxisLabelFill : kTipFill);
    ::FillRect(hdc, &box, fill);
    ::DeleteObject(fill);

    const ColorItem* frame = GetPublicData()->FindColorItem(kFrameItem);
    HPEN pen = ::CreatePen(frame != nullptr && frame->penStyle >= 0 ? frame->penStyle : PS_SOLID,
                           frame != nullptr ? std::max(1, frame->penWidth) : 1,
                           frame != nullptr ? frame->color : RGB(0, 0, 128));
    // The old pen must be back in place before DeleteObject, which fails on a pen still selected.
    HGDIOBJ oldPen = ::SelectObject(hdc, pen);
    auto line = [hdc](LONG x1, LONG y1, LONG x2, LONG y2) {
        ::MoveToEx(hdc, x1, y1, nullptr);
        ::LineTo(hdc, x2, y2);
    };
    if (timeLabel) {
        line(box.left, box.top, box.left, box.bottom);
        line(box.right, box.top, box.right, box.bottom);
        // LineTo leaves out its end point, hence the + 1 to close the corner. The top stays open.
        line(box.left, box.bottom, box.right + 1, box.bottom);
    } else if (valueLabel) {
        line(box.left, box.top, box.right, box.top);
        line(box.left, box.bottom, box.right, box.bottom);
    }
    ::SelectObject(hdc, oldPen);
    ::DeleteObject(pen);

    const COLORREF oldColour = ::SetTextColor(hdc, RGB(255, 255, 255));
    RECT textBox = box;
    ::DrawTextA(hdc, text, text.GetLength(), &textBox, align);
    ::SetTextColor(hdc, oldColour);
    ::SetBkMode(hdc, oldMode);
    if (oldFont != nullptr)
        ::SelectObject(hdc, oldFont);

    // Wide enough that the next erase takes the edges too.
    bounds = box;
    // The frame lines at x = right and y = bottom lie outside what FillRect covers, as it leaves
    // out both edges.
    if (timeLabel) {
        bounds.left -= 1;
        bounds.right += 2;
        bounds.bottom += 1;
    } else if (valueLabel) {
        bounds.top -= 1;
        bounds.bottom += 2;
    }
}

void SetCursorPositionReader(CursorPositionReader reader)
{
    g_readCursor = reader != nullptr ? reader : &SystemCursorPosition;
}
