/*
 * Runs a scrolling ticker window whose items are drawn once per layout into one long bitmap, the
 * strip. ApplySize sets the drawing area and calls Relayout, which measures the items and draws
 * the strip; ScrollTick then only moves m_nPosition, and PaintTo copies the visible part, wrapping
 * at the end. MapToStrip turns window points into strip points for hit tests. Settings, cursors,
 * the font and scrollAllowed come from GetDynNewsShared(), so a change to them reaches every
 * ticker. PaintTo draws nothing until Relayout has run once, and TrackClick holds control in its
 * own message loop until a click or drag ends.
 */
#include "tickdesk/infoservice/DynNewsWnd.h"
#include <algorithm>
#include <cstring>
#include "platform/classlib/DC.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/MsgMap.h"
#include "platform/classlib/PaintDC.h"
#include "platform/classlib/WinApp.h"
#include "shared/skin/VelButton.h"

// WM_SIZING answers TRUE because OnSizing corrects the proposed rectangle in place and the system
// is to take it over.
BEGIN_MESSAGE_MAP(CDynNewsWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ZQ_WM_ENTRY(WM_SIZING, ZQ_MSG_THIS->OnSizing((UINT)call.wParam, reinterpret_cast<LPRECT>(call.lParam));
                call.lResult = TRUE)
    ZQ_WM_ENTRY(WM_WINDOWPOSCHANGED, ZQ_MSG_THIS->OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(call.lParam)))
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_BN_CLICKED(kDynNewsButtonId, OnButton)
    ON_REGISTERED_MESSAGE_NAME("VEL Comm Data", OnCommDataMessage)
    ON_REGISTERED_MESSAGE_NAME("Compile Data", OnCompileDataMessage)
END_MESSAGE_MAP()

namespace {

// Far edge of the space offered to an item along the scrolling axis while measuring; its Draw
// returns the part it really takes.
constexpr int kMeasureEdge = 5000;
// Blank stretch counted after the last item, which separates the end of the strip from its start
// when it wraps.
constexpr int kLastItemTail = 20;
// A release after a move counts as a drag, not a click, once this much time has passed since the
// press.
constexpr int kDragMs = 100;
constexpr int kGripSquare = 30;
constexpr int kGripRightCut = 17;
constexpr int kBandRightCut = 16;
constexpr UINT kWindowIcon = 10111;
constexpr int kButtonBitmap = 10105;
constexpr int kSharedImages = 28601;
constexpr COLORREF kImageMask = RGB(0, 128, 128);

DWORD SystemTicks() { return ::GetTickCount(); }
// One tick source for the whole process, so a replacement set through SetTickSource affects every
// ticker.
CDynNewsWnd::TickSource g_ticks = &SystemTicks;

// Takes the hand from the Windows help program and falls back to the system's IDC_HAND if the file
// or the cursor can't be loaded.
HCURSOR LoadHandCursor()
{
    char folder[MAX_PATH] = {};
    const UINT n = ::GetWindowsDirectoryA(folder, MAX_PATH);
    HCURSOR cursor = NULL;
    // The name to append needs 14 characters with its terminator, so the 16 kept free are enough
    // for strcat.
    if (n > 0 && n < MAX_PATH - 16) {
        std::strcat(folder, "\\winhlp32.exe");
        // Loaded as a data file, the program only supplies resources and none of its code runs.
        if (HMODULE help = ::LoadLibraryExA(folder, NULL, LOAD_LIBRARY_AS_DATAFILE)) {
            // The found cursor belongs to the loaded module, so a copy must be made before
            // FreeLibrary.
            if (HCURSOR found = ::LoadCursorA(help, MAKEINTRESOURCEA(106)))
                cursor = static_cast<HCURSOR>(::CopyImage(found, IMAGE_CURSOR, 0, 0, 0));
            ::FreeLibrary(help);
        }
    }
    return cursor != NULL ? cursor : ::LoadCursorA(NULL, reinterpret_cast<LPCSTR>(IDC_HAND));
}

bool RegisterTickerClass()
{
    // Set only on success, so a failed registration is tried again at the next creation.
    static bool registered = false;
    if (registered)
        return true;
    WNDCLASSA wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = AfxGetModuleInstance();
    wc.lpszClassName = kDynNewsClass;
    // A class that is already registered under this name counts as success.
    registered = ::RegisterClassA(&wc) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    return registered;
}

// Fills through an opaque, empty text output, which needs no brush. The device context's
// background colour stays changed afterwards.
void Fill(HDC dc, const RECT& rect, COLORREF colour)
{
    ::SetBkColor(dc, colour);
    ::ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
}

// Remainder that is never negative for a positive total, since % keeps the sign of the dividend:
// -50 with a total of 1000 gives 950. The total must not be zero.
int Mod(int value, int total)
{
    const int m = value % total;
    return m < 0 ? m + total : m;
}

}  // namespace

void CDynNewsWnd::SetTickSource(TickSource source) { g_ticks = source != nullptr ? source : &SystemTicks; }

// The icon and its image list belong to this ticker; the font, the images and the field ids are
// shared and set up only while they are still missing.
CDynNewsWnd::CDynNewsWnd()
{
    DynNewsShared& shared = GetDynNewsShared();
    m_iconList = ::ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1);
    m_hIcon = static_cast<HICON>(
        ::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kWindowIcon), IMAGE_ICON, 16, 16, 0));
    if (m_iconList != NULL && m_hIcon != NULL)
        ::ImageList_AddIcon(m_iconList, m_hIcon);
    LoadDynNewsSettings();
    // Must follow the load, so that the step is 3 whatever the loaded settings held.
    shared.settings.step = 3;
    if (shared.font == NULL) {
        LOGFONTA font;
        // Copying the bytes into a local gives CreateFontIndirectA a properly aligned LOGFONTA,
        // whatever the member's place in the record.
        std::memcpy(&font, reinterpret_cast<const char*>(&shared.settings) + offsetof(DynNewsSettings, font), sizeof font);
        shared.font = ::CreateFontIndirectA(&font);
    }
    // The image list also serves as the mark that the field texts and ids have been prepared;
    // while it is null, the next ticker repeats all three steps.
    if (shared.images == NULL) {
        shared.images = ::ImageList_LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kSharedImages), 16, 0,
                                               kImageMask, IMAGE_BITMAP, LR_CREATEDIBSECTION);
        EnsureDynNewsFieldText(shared.settings);
        shared.fieldIds = ReadDynNewsFieldIds(shared.settings);
    }
}

CDynNewsWnd::~CDynNewsWnd()
{
    // The window goes first, while the members that OnDestroy uses still exist.
    if (m_hWnd != NULL)
        DestroyWindow();
    m_pButton.reset();
    DynNewsShared& shared = GetDynNewsShared();
    auto& list = shared.tickers;
    // Does nothing if this ticker was never entered in the list.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // A floating ticker is never left without its owner: it goes with the last ticker.
    if (list.empty() && shared.hiddenOwner != NULL) {
        ::DestroyWindow(shared.hiddenOwner);
        // Cleared so that a later ticker doesn't take the destroyed window for a live one.
        shared.hiddenOwner = NULL;
    }
    DeleteItems();
    SaveAnnouncements(true);
    m_block.stocks.clear();
    if (m_hBack != NULL)
        ::DeleteObject(m_hBack);
    if (m_iconList != NULL)
        ::ImageList_Destroy(m_iconList);
    if (m_hIcon != NULL)
        ::DestroyIcon(m_hIcon);
}

// Sets the shared cursors, registers the class, creates the window and starts the timer, in that
// order. A missing normal cursor falls back to the arrow each time, while a missing hand keeps the
// one an earlier ticker loaded. Returns FALSE if registration or creation fails.
BOOL CDynNewsWnd::CreateWnd(DWORD exStyle, DWORD style, const RECT& rect, HWND parent, UINT id, LPCSTR normalCursor,
                            LPCSTR handCursor)
{
    DynNewsShared& shared = GetDynNewsShared();
    HCURSOR normal = normalCursor != nullptr ? ::LoadCursorA(AfxGetResourceHandle(), normalCursor) : NULL;
    shared.normalCursor = normal != NULL ? normal : ::LoadCursorA(NULL, reinterpret_cast<LPCSTR>(IDC_ARROW));
    HCURSOR hand = handCursor != nullptr ? ::LoadCursorA(AfxGetResourceHandle(), handCursor) : NULL;
    if (hand == NULL && shared.handCursor == NULL)
        hand = LoadHandCursor();
    if (hand != NULL)
        shared.handCursor = hand;
    if (!RegisterTickerClass())
        return FALSE;
    if (!CreateEx(exStyle, kDynNewsClass, "", style, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id))))
        return FALSE;
    StartTimer();
    return TRUE;
}

int CDynNewsWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    m_pButton = std::make_unique<CVelButton>();
    // The size is only provisional, as ApplySize places the button. A button that can't be created
    // doesn't stop the window: the pointer is emptied, and its users test it.
    if (m_pButton->Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 16, 16), this, kDynNewsButtonId)) {
        m_pButton->LoadBitmaps(MAKEINTRESOURCEA(kButtonBitmap), nullptr);
        m_pButton->SetTooltipText("操作");
    } else {
        m_pButton.reset();
    }
    return 0;
}

void CDynNewsWnd::OnDestroy()
{
    // The timer has to stop while m_hWnd is still valid, because StopTimer skips KillTimer without
    // a window.
    StopTimer();
    if (m_pButton && m_pButton->m_hWnd != NULL)
        m_pButton->DestroyWindow();
    m_pButton.reset();
    CWnd::OnDestroy();
}

// Can be called at any time: without a window, with a period of zero or less, or with a timer
// already running, it does nothing. m_nTimer doubles as the running flag.
void CDynNewsWnd::StartTimer()
{
    const int period = GetDynNewsShared().settings.period;
    if (m_hWnd == NULL || period <= 0 || m_nTimer != 0)
        return;
    m_nTimer = SetTimer(kDynNewsTimerId, static_cast<UINT>(period), nullptr);
}

void CDynNewsWnd::StopTimer()
{
    if (m_nTimer != 0 && m_hWnd != NULL)
        KillTimer(m_nTimer);
    m_nTimer = 0;
}

// Measures all items in a first pass, then draws them into a new bitmap of the total length. The
// position becomes the end of the kept item, or 0 if it is null or not found. For example, with a
// single line starting at 0, a gap of 10 and widths 100 and 60, the items lie at 0 to 100 and 110
// to 170 and the total is 200 with the tail; keeping the first item gives position 110.
void CDynNewsWnd::Relayout(const DynNewsItem* kept)
{
    // A stopped ticker stays stopped after the layout; a running one is restarted and so picks up
    // a changed period.
    const bool running = m_nTimer != 0;
    StopTimer();
    const DynNewsSettings& s = GetDynNewsShared().settings;
    const bool multi = (s.flags & kDynNewsMultiLine) != 0;
    CRect measure = m_rcDraw;
    if (multi)
        measure.bottom = kMeasureEdge;
    else
        measure.right = kMeasureEdge;
    m_nPosition = 0;
    m_nTotal = 0;
    HDC screen = ::GetDC(NULL);
    HDC dc = ::CreateCompatibleDC(screen);
    RECT last = {};
    for (size_t i = 0; i < m_items.size(); ++i) {
        DynNewsItem* item = m_items[i].get();
        item->rect = measure;
        const RECT r = item->Draw(dc, kDynNewsMeasure);
        item->rect = r;
        last = r;
        if (multi) {
            measure.top = r.bottom + s.gap;
            m_nTotal += (r.bottom - r.top) + s.gap;
        } else {
            measure.left = r.right + s.gap;
            m_nTotal += (r.right - r.left) + s.gap;
        }
        // Added before the test for the kept item, so keeping the last one gives the full total,
        // which shows the same picture as position 0.
        if (i + 1 == m_items.size())
            m_nTotal += kLastItemTail;
        if (item == kept)
            m_nPosition = m_nTotal;
    }
    if (m_hBack != NULL)
        ::DeleteObject(m_hBack);
    // Without items the total is 0 and no bitmap is made, so the handle must not keep pointing at
    // the deleted one.
    m_hBack = NULL;
    const int width = multi ? m_rcDraw.Width() : m_nTotal;
    const int height = multi ? m_nTotal : m_rcDraw.Height();
    // Centres the line by the height of the last item: a drawing height of 20 and an item height
    // of 14 give 3. Only single-line painting and hit testing use this offset.
    if (!multi)
        m_nVerticalOffset = static_cast<int16_t>(m_items.empty() ? 0 : (m_rcDraw.Height() - (last.bottom - last.top)) / 2);
    // Made compatible with the screen, because a fresh memory context holds a monochrome bitmap
    // and would yield another.
    if (width > 0 && height > 0)
        m_hBack = ::CreateCompatibleBitmap(screen, width, height);
    if (m_hBack != NULL) {
        HGDIOBJ old = ::SelectObject(dc, m_hBack);
        Fill(dc, CRect(0, 0, width, height), s.scrollBack);
        ::SetBkMode(dc, TRANSPARENT);
        // Each item draws at the rectangle that the measuring pass stored in it.
        for (auto& item : m_items)
            item->Draw(dc, s.flags & kDynNewsFormBits);
        ::SelectObject(dc, old);
    }
    ::DeleteDC(dc);
    ::ReleaseDC(NULL, screen);
    m_bLaidOut = true;
    if (running)
        StartTimer();
    if (m_hWnd != NULL)
        Invalidate(FALSE);
}

// Draws one item again at the place the last Relayout gave it. Nothing is measured or moved, so an
// item that needs a different length calls for Relayout. The window isn't invalidated either; the
// change appears with the next paint.
void CDynNewsWnd::RedrawItem(DynNewsItem* item)
{
    if (item == nullptr || m_hBack == NULL)
        return;
    const DynNewsSettings& s = GetDynNewsShared().settings;
    HDC screen = ::GetDC(NULL);
    HDC dc = ::CreateCompatibleDC(screen);
    HGDIOBJ old = ::SelectObject(dc, m_hBack);
    Fill(dc, item->rect, s.scrollBack);
    ::SetBkMode(dc, TRANSPARENT);
    item->Draw(dc, s.flags & kDynNewsFormBits);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::ReleaseDC(NULL, screen);
}

// Composes the picture in an off-screen bitmap and copies it to the target in one go, which avoids
// flicker while scrolling.
void CDynNewsWnd::PaintTo(HDC target)
{
    if (!m_bLaidOut)
        return;
    const DynNewsShared& shared = GetDynNewsShared();
    const DynNewsSettings& s = shared.settings;
    const bool multi = (s.flags & kDynNewsMultiLine) != 0;
    const bool floating = (s.flags & kDynNewsFloating) != 0;
    const int w = m_rcDraw.Width(), h = m_rcDraw.Height();
    if (w <= 0 || h <= 0)
        return;
    if (floating && multi && shared.strip != nullptr) {
        // The band lies above the drawing area and is painted straight onto the target. It leaves
        // room for the button at the right; the strip painter gets one pixel less, which matches
        // the 17 that IsInGripArea cuts off.
        CRect band(m_rcDraw.left, m_rcDraw.top - kDynNewsIndexBand, m_rcDraw.right - kBandRightCut, m_rcDraw.top);
        Fill(target, band, ::GetSysColor(COLOR_BTNFACE));
        band.right -= 1;
        shared.strip(target, band, 1);
    }
    HDC surface = ::CreateCompatibleDC(target);
    HBITMAP bitmap = ::CreateCompatibleBitmap(target, w, h);
    HGDIOBJ oldSurface = ::SelectObject(surface, bitmap);
    Fill(surface, CRect(0, 0, w, h), s.scrollBack);
    ::SetBkMode(surface, TRANSPARENT);
    if (m_hBack != NULL && m_nTotal > 0) {
        HDC strip = ::CreateCompatibleDC(target);
        HGDIOBJ oldStrip = ::SelectObject(strip, m_hBack);
        // SetPosition accepts any number, so the position is limited here before it is used as a
        // source offset.
        const int position = std::clamp(m_nPosition, 0, m_nTotal);
        // Length left from the position to the end of the strip. With a total of 1000, a position
        // of 900 and a width of 300, it is 100: the first copy fills 0 to 99 from the end, the
        // second fills 100 to 299 from the start. At position 1000 the first copy is empty.
        const int rest = m_nTotal - position;
        if (!multi) {
            const int rows = h - m_nVerticalOffset;
            ::BitBlt(surface, 0, m_nVerticalOffset, std::min(rest, w), rows, strip, position, 0, SRCCOPY);
            if (rest < w)
                ::BitBlt(surface, rest, m_nVerticalOffset, w - rest, rows, strip, 0, 0, SRCCOPY);
        } else {
            ::BitBlt(surface, 0, 0, w, std::min(rest, h), strip, 0, position, SRCCOPY);
            if (rest < h)
                ::BitBlt(surface, 0, rest, w, h - rest, strip, 0, 0, SRCCOPY);
        }
        ::SelectObject(strip, oldStrip);
        ::DeleteDC(strip);
    }
    // Drawn after the text, so the items pass beneath the icon.
    if (floating && !multi && m_iconList != NULL)
        ::ImageList_Draw(m_iconList, 0, surface, 0, 0, ILD_TRANSPARENT);
    ::BitBlt(target, m_rcDraw.left, m_rcDraw.top, w, h, surface, 0, 0, SRCCOPY);
    ::SelectObject(surface, oldSurface);
    ::DeleteObject(bitmap);
    ::DeleteDC(surface);
}

void CDynNewsWnd::OnPaint()
{
    CPaintDC dc(this);
    PaintTo(dc.m_hDC);
}

// Reports the background as erased, since PaintTo covers the whole drawing area and a separate
// erase would flicker.
BOOL CDynNewsWnd::OnEraseBkgnd(CDC*) { return TRUE; }

// Moves the strip by one step, then looks at the mouse to decide whether the next tick may move
// it. Scrolling pauses while the cursor is over an item and resumes when it leaves.
void CDynNewsWnd::ScrollTick()
{
    DynNewsShared& shared = GetDynNewsShared();
    const DynNewsSettings& s = shared.settings;
    if (shared.scrollAllowed) {
        if (s.direction == kDynNewsForward) {
            m_nPosition += s.step;
            // With a total of 1000, 999 plus 3 passes the end and goes to 1; backwards, 2 minus 3
            // falls below 1 and goes to 1000.
            if (m_nPosition > m_nTotal)
                m_nPosition = 1;
        } else if (s.direction == kDynNewsBackward) {
            m_nPosition -= s.step;
            if (m_nPosition < 1)
                m_nPosition = m_nTotal;
        }
    }
    POINT cursor = {};
    ::GetCursorPos(&cursor);
    POINT client = cursor;
    if (m_hWnd != NULL)
        ScreenToClient(&client);
    // The window test leaves out a cursor that is over the drawing area but on another window
    // covering it.
    if (m_hWnd != NULL && m_rcDraw.PtInRect(client) && ::WindowFromPoint(cursor) == m_hWnd) {
        // Over the grip area neither the cursor nor the pause is changed; OnMouseMove shows the
        // sizing cursor there.
        if (!IsInGripArea(client)) {
            const bool over = HitTest(client) >= 0;
            ::SetCursor(over ? shared.handCursor : shared.normalCursor);
            shared.scrollAllowed = !over;
        }
        if (!shared.scrollAllowed)
            return;
    } else {
        shared.scrollAllowed = true;
    }
    if (m_hWnd != NULL)
        InvalidateRect(&m_rcDraw, FALSE);
}

void CDynNewsWnd::OnTimer(UINT_PTR id)
{
    // A timer message still queued when StopTimer ran doesn't match any more, as m_nTimer is 0 by
    // then. A hidden ticker doesn't scroll.
    if (id != m_nTimer || m_nTimer == 0 || !IsWindowVisible())
        return;
    ScrollTick();
}

// Adds the scroll position to the offset within the drawing area and wraps once past the end: x
// 250 at position 900 with a total of 1000 gives 1150, hence 150. When several lines are shown,
// the across value is the plain window x.
void CDynNewsWnd::MapToStrip(POINT point, int* along, int* across) const
{
    if (IsMultiLine()) {
        *along = point.y - m_rcDraw.top + m_nPosition;
        *across = point.x;
    } else {
        *along = point.x - m_rcDraw.left + m_nPosition;
        *across = point.y - m_rcDraw.top - m_nVerticalOffset;
    }
    if (m_nTotal > 0 && *along >= m_nTotal)
        *along -= m_nTotal;
}

// Returns the index of the first item under the window point, or -1 over gaps, the tail or an
// empty strip. Item rectangles are in strip coordinates, so the point is mapped first.
int CDynNewsWnd::HitTest(POINT point) const
{
    int along = 0, across = 0;
    MapToStrip(point, &along, &across);
    const bool multi = IsMultiLine();
    const int gap = GetDynNewsShared().settings.gap;
    const POINT strip = multi ? POINT{across, along} : POINT{along, across};
    for (size_t i = 0; i < m_items.size(); ++i) {
        // The last pixels of the item, as many as the gap, don't count as a hit: a rectangle from
        // 110 to 170 with a gap of 10 answers from 110 to 159.
        RECT r = m_items[i]->rect;
        if (multi)
            r.bottom -= gap;
        else
            r.right -= gap;
        if (::PtInRect(&r, strip))
            return static_cast<int>(i);
    }
    return -1;
}

// Any index out of range gives null, so the -1 of HitTest can be passed in directly.
DynNewsItem* CDynNewsWnd::GetItem(int index) const
{
    return index >= 0 && static_cast<size_t>(index) < m_items.size() ? m_items[static_cast<size_t>(index)].get()
                                                                      : nullptr;
}

// Finds the item to hand to Relayout, probing at half the width, 3 pixels below the top. Null,
// when the probe meets no item, makes Relayout start at 0.
DynNewsItem* CDynNewsWnd::GetTopItem() const
{
    const int index = HitTest(POINT{m_rcDraw.left + m_rcDraw.Width() / 2, m_rcDraw.top + 3});
    if (index < 0)
        return nullptr;
    if (!IsMultiLine())
        return GetItem(index);
    // Relayout starts after the kept item, so the one before the top item is returned: with item 2
    // on top, item 1 is kept and item 2 comes out on top again. Before item 0 comes the last item,
    // whose end is the start of the strip.
    return GetItem(index == 0 ? static_cast<int>(m_items.size()) - 1 : index - 1);
}

// Tells where a floating ticker can be moved with the mouse: the band above the lines without its
// button end, or, for a single line, a square at the top left. A docked ticker has no such place.
bool CDynNewsWnd::IsInGripArea(POINT point) const
{
    if (!IsFloating() || m_hWnd == NULL)
        return false;
    CRect client;
    GetClientRect(&client);
    if (IsMultiLine()) {
        const CRect band(m_rcDraw.left, m_rcDraw.top - kDynNewsIndexBand, m_rcDraw.right - kGripRightCut, m_rcDraw.top);
        return band.PtInRect(point) != FALSE;
    }
    const CRect square(client.left, client.top, client.left + kGripSquare, client.top + kGripSquare);
    return square.PtInRect(point) != FALSE;
}

void CDynNewsWnd::SetCursorFor(POINT point)
{
    const DynNewsShared& shared = GetDynNewsShared();
    if (m_rcDraw.PtInRect(point))
        ::SetCursor(HitTest(point) >= 0 ? shared.handCursor : shared.normalCursor);
    else
        ::SetCursor(shared.normalCursor);
}

void CDynNewsWnd::OnMouseMove(UINT, CPoint point)
{
    if (IsInGripArea(point)) {
        ::SetCursor(::LoadCursorA(NULL, reinterpret_cast<LPCSTR>(IDC_SIZEALL)));
        return;
    }
    // A strip longer than the window gets its cursor from ScrollTick while the timer runs, so here
    // it is set only for a strip that fits or a stopped timer.
    const bool fits = IsMultiLine() ? m_nTotal <= m_rcDraw.bottom : m_nTotal <= m_rcDraw.right;
    if (fits)
        SetCursorFor(point);
    else if (m_nTimer == 0)
        ::SetCursor(GetDynNewsShared().normalCursor);
}

void CDynNewsWnd::OnLButtonDown(UINT flags, CPoint point)
{
    if (IsInGripArea(point)) {
        // Without the capture and with a caption hit reported, the system runs its own window
        // move, as if a title bar were dragged.
        ReleaseCapture();
        SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, 0);
        return;
    }
    TrackClick(flags, point.x, point.y);
}

void CDynNewsWnd::OnRButtonDown(UINT, CPoint) { ShowContextMenu(); }
// Empty because TrackClick takes the button release out of the queue itself.
void CDynNewsWnd::OnLButtonUp(UINT, CPoint) {}
void CDynNewsWnd::OnLButtonDblClk(UINT, CPoint) {}
void CDynNewsWnd::OnButton() { ShowContextMenu(); }

// Handles a press until its release in a message loop of its own, dragging the strip if allowed
// and opening the item under the release. Returns the index of the opened item, and also 0 when
// none was opened.
int CDynNewsWnd::TrackClick(UINT, int x, int y)
{
    DynNewsShared& shared = GetDynNewsShared();
    const DWORD t0 = g_ticks();
    const bool running = m_nTimer != 0;
    const bool drag = shared.settings.dragAllowed != 0;
    const bool multi = IsMultiLine();
    int anchor = 0;
    if (drag) {
        // Scrolling stops only if dragging is allowed; otherwise timer messages are still
        // dispatched below and the strip keeps moving.
        StopTimer();
        // Position plus mouse coordinate at the press, so that the strip follows the mouse:
        // position 100 and x 50 give 150, and moving to x 30 gives position 120.
        if (multi && m_nTotal > m_rcDraw.bottom)
            anchor = m_nPosition + y;
        else if (!multi && m_nTotal > m_rcDraw.right)
            anchor = m_nPosition + x;
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
    ::SetCapture(m_hWnd);
    int dx = 0, dy = 0;
    bool moved = false;
    int opened = 0;
    for (bool done = false; !done;) {
        MSG msg = {};
        const BOOL got = ::GetMessageA(&msg, NULL, 0, 0);
        if (got == 0 || got == -1) {
            // Quitting belongs to the outer loop: the message goes back in the queue.
            if (got == 0)
                ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        switch (msg.message) {
        case WM_MOUSEMOVE: {
            // With the capture held, the mouse can be left of or above the window, and the signed
            // cast keeps such coordinates negative.
            const int x2 = static_cast<short>(LOWORD(msg.lParam)), y2 = static_cast<short>(HIWORD(msg.lParam));
            dx = x2 - x;
            dy = y2 - y;
            const UINT buttons = static_cast<UINT>(msg.wParam) & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON);
            // Only the left button alone drags, and an empty strip is left out because Mod divides
            // by the total.
            if (drag && buttons == MK_LBUTTON && m_nTotal != 0) {
                m_nPosition = Mod(anchor - (multi ? y2 : x2), m_nTotal);
                RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_NOERASE);
                moved = true;
            } else {
                // The flag describes the latest move only, so a move without the button cancels an
                // earlier drag.
                moved = false;
            }
            break;
        }
        case WM_KEYDOWN:
            if (msg.wParam == VK_ESCAPE)
                done = true;
            break;
        // Swallowed here, as dispatching a second press would enter TrackClick again from within
        // the loop.
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            break;
        case WM_RBUTTONUP:
            done = true;
            break;
        case WM_LBUTTONUP: {
            done = true;
            // Under rule 0 every other release opens: the first only sets the flag, the next
            // clears it and goes on. This comes before the drag test, so the release of a drag
            // counts too.
            if (shared.settings.openRule == 0 && !shared.firstClickSeen) {
                shared.firstClickSeen = true;
                break;
            }
            shared.firstClickSeen = false;
            // Both conditions are needed: a move released after 60 ms still opens the item. The
            // unsigned difference stays right when the tick counter wraps.
            if (moved && drag && g_ticks() - t0 >= static_cast<DWORD>(kDragMs))
                break;
            const POINT at = {static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam))};
            // The coordinates are relative to the window that got the message, so they fit HitTest
            // only if that is this one.
            const int index = msg.hwnd == m_hWnd ? HitTest(at) : -1;
            if (DynNewsItem* item = GetItem(index)) {
                item->Open(IsFloating());
                opened = index;
            }
            break;
        }
        case WM_CAPTURECHANGED:
            if (reinterpret_cast<HWND>(msg.lParam) != m_hWnd)
                done = true;
            ::DispatchMessageA(&msg);
            break;
        default:
            ::DispatchMessageA(&msg);
            break;
        }
        // Tested after each message, since a capture change is sent to the window procedure and
        // need not come out of GetMessage here.
        if (!done && m_hWnd != NULL && ::GetCapture() != m_hWnd)
            done = true;  // the capture went elsewhere (another window, a system dialog)
    }
    // A dispatched message may have destroyed the window, and a capture held by another window
    // must be left alone.
    if (m_hWnd != NULL && ::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    if (running)
        StartTimer();
    // Scrolling goes on the way the mouse last moved from the press: from x 50 to 30 is forward,
    // to the right or downwards is backward. It is stored in the shared settings, even if dragging
    // is not allowed.
    if (dx != 0 || dy != 0) {
        if (multi)
            shared.settings.direction = dy > 0 ? kDynNewsBackward : kDynNewsForward;
        else
            shared.settings.direction = dx >= 0 ? kDynNewsBackward : kDynNewsForward;
    }
    return opened;
}

void CDynNewsWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    ApplySize();
}

// Divides the client area between strip and button, then lays out again. The drawing area must be
// set first, because both GetTopItem and Relayout read it.
void CDynNewsWnd::ApplySize()
{
    CRect client;
    GetClientRect(&client);
    m_rcDraw = client;
    CRect button;
    // With several lines the button sits in the band above, so the lines keep the full width; in
    // the other two cases it takes a column at the right.
    if (IsFloating() && IsMultiLine()) {
        m_rcDraw.top += kDynNewsIndexBand;
        button = CRect(client.right - kDynNewsButtonWidth, client.top, client.right, client.top + kDynNewsIndexBand);
    } else if (IsFloating()) {
        m_rcDraw.right -= kDynNewsButtonWidth;
        button = CRect(client.right - kDynNewsButtonWidth, client.top, client.right, client.bottom);
    } else {
        m_rcDraw.right -= kDynNewsButtonWidth;
        button = CRect(client.right - kDynNewsButtonWidth, client.top + 3, client.right, client.bottom - 6);
    }
    if (m_pButton && m_pButton->m_hWnd != NULL) {
        m_pButton->MoveWindow(&button, TRUE);
        m_pButton->ShowWindow(SW_SHOW);
    }
    // GetTopItem runs before Relayout starts, so it still sees the old item rectangles and
    // position.
    Relayout(GetTopItem());
}

// Holds a floating ticker to exactly one line of height, or at least one with several lines, and
// to a minimum width. The dragged edge is corrected so the opposite one stays put: with the right
// edge at 800, a left edge dragged to 600 becomes 500.
void CDynNewsWnd::OnSizing(UINT side, LPRECT rect)
{
    if (!IsFloating() || rect == nullptr)
        return;
    const int line = GetDynNewsLineHeight();
    const bool top = side == WMSZ_TOP || side == WMSZ_TOPLEFT || side == WMSZ_TOPRIGHT;
    const bool left = side == WMSZ_LEFT || side == WMSZ_TOPLEFT || side == WMSZ_BOTTOMLEFT;
    const int height = rect->bottom - rect->top;
    const int wanted = IsMultiLine() ? std::max(height, line) : line;
    if (height != wanted) {
        if (top)
            rect->top = rect->bottom - wanted;
        else
            rect->bottom = rect->top + wanted;
    }
    if (rect->right - rect->left < kDynNewsMinFloatingWidth) {
        if (left)
            rect->left = rect->right - kDynNewsMinFloatingWidth;
        else
            rect->right = rect->left + kDynNewsMinFloatingWidth;
    }
}

void CDynNewsWnd::OnWindowPosChanged(WINDOWPOS* pos)
{
    // The default handling of this message is what sends WM_SIZE, so without it OnSize would not
    // run.
    Default();
    if (!IsFloating() || m_hWnd == NULL)
        return;
    CRect screen;
    GetWindowRect(&screen);
    // Stored in screen coordinates, and only while floating, so that docked positions never
    // overwrite it.
    SetDynNewsFloatingRect(GetDynNewsShared().settings, screen);
    (void)pos;
}

LRESULT CDynNewsWnd::OnCommDataMessage(WPARAM wParam, LPARAM lParam)
{
    // The notice and its packet are addresses: only a sender of this process is believed.
    if (lParam == 0 || !AfxCameFromThisProcess(m_hWnd, GetCurrentMessage()->message, wParam, lParam))
        return 0;
    return HandleCommData(reinterpret_cast<const CommNotify*>(lParam));
}

LRESULT CDynNewsWnd::OnCompileDataMessage(WPARAM wParam, LPARAM lParam)
{
    // The sender is checked as for the other message, but an lParam of zero is passed on here.
    if (!AfxCameFromThisProcess(m_hWnd, GetCurrentMessage()->message, wParam, lParam))
        return 0;
    return HandleCompileData(wParam, lParam);
}
