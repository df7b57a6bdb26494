/*
 * Keeps the ordered list of docked bars and cuts a strip for each visible one from the frame's
 * client rectangle. List order is layout order: earlier bars take the outer strips, and Layout
 * returns what is left. DockBar and RemoveBar change the list and the bar's back pointer together
 * but do not lay out; RequestLayout starts that by sending the frame a WM_SIZE. SaveState and
 * LoadState carry side, visibility and size, matched by control id.
 */
#include "platform/bars/DockLayout.h"
#include "platform/bars/ToolBar.h"
#include "platform/classlib/InProcessMessage.h"
#include <algorithm>
#include "platform/bars/ControlBar.h"
#include "platform/classlib/Archive.h"

namespace {
constexpr DWORD kLayoutRecordVersion = 1;
constexpr DWORD kMaxSavedBars = 256;
}  // namespace

CDockLayout::~CDockLayout()
{
    // Bars can outlive the layout, and their destructor and OnDestroy would otherwise call
    // RemoveBar on a dead object.
    for (CControlBar* pBar : m_bars)
        pBar->m_pLayout = nullptr;
}

BOOL CDockLayout::DockBar(CControlBar* pBar, BarSide side, UINT nDockBarId)
{
    if (pBar == nullptr || pBar->m_hWnd == NULL || pBar->IsFloating() || side == kBarSideNone)
        return FALSE;
    // For example, a bar enabled for CBRS_ALIGN_LEFT (0x1000) is refused at the top (0x2000), and
    // one with CBRS_FLOAT_MULTI alone is refused on each side.
    const DWORD align = BarAlignFromSide(side);
    // A bar that never asked for docking sits where its style puts it; the others need the
    // side enabled for themselves and for the frame.
    if (pBar->GetDockStyle() != 0 && ((pBar->GetDockStyle() & align) == 0 || (m_dwEnabled & align) == 0))
        return FALSE;
    if (pBar->m_pLayout != nullptr && pBar->m_pLayout != this)
        pBar->m_pLayout->RemoveBar(pBar);
    // Taking the bar out first means that docking it again moves it to a new place instead of
    // listing it twice.
    m_bars.erase(std::remove(m_bars.begin(), m_bars.end(), pBar), m_bars.end());
    pBar->m_side = side;
    pBar->m_pLayout = this;
    pBar->SetBarStyle((pBar->GetBarStyle() & ~CBRS_ALIGN_ANY) | align);
    if (nDockBarId == kDockBarTopId && side == kBarSideTop)
        m_bars.insert(m_bars.begin(), pBar);
    else
        m_bars.push_back(pBar);
    return TRUE;
}

void CDockLayout::RemoveBar(CControlBar* pBar)
{
    auto it = std::find(m_bars.begin(), m_bars.end(), pBar);
    if (it == m_bars.end())
        return;
    // m_side is left as it was; FloatBar resets it itself.
    m_bars.erase(it);
    pBar->m_pLayout = nullptr;
}

BOOL CDockLayout::IsDocked(const CControlBar* pBar) const
{
    return std::find(m_bars.begin(), m_bars.end(), pBar) != m_bars.end();
}

CControlBar* CDockLayout::FindBar(UINT nID) const
{
    for (CControlBar* pBar : m_bars) {
        if (pBar->m_hWnd != NULL && static_cast<UINT>(pBar->GetDlgCtrlID()) == nID)
            return pBar;
    }
    return nullptr;
}

CRect DockRectOnSide(BarSide side, CSize size, CRect& rest)
{
    CRect rc = rest;
    switch (side) {
    case kBarSideTop:
        // With rest from 0 to 300 and a height of 40, the bar gets 0 to 40 and rest starts at 40.
        // If only 25 remain, the strip is cut to 25 and rest becomes empty, never inverted.
        rc.bottom = std::min(rest.bottom, rest.top + static_cast<int>(size.cy));
        rest.top = rc.bottom;
        break;
    case kBarSideBottom:
        rc.top = std::max(rest.top, rest.bottom - static_cast<int>(size.cy));
        rest.bottom = rc.top;
        break;
    case kBarSideLeft:
        rc.right = std::min(rest.right, rest.left + static_cast<int>(size.cx));
        rest.left = rc.right;
        break;
    case kBarSideRight:
        rc.left = std::max(rest.left, rest.right - static_cast<int>(size.cx));
        rest.right = rc.left;
        break;
    default:
        rc.SetRectEmpty();
        break;
    }
    return rc;
}

namespace {

// The strip of before that after no longer holds (one side at a time); empty when none.
CRect TakenStrip(const CRect& before, const CRect& after)
{
    if (after.top > before.top)
        return CRect(before.left, before.top, before.right, after.top);
    if (after.bottom < before.bottom)
        return CRect(before.left, after.bottom, before.right, before.bottom);
    if (after.left > before.left)
        return CRect(before.left, before.top, after.left, before.bottom);
    if (after.right < before.right)
        return CRect(after.right, before.top, before.right, before.bottom);
    return CRect(0, 0, 0, 0);
}

}  // namespace

CRect CDockLayout::Layout(const CRect& rcClient)
{
    CRect rest = rcClient;
    m_areas.clear();
    for (CControlBar* pBar : m_bars) {
        // A hidden bar takes no room but stays in the list, so it returns to the same place in the
        // order when shown.
        if (pBar->m_hWnd == NULL || (pBar->GetStyle() & WS_VISIBLE) == 0)
            continue;
        const CRect before = rest;
        // A bar that places itself (a tool bar) answers WM_SIZEPARENT.
        SIZEPARENTPARAMS params = {rest};
        if (AfxSendInProcess(pBar->m_hWnd, WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&params)) != 0) {
            // A nonzero answer means the bar has already positioned itself and reduced the
            // rectangle, so it must not be moved again here.
            rest = CRect(params.rect);
        } else {
            const BarSide side = pBar->GetSide();
            const CRect rc = DockRectOnSide(side, pBar->CalcFixedLayout(IsHorizontalSide(side)), rest);
            if (side != kBarSideNone)
                pBar->MoveWindow(&rc, TRUE);
        }
        // A self-placing bar hands back only the reduced rectangle, so the strip is found by
        // comparing before and after, for both kinds of bar.
        const CRect strip = TakenStrip(before, rest);
        if (!strip.IsRectEmpty())
            m_areas.push_back(strip);
    }
    return rest;
}

void CDockLayout::RequestLayout()
{
    if (m_pFrame == nullptr || m_pFrame->m_hWnd == NULL)
        return;
    RECT rc = {};
    m_pFrame->GetClientRect(&rc);
    // The frame gets its current client size as if it had just been resized, so whatever it
    // arranges on WM_SIZE is arranged again.
    m_pFrame->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(rc.right, rc.bottom));
}

void CDockLayout::SaveState(CArchive& ar) const
{
    // Field order and widths must match LoadState, which reads the size as two LONGs. Floating
    // bars are not in the list and so are not saved.
    ar << kLayoutRecordVersion << static_cast<DWORD>(m_bars.size());
    for (const CControlBar* pBar : m_bars) {
        const CSize size = pBar->GetDefaultSize();
        ar << static_cast<DWORD>(pBar->m_hWnd != NULL ? pBar->GetDlgCtrlID() : 0) << static_cast<LONG>(pBar->GetSide())
           << static_cast<BYTE>(pBar->m_hWnd != NULL && (pBar->GetStyle() & WS_VISIBLE) ? 1 : 0) << size;
    }
}

BOOL CDockLayout::LoadState(CArchive& ar)
{
    DWORD version = 0;
    DWORD count = 0;
    ar >> version >> count;
    if (version != kLayoutRecordVersion || count > kMaxSavedBars)
        return FALSE;
    for (DWORD i = 0; i < count; ++i) {
        DWORD id = 0;
        LONG side = 0;
        BYTE visible = 0;
        LONG cx = 0;
        LONG cy = 0;
        ar >> id >> side >> visible >> cx >> cy;
        // The side is checked before it is cast to BarSide. A bad record ends the load, while bars
        // from earlier records keep what was applied to them.
        if (side < kBarSideNone || side > kBarSideRight || cx < 0 || cy < 0)
            return FALSE;
        CControlBar* pBar = FindBar(id);
        // The whole record has been read by now, so skipping an unknown id leaves the archive at
        // the next one.
        if (pBar == nullptr)
            continue;
        pBar->SetDefaultSize(CSize(cx, cy));
        // A bar already on the saved side keeps its place in the list; one that changes side goes
        // to the end.
        if (side != kBarSideNone && side != pBar->GetSide())
            DockBar(pBar, static_cast<BarSide>(side));
        // ShowWindow, unlike ShowBar, requests no layout, so the restored sizes and sides take
        // effect at the next Layout.
        pBar->ShowWindow(visible ? SW_SHOW : SW_HIDE);
    }
    return TRUE;
}
