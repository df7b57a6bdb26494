/*
 * Passes a bar's scroll messages on to a notify window and keeps a list of the bars that exist. A
 * code goes from SendScroll to the parent, comes back through OnChildNotify and leaves for the
 * notify window with the bar's address in lParam. The receiver turns that address into a bar with
 * FromNotifyParam.
 */
#include "shared/skin/SkinScrollBarEx.h"
#include <algorithm>
#include <mutex>
#include <vector>

BEGIN_MESSAGE_MAP(CSkinScrollBarEx, CSkinScrollBar)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

namespace {

// The live bars, so that an address in a message is compared, never followed unchecked.
std::mutex g_barsLock;
std::vector<CSkinScrollBarEx*>& LiveBars()
{
    // Built on the first call, so a bar constructed during static initialisation elsewhere finds
    // it ready.
    static std::vector<CSkinScrollBarEx*> bars;
    return bars;
}

}  // namespace

CSkinScrollBarEx::CSkinScrollBarEx() : m_hNotify(nullptr)
{
    std::lock_guard<std::mutex> lock(g_barsLock);
    LiveBars().push_back(this);
}

// Once off the list, the address in a late message yields null.
CSkinScrollBarEx::~CSkinScrollBarEx()
{
    std::lock_guard<std::mutex> lock(g_barsLock);
    auto& bars = LiveBars();
    bars.erase(std::remove(bars.begin(), bars.end(), this), bars.end());
}

CSkinScrollBarEx* CSkinScrollBarEx::FromNotifyParam(HWND hWndNotify, LPARAM lParam)
{
    if (hWndNotify == nullptr || lParam == 0)
        return nullptr;
    // The destructor takes the same lock, so a listed bar cannot go away while its m_hNotify is
    // read. The lock ends with the call; afterwards the caller relies on the bar's owner.
    std::lock_guard<std::mutex> lock(g_barsLock);
    for (CSkinScrollBarEx* pBar : LiveBars())
        if (reinterpret_cast<LPARAM>(pBar) == lParam)
            return pBar->m_hNotify == hWndNotify ? pBar : nullptr;
    return nullptr;
}

void CSkinScrollBarEx::OnLButtonDown(UINT nFlags, CPoint point)
{
    // The base runs first, so the hook finds the press recorded and its first scroll code already
    // sent.
    CSkinScrollBar::OnLButtonDown(nFlags, point);
    OnLButtonDownHook(nFlags, point);
}

void CSkinScrollBarEx::OnLButtonDownHook(UINT, CPoint) {}

BOOL CSkinScrollBarEx::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if ((message != WM_HSCROLL && message != WM_VSCROLL) || reinterpret_cast<HWND>(lParam) != m_hWnd ||
        m_hNotify == nullptr)
        return CSkinScrollBar::OnChildNotify(message, wParam, lParam, pResult);
    const int code = LOWORD(wParam);
    // The thumb codes carry their track position; the others the bar's position.
    const int position = (code == SB_THUMBTRACK || code == SB_THUMBPOSITION) ? HIWORD(wParam) : m_nPos;
    ::SendMessageA(m_hNotify, message, MAKEWPARAM(code, position), reinterpret_cast<LPARAM>(this));
    // TRUE with a result of 0 marks the message as handled.
    if (pResult != nullptr)
        *pResult = 0;
    return TRUE;
}

int CSkinScrollBarEx::SetScrollPos(int nPos, BOOL bRedraw) { return ::SetScrollPos(m_hWnd, SB_CTL, nPos, bRedraw); }
BOOL CSkinScrollBarEx::SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw)
{
    return ::SetScrollRange(m_hWnd, SB_CTL, nMinPos, nMaxPos, bRedraw);
}
BOOL CSkinScrollBarEx::ShowScrollBar(BOOL bShow) { return ::ShowScrollBar(m_hWnd, SB_CTL, bShow); }
BOOL CSkinScrollBarEx::GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask)
{
    // Both fields are filled here, so the caller hands over only the structure and the mask.
    lpScrollInfo->cbSize = sizeof(SCROLLINFO);
    lpScrollInfo->fMask = nMask;
    return ::GetScrollInfo(m_hWnd, SB_CTL, lpScrollInfo);
}
BOOL CSkinScrollBarEx::EnableScrollBar(UINT nArrowFlags) { return ::EnableScrollBar(m_hWnd, SB_CTL, nArrowFlags); }
