/*
 * Shows a chart page's values in a small window of alternating label and value rows. A page gets
 * the box through the two functions registered at the end; UpdateValues then sets the mode, shows
 * the window, copies the values and stock and invalidates, and OnPaint draws from that copy.
 * m_nFlags is shared by all of this: its low byte is the mode, the bits above it hold the
 * fixed-display and collapsed states. CreateBox has to succeed first, since showing and updating
 * do nothing without a window. Clicks collapse or drag the box, while keys are handed to the main
 * window or the active page.
 */
#include "tickdesk/pages/CutPageBox.h"
#include <algorithm>
#include <cstdlib>
#include "chartlib/settings/DisplayItems.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/BufferDC.h"
#include "platform/classlib/ClientDC.h"
#include "platform/classlib/Font.h"
#include "platform/classlib/PaintDC.h"
#include "platform/classlib/ResourceHandle.h"
#include "platform/classlib/WinThread.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/pageviews/PageBoxParts.h"
#include "tickdesk/pageviews/ViewCutPage.h"
#include "tickdesk/pageviews/ZqBaseView.h"

BEGIN_MESSAGE_MAP(CCutPageBox, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_MOVING, OnMoving)
    ON_WM_KEYDOWN()
    ON_WM_SYSKEYDOWN()
    ON_WM_CHAR()
    ON_WM_SYSCOMMAND()
    ON_WM_TIMER()
    ON_COMMAND(kBoxFixedButtonId, OnFixedDisplay)
END_MESSAGE_MAP()

namespace {

// Forwarded keys carry this fixed value in place of the keyboard's own lParam, so the repeat count
// and scan code of the real key do not reach the receiver.
constexpr LPARAM kPassedKeyParam = static_cast<LPARAM>(0xFFFF0000u);
constexpr COLORREF kYellow = RGB(255, 255, 0);

// Compares the whole number, so callers pass the bare mode from GetMode(). With the fixed-display
// bit still set, 0x104 would not count as a K-line mode, although RowCount masks that bit itself.
bool IsKLineMode(int mode) { return mode == kBoxKLine || mode == kBoxFundKLine || mode == kBoxBondKLine; }

}  // namespace

// Each label takes two rows, its own and the one for its value: 18 rows are 9 labels, 20 are 10, 8
// are 4 and 10 are 5. The number must stay in step with the indexes LabelText answers for the
// mode.
int CCutPageBox::RowCount(int nMode)
{
    switch (nMode & 0xFF) {
    case kBoxKLine: return 18;
    case kBoxFundKLine: case kBoxBondKLine: return 20;
    case kBoxIndexTrend: case kBoxTick: return 8;
    default: return 10;
    }
}

// Index i names the value at m_values[i], so pages must deliver their values in this order. The
// same index means different things by mode: 3 is the low of a K-line, the volume of an index
// trend, the tick change in tick mode and the average price otherwise.
CString CCutPageBox::LabelText(int nMode, int nIndex)
{
    const bool kline = IsKLineMode(nMode);
    switch (nIndex) {
    case 0: return "时间";
    case 1: return kline ? "开盘" : (nMode == kBoxIndexTrend ? "指数" : "最新");
    case 2: return kline ? "最高" : "涨跌";
    case 3: return kline ? "最低" : (nMode == kBoxIndexTrend ? "手数" : (nMode == kBoxTick ? "跳动量" : "均价"));
    case 4: return kline ? "收盘" : "手数";
    case 5: return "总量";
    case 6: return "金额";
    case 7: return "涨跌";
    case 8: return "换手";
    // Only the two 20-row modes reach this index, so whatever is not the fund mode is the bond
    // mode.
    case 9: return nMode == kBoxFundKLine ? "净值" : "利息";
    default: return "";
    }
}

// Looks at the first character only: "+1.20" gives 9, "-0.35" gives 10, and "0.00", an unsigned
// price or an empty text gives 11.
int CCutPageBox::SignedColorId(const CString& text)
{
    if (!text.IsEmpty() && text[0] == '+')
        return 9;
    if (!text.IsEmpty() && text[0] == '-')
        return 10;
    return 11;
}

int CCutPageBox::SplitTimeValue(int nMode, const CString& text, CString& first, CString& second)
{
    first = text;
    second.Empty();
    if (!IsKLineMode(nMode))
        return 1;
    char* end = nullptr;
    const long long number = std::strtoll(text, &end, 10);
    // Text without leading digits stays one part, and so does anything above 12319999, such as the
    // full date 19990909. A K-line time like 3151030 passes and becomes "0315" and "1030", the
    // padding bringing back the lost leading zero.
    if (end == static_cast<LPCSTR>(text) || number < 0 || number > 12319999)
        return 1;
    first.Format("%04d", static_cast<int>(number / 10000));
    second.Format("%04d", static_cast<int>(number % 10000));
    return 2;
}

BOOL CCutPageBox::RegisterBoxClass(BOOL bBackgroundBrush, LPCSTR lpszClassName)
{
    HINSTANCE hInstance = AfxGetModuleInstance();
    WNDCLASSA existing = {};
    // The first registration of a name wins: a later call returns TRUE here, and its wish for a
    // background brush has no effect.
    if (::GetClassInfoA(hInstance, lpszClassName, &existing))
        return TRUE;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = hInstance;
    // The box's own cursor may be missing from the resources; the system's move cursor then stands
    // in, so the class still has one.
    wc.hCursor = ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kBoxCursor));
    if (wc.hCursor == NULL)
        wc.hCursor = ::LoadCursorA(NULL, IDC_SIZEALL);
    if (bBackgroundBrush) {
        // Colour 4 is also the background OnPaint falls back to. The brush keeps the colour of the
        // moment of registration.
        ColorItem* item = GetPublicData()->FindColorItem(4);
        wc.hbrBackground = ::CreateSolidBrush(item != nullptr ? item->color : RGB(0, 0, 0));
    }
    wc.lpszClassName = lpszClassName;
    return ::RegisterClassA(&wc) != 0;
}

// An owner given for a popup box is not kept here; CreateBox sets it for both kinds. The values
// array gets its full size at once, because UpdateValues writes to every slot by index.
CCutPageBox::CCutPageBox(CWnd* pOwner, BOOL bChild)
    : m_pStock(std::make_unique<StockEntry>()), m_pOwner(bChild ? pOwner : nullptr), m_pParent(nullptr),
      m_bChild(bChild ? 1 : 0), m_nFlags(kBoxFixedDisplay), m_nShowState(0)
{
    m_values.SetSize(kBoxMaxLabels);
    RegisterBoxClass(FALSE, "CCutPageBox");
}

// The window is destroyed while this class's part of the object still exists, so OnDestroy can
// still be dispatched to it.
CCutPageBox::~CCutPageBox()
{
    if (m_hWnd != NULL)
        DestroyWindow();
}

COLORREF CCutPageBox::Color(int id, COLORREF fallback) const
{
    ColorItem* item = GetPublicData()->FindColorItem(static_cast<int16_t>(id));
    return item != nullptr ? item->color : fallback;
}

// May be null when the font item is missing; callers then leave the device context's own font
// selected.
CFont* CCutPageBox::BoxFont() const
{
    FontItem* item = GetPublicData()->FindFontItem(2015);
    return item != nullptr ? item->font : nullptr;
}

BOOL CCutPageBox::CreateBox(CWnd* pOwner, CWnd* pParent, LPCSTR lpszClassName)
{
    if (pOwner == nullptr || pOwner->m_hWnd == NULL)
        return FALSE;
    if (!RegisterBoxClass(FALSE, lpszClassName))
        return FALSE;
    m_pOwner = pOwner;
    m_pParent = pParent != nullptr ? pParent : CWnd::GetDesktopWindow();
    CRect rc;
    DWORD style;
    // A child is placed in the owner's client coordinates, a popup in screen coordinates, hence
    // the two different rectangles.
    if (m_bChild) {
        pOwner->GetClientRect(&rc);
        style = WS_CHILD | WS_CLIPSIBLINGS;
    } else {
        pOwner->GetWindowRect(&rc);
        style = WS_POPUP | WS_CLIPSIBLINGS | WS_BORDER;
    }
    // A child always hangs on pOwner, whatever pParent is; pParent is used as the window's parent
    // only for a popup.
    const HWND hParent = m_bChild ? pOwner->m_hWnd : (pParent != nullptr ? pParent->m_hWnd : NULL);
    // The size is provisional, as FitToText below replaces it. The max keeps the height from going
    // negative for an owner less than 30 pixels high.
    if (!CreateEx(0, lpszClassName, "", style, rc.left, rc.top + 30, 71, std::max(0, rc.Height() - 30), hParent, NULL))
        return FALSE;
    if (CFont* font = BoxFont())
        SetFont(static_cast<HFONT>(font->m_hObject), FALSE);
    // Besides sizing the window this fills m_textSize, which SetMode multiplies by the row count.
    // TRUE keeps the new box hidden until values arrive.
    FitToText(TRUE);
    return TRUE;
}

int CCutPageBox::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    m_fixedButton.Create("固定显示", WS_CHILD | BS_PUSHBUTTON, CRect(0, 0, 16, 16), this, kBoxFixedButtonId);
    m_fixedButton.ShowWindow(SW_HIDE);
    return 0;
}

void CCutPageBox::OnDestroy()
{
    KillTimer(reinterpret_cast<UINT_PTR>(this));
    CWnd::OnDestroy();
}

// The owner is replaced even when nFlags carries no mode; the current mode then stays. Otherwise
// only the low byte changes: 0x101 with a new mode of 0x04 becomes 0x104, keeping the
// fixed-display bit.
void CCutPageBox::SetMode(int nFlags, CWnd* pOwner, int)
{
    m_pOwner = pOwner;
    if ((nFlags & kBoxModeMask) == 0)
        return;
    m_nFlags = (m_nFlags & ~0xFF) | (nFlags & 0xFF);
    if (m_hWnd == NULL || pOwner == nullptr || (m_nFlags & kBoxCollapsed) != 0)
        return;
    // With a line height of 16, a K-line mode needs 16 * 18 + 2 = 290 pixels. The width is left to
    // FitToText.
    const int height = m_textSize.cy * RowCount(GetMode()) + 2;
    CRect rc;
    GetWindowRect(&rc);
    if (rc.Height() != height)
        SetWindowPos(nullptr, 0, 0, rc.Width(), height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

// The window is touched only when its visibility really changes, and never activated, so the
// keyboard focus stays where it is. m_nShowState remembers the last request, so repeating it does
// not repaint; its starting 0 equals SW_HIDE.
void CCutPageBox::ShowBox(BOOL bShow)
{
    if (m_hWnd == NULL)
        return;
    const int action = bShow ? SW_SHOW : SW_HIDE;
    if (bShow && !IsWindowVisible()) {
        ShowWindow(SW_SHOWNOACTIVATE);
        SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    } else if (!bShow && IsWindowVisible()) {
        ShowWindow(SW_HIDE);
        SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    if (action != m_nShowState) {
        m_nShowState = action;
        Invalidate(FALSE);
    }
}

void CCutPageBox::UpdateValues(const CStringArray* pValues, const StockEntry* pStock, int nFlags, CWnd* pOwner, int)
{
    if (m_hWnd == NULL)
        return;
    SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Hiding leaves the old values in m_values; they are overwritten by the next non-empty update.
    if (pValues == nullptr || pValues->GetSize() == 0) {
        if (IsWindowVisible())
            ShowBox(FALSE);
        return;
    }
    // While the main window is hidden or minimised the update is dropped whole: the mode, values
    // and stock stay as they were.
    CWnd* pMain = AfxGetMainWnd();
    if (pMain != nullptr && pMain->m_hWnd != NULL && (!pMain->IsWindowVisible() || pMain->IsIconic()))
        return;
    SetMode(nFlags, pOwner);
    if (!IsWindowVisible())
        ShowBox(TRUE);
    // A caller may pass the box's own array just to repaint; nothing is copied then, and pStock is
    // ignored as well.
    if (pValues != &m_values) {
        // The box draws at most kBoxMaxLabels values; extra ones are not kept.
        const INT_PTR count = std::min<INT_PTR>(pValues->GetSize(), kBoxMaxLabels);
        // Every slot is written, so a shorter set leaves nothing behind: after ten values, an
        // update with five empties slots 5 to 9.
        for (INT_PTR i = 0; i < kBoxMaxLabels; ++i)
            m_values.SetAt(i, i < count ? pValues->GetAt(i) : CString());
        if (pStock != nullptr)
            m_pStock->CopyFrom(pStock);
    }
    Invalidate(FALSE);
}

void CCutPageBox::FitToText(BOOL bKeepHidden)
{
    if (m_hWnd == NULL)
        return;
    CClientDC dc(this);
    CFont* font = BoxFont();
    CFont* old = font != nullptr ? dc.SelectObject(font) : nullptr;
    // An eight-digit date sets the least width, and it gives a line height even when all values
    // are empty.
    CSize widest = dc.GetTextExtent("19990909");
    for (INT_PTR i = 0; i < m_values.GetSize(); ++i) {
        const CSize size = dc.GetTextExtent(m_values.GetAt(i));
        widest.cx = std::max(widest.cx, size.cx);
        widest.cy = std::max(widest.cy, size.cy);
    }
    if (old != nullptr)
        dc.SelectObject(old);
    // Stored before the collapsed check, because SetMode needs the line height later even if the
    // tab itself is not resized now.
    m_textSize = widest;
    if ((m_nFlags & kBoxCollapsed) != 0)
        return;
    const int width = widest.cx + 2;
    const int height = widest.cy * RowCount(GetMode()) + 2;
    CRect rc;
    GetWindowRect(&rc);
    UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
    // SWP_SHOWWINDOW is left out only when the caller asked to keep a hidden box hidden; FALSE
    // always brings the box up, even if its size is already right.
    if (!(bKeepHidden && !IsWindowVisible()))
        flags |= SWP_SHOWWINDOW;
    if (rc.Width() != width || rc.Height() != height || (flags & SWP_SHOWWINDOW) != 0)
        SetWindowPos(nullptr, 0, 0, width, height, flags);
}

CRect CCutPageBox::MarkerRect() const
{
    CRect client;
    GetClientRect(&client);
    return CRect(client.right - kBoxMarkerSize, client.top, client.right, client.top + kBoxMarkerSize);
}

void CCutPageBox::DrawRows(CDC* pDC, const CRect& rect, int nRows)
{
    if (nRows <= 0)
        return;
    const int mode = GetMode();
    // The height stays fractional so that rounding does not add up: 284 pixels over 18 rows give
    // 15.78, and row 17 starts at offset 268, where a truncated 15 would put it at 255.
    const double rowHeight = static_cast<double>(rect.Height()) / nRows;
    const COLORREF labelColor = Color(7, RGB(0, 255, 255));
    for (int row = 0; row < nRows; ++row) {
        const int y = rect.top + 2 + static_cast<int>(row * rowHeight);
        // A label row and the value row after it share one index: rows 6 and 7 both give 3.
        const int index = row / 2;
        if (row % 2 == 0) {
            pDC->SetTextColor(labelColor);
            pDC->TextOut(rect.left + 1, y, LabelText(mode, index));
            continue;
        }
        const CString text = index < m_values.GetSize() ? m_values.GetAt(index) : CString();
        CRect line(rect.left, y, rect.right, y + static_cast<int>(rowHeight) + 1);
        if (index == 0) {
            CString first, second;
            if (SplitTimeValue(mode, text, first, second) == 2) {
                const CSize size = pDC->GetTextExtent(first);
                // Right-aligns the two parts with a gap of half the first one's width. If both are
                // 32 wide and the right edge is 100, the first starts at 100 - 32 - 16 - 32 = 20
                // and the second at 68. In a narrower box the max keeps the first part's start in
                // view.
                const int left = std::max<int>(rect.left, rect.right - size.cx - size.cx / 2 - pDC->GetTextExtent(second).cx);
                pDC->SetTextColor(Color(15, RGB(255, 255, 255)));
                pDC->TextOut(left, y, first);
                pDC->SetTextColor(kYellow);
                pDC->TextOut(left + size.cx + size.cx / 2, y, second);
            } else {
                pDC->SetTextColor(Color(15, RGB(255, 255, 255)));
                pDC->DrawText(text, &line, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX);
            }
            continue;
        }
        // Ordered by the ids of SignedColorId, so id - 9 picks the fallback: 9 red, 10 green, 11
        // white.
        static const COLORREF kDefaults[3] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(255, 255, 255)};
        const int id = SignedColorId(text);
        pDC->SetTextColor(Color(id, kDefaults[id - 9]));
        pDC->DrawText(text, &line, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX);
    }
}

void CCutPageBox::OnPaint()
{
    CPaintDC paint(this);
    // Declared after the paint DC and so destroyed before it, while its target still exists.
    CBufferDC dc(&paint);
    CRect client;
    GetClientRect(&client);
    // Only an owner that still has a window and is a CViewCutPage paints its own background into
    // the box; any other gets the plain colour.
    CWnd* pOwner = m_pOwner != nullptr && m_pOwner->IsWindow() ? m_pOwner : nullptr;
    auto* pPage = pOwner != nullptr && pOwner->IsKindOf(RUNTIME_CLASS(CViewCutPage)) ? static_cast<CViewCutPage*>(pOwner)
                                                                                     : nullptr;
    const COLORREF background = Color(4, RGB(0, 0, 0));
    if (pPage != nullptr)
        pPage->FillBackground(&dc, &client);
    else
        dc.FillSolidRect(&client, background);
    // Flipping every bit of the three channels gives a frame and marker that stand out: black
    // turns into white.
    const COLORREF inverse = background ^ 0x00FFFFFF;
    dc.Draw3dRect(&client, inverse, inverse);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    CFont* font = BoxFont();
    CFont* oldFont = font != nullptr ? dc.SelectObject(font) : nullptr;
    if ((m_nFlags & kBoxCollapsed) == 0) {
        CRect rows(client);
        rows.DeflateRect(3, 3);
        rows.OffsetRect(-1, 0);
        DrawRows(&dc, rows, RowCount(GetMode()));
    }
    // The collapse marker: a triangle pointing down while expanded, right while collapsed.
    const CRect marker = MarkerRect();
    const CPoint c = marker.CenterPoint();
    POINT tri[3];
    if ((m_nFlags & kBoxCollapsed) == 0) {
        tri[0] = {c.x - 4, c.y - 2}; tri[1] = {c.x + 4, c.y - 2}; tri[2] = {c.x, c.y + 3};
    } else {
        tri[0] = {c.x - 2, c.y - 4}; tri[1] = {c.x - 2, c.y + 4}; tri[2] = {c.x + 3, c.y};
    }
    HBRUSH brush = ::CreateSolidBrush(inverse);
    HGDIOBJ oldBrush = ::SelectObject(dc.m_hDC, brush);
    // Without a pen the triangle is only filled. Both old objects go back before the brush is
    // deleted, since GDI objects must not be deleted while selected.
    HGDIOBJ oldPen = ::SelectObject(dc.m_hDC, ::GetStockObject(NULL_PEN));
    ::Polygon(dc.m_hDC, tri, 3);
    ::SelectObject(dc.m_hDC, oldPen);
    ::SelectObject(dc.m_hDC, oldBrush);
    ::DeleteObject(brush);
    if (oldFont != nullptr)
        dc.SelectObject(oldFont);
    dc.SetBkMode(oldMode);
}

void CCutPageBox::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    Invalidate(FALSE);
}

void CCutPageBox::ToggleCollapsed()
{
    CRect rc;
    GetWindowRect(&rc);
    CWnd* pParent = GetParent();
    // SetWindowPos takes parent coordinates for a child but screen coordinates for a popup, so
    // only the child's rectangle is converted.
    if (m_bChild && pParent != nullptr)
        pParent->ScreenToClient(&rc);
    if ((m_nFlags & kBoxCollapsed) == 0) {
        // Only the width and height of this rectangle are used again; the position comes from
        // where the tab is when it opens, so a tab that was dragged expands in place.
        m_rcExpanded = rc;
        m_nFlags |= kBoxCollapsed;
        SetWindowPos(nullptr, rc.left, rc.top, kBoxCollapsedWidth, kBoxCollapsedHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        m_nFlags &= ~kBoxCollapsed;
        SetWindowPos(nullptr, rc.left, rc.top, m_rcExpanded.Width(), m_rcExpanded.Height(),
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    Invalidate(FALSE);
}

void CCutPageBox::OnLButtonDown(UINT, CPoint point)
{
    // The marker is tested first, as a press there must toggle and not start a drag.
    if (MarkerRect().PtInRect(point)) {
        ToggleCollapsed();
        return;
    }
    Default();
    // Posing as a press on a caption makes the system run its own move loop. It is posted, so this
    // handler returns before the loop begins.
    PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
}

void CCutPageBox::OnLButtonUp(UINT, CPoint)
{
    CZqChildFrame* pFrame = GetActiveChildFrame();
    CView* pView = pFrame != nullptr ? pFrame->GetActiveView() : nullptr;
    if (pView != nullptr)
        pFrame->SetActiveView(pView);
}

void CCutPageBox::OnMouseMove(UINT, CPoint point)
{
    if (m_fixedButton.m_hWnd != NULL) {
        HCURSOR cursor = MarkerRect().PtInRect(point) ? ::LoadCursorA(NULL, IDC_ARROW)
                                                      : ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kBoxCursor));
        ::SetCursor(cursor != NULL ? cursor : ::LoadCursorA(NULL, IDC_SIZEALL));
    }
    Default();
}

LRESULT CCutPageBox::OnMoving(WPARAM, LPARAM lParam)
{
    if (m_bChild) {
        Invalidate(FALSE);
        return TRUE;
    }
    auto* rc = reinterpret_cast<RECT*>(lParam);
    RECT work = {};
    // The system moves the window to whatever this rectangle holds on return. In a work area from
    // 0 to 1920, a box 71 wide dragged to 1900 is held at 1849; one wider than the area keeps its
    // left edge visible, as the max is applied last.
    if (rc != nullptr && ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0)) {
        const LONG w = rc->right - rc->left;
        const LONG h = rc->bottom - rc->top;
        rc->left = std::max(work.left, std::min(rc->left, work.right - w));
        rc->top = std::max(work.top, std::min(rc->top, work.bottom - h));
        rc->right = rc->left + w;
        rc->bottom = rc->top + h;
    }
    return TRUE;
}

void CCutPageBox::OnKeyDown(UINT nChar, UINT, UINT)
{
    // With a top-level main window the focus moves there before the key is sent; only without one
    // does the active page's view get it. System keys come through here too and arrive as plain
    // WM_KEYDOWN.
    if (CWnd* pTop = GetTopLevelMainWindow()) {
        pTop->SetFocus();
        pTop->SendMessage(WM_KEYDOWN, nChar, kPassedKeyParam);
        return;
    }
    CZqChildFrame* pFrame = GetActiveChildFrame();
    CView* pView = pFrame != nullptr ? pFrame->GetActiveView() : nullptr;
    if (pView != nullptr) {
        pFrame->SetActiveView(pView);
        pView->SendMessage(WM_KEYDOWN, nChar, kPassedKeyParam);
    }
}

void CCutPageBox::OnChar(UINT nChar, UINT, UINT)
{
    CZqChildFrame* pFrame = GetActiveChildFrame();
    if (pFrame != nullptr && pFrame->m_hWnd != NULL)
        pFrame->SendMessage(WM_CHAR, nChar, kPassedKeyParam);
}

void CCutPageBox::OnSysCommand(UINT nID, LPARAM lParam)
{
    // The system uses the low four bits of the command itself, so they are masked off. Restore
    // acts on the active page frame, which is maximised, and not on the box.
    if ((nID & 0xFFF0) == SC_RESTORE) {
        if (CZqChildFrame* pFrame = GetActiveChildFrame())
            pFrame->ShowWindow(SW_SHOWMAXIMIZED);
        return;
    }
    Default();
}

void CCutPageBox::OnFixedDisplay()
{
    m_nFlags ^= kBoxFixedDisplay;
    if (m_fixedButton.m_hWnd != NULL)
        m_fixedButton.SetWindowText((m_nFlags & kBoxFixedDisplay) != 0 ? "固定显示" : "浮动显示");
}

// --- the page's own box (pages reach it through PageBoxParts)

namespace {

// The caller owns the returned box. It is always a child, and a failed creation frees the object
// and gives null.
CWnd* MakeBoxForPage(CViewCutPage* pPage, CWnd* pOwner)
{
    auto* pBox = new CCutPageBox(pPage, TRUE);
    if (!pBox->CreateBox(pOwner, pPage, "CCutPageBox")) {
        delete pBox;
        return nullptr;
    }
    return pBox;
}

void UpdateBoxOfPage(CWnd* pBox, const CStringArray* pValues, const StockEntry* pStock, int nFlags, CWnd* pOwner)
{
    // The page holds the box as a plain CWnd; null or a window of another class is ignored.
    if (auto* pPageBox = dynamic_cast<CCutPageBox*>(pBox))
        pPageBox->UpdateValues(pValues, pStock, nFlags, pOwner);
}

// Initialising this constant registers the two functions during static initialisation, so pages
// need no direct call into this file. The comma expression only supplies a value to store.
[[maybe_unused]] const bool g_pageBoxInPlace = (SetPageBoxParts(&MakeBoxForPage, &UpdateBoxOfPage), true);

}  // namespace
