/*
 * Paints a progress control as a colour gradient with optional centred text. SetPosition stores a
 * fraction, 1.0 being full, and invalidates the window; OnPaint then redraws the bar from the
 * stored members. Erasing is answered without drawing, so the old picture stays until DrawBar
 * paints over it.
 */
#include "shared/skin/GradientProgressBar.h"
#include <algorithm>
#include <cstdlib>
#include "platform/classlib/DC.h"
#include "platform/classlib/PaintDC.h"
#include "platform/classlib/String.h"

BEGIN_MESSAGE_MAP(CGradientProgressBar, CProgressCtrl)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
END_MESSAGE_MAP()

CGradientProgressBar::CGradientProgressBar() : m_crBack(::GetSysColor(COLOR_BTNFACE)) {}

int CGradientProgressBar::SetPosition(float fPosition)
{
    m_fPosition = fPosition;
    // The position is stored even without a window, so the first paint shows it.
    if (m_hWnd == NULL)
        return 0;
    Invalidate(TRUE);
    return static_cast<int>(::SendMessageA(m_hWnd, PBM_SETPOS, static_cast<WPARAM>(static_cast<int>(fPosition)), 0));
}

BOOL CGradientProgressBar::OnEraseBkgnd(CDC*) { return TRUE; }

void CGradientProgressBar::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    DrawBar(&dc, client);
}

void CGradientProgressBar::DrawBar(CDC* pDC, const CRect& client) const
{
    // Written as a negation so that a NaN position also counts as empty. No text is drawn in this
    // case.
    if (!(m_fPosition > 0.0f)) {
        pDC->FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
        return;
    }
    // Past the ends the bar is simply empty or full.
    const float position = std::min(m_fPosition, 1.0f);
    const int width = client.Width();
    const int height = client.Height();
    const int done = static_cast<int>(static_cast<float>(width) * position);
    const int diff[3] = {GetRValue(m_crEnd) - GetRValue(m_crStart), GetGValue(m_crEnd) - GetGValue(m_crStart),
                         GetBValue(m_crEnd) - GetBValue(m_crStart)};
    const int stripes = std::max({std::abs(diff[0]), std::abs(diff[1]), std::abs(diff[2])});
    // There is one stripe per step of the channel that changes most: black to RGB(0, 0, 200) gives
    // 200. Equal colours give 0, which must not be divided by, so they are filled in one piece.
    if (stripes > 0) {
        const float stripe = static_cast<float>(width) / static_cast<float>(stripes);
        for (int i = 0; i < stripes; ++i) {
            // Both edges are computed from i, so each stripe starts exactly where the one before
            // ended and rounding leaves no gaps.
            const int left = static_cast<int>(static_cast<float>(i) * stripe);
            const int right = static_cast<int>(static_cast<float>(i + 1) * stripe);
            const auto channel = [&](int start, int d) { return static_cast<BYTE>(start + i * d / stripes); };
            pDC->FillSolidRect(client.left + left, client.top, right - left, height + 1,
                               RGB(channel(GetRValue(m_crStart), diff[0]), channel(GetGValue(m_crStart), diff[1]),
                                   channel(GetBValue(m_crStart), diff[2])));
            // The gradient spans the full width and is cut off, so colours stay in place as the
            // bar grows. At width 400 with 200 stripes and position 0.25, done is 100; the stripe
            // from 100 to 102 is still drawn whole, and the background starts at 102.
            if (right > done) {
                pDC->FillSolidRect(client.left + right, client.top, width - right, height, m_crBack);
                break;
            }
        }
    } else {
        pDC->FillSolidRect(client.left, client.top, done, height, m_crStart);
        pDC->FillSolidRect(client.left + done, client.top, width - done, height, m_crBack);
    }
    if (m_bShowPercent || !m_text.IsEmpty()) {
        CString text = m_text;
        // A set text takes precedence over the percentage, which is cut, not rounded: 0.999 shows
        // 99%.
        if (text.IsEmpty())
            text.Format("%d%%", static_cast<int>(position * 100.0f));
        CRect area = client;
        pDC->SetTextColor(m_crText);
        pDC->SetBkMode(TRANSPARENT);
        pDC->DrawText(text, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
}

void CGradientProgressBar::SetBarText(LPCSTR lpszText)
{
    // Null clears the text, which brings back the percentage if m_bShowPercent is set.
    m_text = lpszText != nullptr ? lpszText : "";
    if (GetSafeHwnd() != NULL)
        Invalidate();
}
