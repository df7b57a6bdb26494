/*
 * Draws and runs a bar of folder headers around one content area that shows the selected folder's
 * child window. GetFolderRect and GetInsideRect derive the whole layout from the folder count,
 * m_selFolder, m_bStacked and the header height, and painting, hit testing and child placement all
 * read it from there. A click or menu command ends in SetSelFolder, which hides the old child, may
 * run the slide, then moves the selection, places the new child, notifies the owner and repaints;
 * or in ToggleStacked, which switches between all headers and just the selected one. Highlight and
 * pressed states are drawn straight to the window, outside OnPaint.
 */
#include "shared/skin/DwrCoolOutBarCtrl.h"
#include "platform/classlib/Menu.h"
#include "platform/classlib/PaintDC.h"

IMPLEMENT_DYNCREATE(CDwrCoolOutBarCtrl, CWnd)

namespace {

constexpr UINT_PTR kHighlightTimer = 1;
constexpr COLORREF kButtonTransparent = RGB(214, 211, 206);

// A memory DC with a bitmap of its own, released together.
class MemoryCanvas {
public:
    // The bitmap is made compatible with the source DC, not with the new memory DC: a fresh memory
    // DC holds a monochrome bitmap, and one made to match it would be monochrome too.
    MemoryCanvas(HDC like, int width, int height)
        : m_dc(::CreateCompatibleDC(like)), m_bitmap(::CreateCompatibleBitmap(like, width, height))
    {
        m_old = ::SelectObject(m_dc, m_bitmap);
    }
    // The old bitmap goes back in first, because GDI does not delete a bitmap that is still
    // selected into a DC.
    ~MemoryCanvas()
    {
        ::SelectObject(m_dc, m_old);
        ::DeleteObject(m_bitmap);
        ::DeleteDC(m_dc);
    }
    HDC dc() const { return m_dc; }

private:
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
};

// Fills through the opaque background of an empty text call, so no brush has to be created or
// freed; the DC's background colour is put back afterwards.
void Fill(HDC dc, const RECT& r, COLORREF colour)
{
    const COLORREF old = ::SetBkColor(dc, colour);
    ::ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
    ::SetBkColor(dc, old);
}

// The bitmap at (x, y) with one colour left out: invert, mask, invert.
void DrawTransparent(HDC dc, HBITMAP bitmap, int x, int y, COLORREF transparent)
{
    BITMAP info = {};
    // A bitmap that failed to load draws nothing, so DrawFolder can pass the result of LoadImage
    // unchecked.
    if (!bitmap || !::GetObjectA(bitmap, sizeof(info), &info))
        return;
    const int w = info.bmWidth, h = info.bmHeight;
    HDC image = ::CreateCompatibleDC(dc);
    HGDIOBJ oldImage = ::SelectObject(image, bitmap);
    HDC mask = ::CreateCompatibleDC(dc);
    // Copying a colour image into a one-bit bitmap turns pixels equal to the source DC's
    // background colour white and the others black, so the mask is white exactly where the image
    // is transparent.
    HBITMAP maskBitmap = ::CreateBitmap(w, h, 1, 1, nullptr);
    HGDIOBJ oldMask = ::SelectObject(mask, maskBitmap);
    ::SetBkColor(image, transparent);
    ::BitBlt(mask, 0, 0, w, h, image, 0, 0, SRCCOPY);
    // White background and black text make the mask expand to all ones and all zeros in the three
    // copies below. With a target byte of F0, a transparent image byte D6 gives 26, stays 26 under
    // the mask and returns to F0; an opaque byte 40 gives B0, is cleared to 00 and ends as 40.
    const COLORREF oldBk = ::SetBkColor(dc, RGB(255, 255, 255));
    const COLORREF oldText = ::SetTextColor(dc, RGB(0, 0, 0));
    ::BitBlt(dc, x, y, w, h, image, 0, 0, SRCINVERT);
    ::BitBlt(dc, x, y, w, h, mask, 0, 0, SRCAND);
    ::BitBlt(dc, x, y, w, h, image, 0, 0, SRCINVERT);
    ::SetBkColor(dc, oldBk);
    ::SetTextColor(dc, oldText);
    ::SelectObject(mask, oldMask);
    ::DeleteObject(maskBitmap);
    ::DeleteDC(mask);
    ::SelectObject(image, oldImage);
    ::DeleteDC(image);
}

} // namespace

BEGIN_MESSAGE_MAP(CDwrCoolOutBarCtrl, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_COMMAND_RANGE(kFolderBarOpen, kFolderBarLastCommand, OnMenuCommand)
END_MESSAGE_MAP()

CDwrCoolOutBarCtrl::CDwrCoolOutBarCtrl()
    : m_backColour(0), m_lineColour(0), m_face(::GetSysColor(COLOR_BTNFACE)), m_light(::GetSysColor(COLOR_3DLIGHT)),
      m_highlight(::GetSysColor(COLOR_BTNHIGHLIGHT)), m_shadow(::GetSysColor(COLOR_BTNSHADOW)),
      m_darkShadow(::GetSysColor(COLOR_3DDKSHADOW)), m_bStacked(TRUE), m_headerHeight(22), m_stepDelay(5),
      m_flags(0x1FC), m_highlighted(-1), m_selFolder(0), m_pLargeImages(nullptr), m_pSmallImages(nullptr),
      m_pOwner(nullptr), m_menuHit(-1), m_menuIndex(-1), m_animationFrames(0)
{
}

CDwrCoolOutBarCtrl::~CDwrCoolOutBarCtrl() = default;

BOOL CDwrCoolOutBarCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, DWORD dwFlags)
{
    // Replaces the constructor's default flags as a whole, and does so before the window exists,
    // so messages sent during creation already see them.
    m_flags = dwFlags;
    return CreateEx(WS_EX_STATICEDGE, nullptr, "", dwStyle | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, pParentWnd ? pParentWnd->GetSafeHwnd() : NULL,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)));
}

int CDwrCoolOutBarCtrl::AddFolder(const char* name, DWORD data) { return AddFolderBar(name, nullptr, data, nullptr); }

// Appends the folder and returns its index. As m_selFolder starts at 0, the first folder added
// counts as selected at once, but its child is placed only by the next size message, SetSelFolder
// or ToggleStacked. The child is later moved in its parent's client coordinates, so the rectangle
// fits only under a parent whose client origin matches the bar's.
int CDwrCoolOutBarCtrl::AddFolderBar(const char* name, CWnd* child, DWORD data, CWnd* newParent)
{
    auto folder = std::make_unique<Folder>();
    folder->name = name ? name : "";
    folder->data = data;
    folder->child = child;
    if (child && newParent && child->GetSafeHwnd())
        ::SetParent(child->GetSafeHwnd(), newParent->GetSafeHwnd());
    m_folders.push_back(std::move(folder));
    return GetFolderCount() - 1;
}

CWnd* CDwrCoolOutBarCtrl::GetFolderChild(int index) const
{
    // -1 stands for the selected folder. The range check below still applies, so a bar without
    // folders yields null although m_selFolder is 0.
    if (index == -1)
        index = m_selFolder;
    return index >= 0 && index < GetFolderCount() ? m_folders[static_cast<size_t>(index)]->child : nullptr;
}

DWORD CDwrCoolOutBarCtrl::GetFolderData(int index) const
{
    if (index == -1)
        index = m_selFolder;
    return index >= 0 && index < GetFolderCount() ? m_folders[static_cast<size_t>(index)]->data : 0;
}

// Slot 1 holds the small images and 2 the large ones; another value changes nothing and returns
// null. The previous list is handed back, and null also comes back when the slot was empty.
CImageList* CDwrCoolOutBarCtrl::SetImageList(CImageList* list, int which)
{
    CImageList** slot = which == 1 ? &m_pSmallImages : which == 2 ? &m_pLargeImages : nullptr;
    if (!slot)
        return nullptr;
    CImageList* old = *slot;
    *slot = list;
    return old;
}

void CDwrCoolOutBarCtrl::SetSmallIconView(BOOL on)
{
    const DWORD flags = on ? (m_flags | kSmallIcons) : (m_flags & ~kSmallIcons);
    if (flags == m_flags)
        return;
    m_flags = flags;
    if (GetSafeHwnd()) {
        CRect inside;
        GetInsideRect(&inside);
        ::InvalidateRect(m_hWnd, &inside, FALSE);
    }
}

// Stacked, headers up to the selected one hang from the top and the rest stand on the bottom edge.
// With 4 folders, folder 1 selected, 22-pixel headers and a client height of 300, they span -1 to
// 21, 21 to 43, 256 to 278 and 278 to 300. The rectangle is left untouched when FALSE is returned.
BOOL CDwrCoolOutBarCtrl::GetFolderRect(int index, CRect* rect) const
{
    // Maximised, each index maps to the single header position at the top, so callers may pass the
    // real folder index.
    if (!m_bStacked)
        index = 0;
    const int n = GetFolderCount();
    if (index < 0 || index >= n)
        return FALSE;
    CRect client;
    GetClientRect(&client);
    const int h = m_headerHeight;
    if (index <= m_selFolder || !m_bStacked)
        rect->SetRect(client.left, client.top + index * h - 1, client.right, client.top + (index + 1) * h - 1);
    else
        rect->SetRect(client.left, client.bottom - (n - index) * h, client.right, client.bottom - (n - index - 1) * h);
    return TRUE;
}

// The area between the two groups of headers; in the example at GetFolderRect it runs from 43 to
// 256 and meets the headers on both sides. Without folders it is the whole client area.
void CDwrCoolOutBarCtrl::GetInsideRect(CRect* rect) const
{
    GetClientRect(rect);
    const int n = GetFolderCount();
    if (n == 0)
        return;
    if (m_bStacked) {
        rect->top += (m_selFolder + 1) * m_headerHeight - 1;
        rect->bottom -= (n - m_selFolder - 1) * m_headerHeight;
    } else {
        rect->top += m_headerHeight;
    }
}

int CDwrCoolOutBarCtrl::HitTest(CPoint point, int* index) const
{
    for (int i = 0; i < GetFolderCount(); ++i) {
        CRect header;
        if (!GetFolderRect(i, &header))
            continue;
        // Maximised, the one header shown is the selected folder's.
        const int folder = m_bStacked ? i : m_selFolder;
        // The 14-pixel button square lies inside the header, so it has to be tested first or the
        // header would claim its clicks.
        const CRect button(header.right - 21, header.top + 5, header.right - 7, header.top + 19);
        if (button.PtInRect(point)) {
            *index = folder;
            return kHitHeaderButton;
        }
        if (header.PtInRect(point)) {
            *index = folder;
            return kHitHeader;
        }
        // Further indexes would give the same rectangle while maximised.
        if (!m_bStacked)
            break;
    }
    *index = -1;
    return -1;
}

// An owner that was set takes precedence over the parent window for notifications and forwarded
// commands.
CWnd* CDwrCoolOutBarCtrl::Notified() const { return m_pOwner ? m_pOwner : GetParent(); }

void CDwrCoolOutBarCtrl::PlaceSelectedChild()
{
    CWnd* child = GetFolderChild(-1);
    if (!child || !child->GetSafeHwnd())
        return;
    CRect inside;
    GetInsideRect(&inside);
    child->MoveWindow(&inside);
    child->ShowWindow(SW_SHOW);
}

// Also runs in full when the index is already selected: there is no slide, but the child is placed
// again and the owner notified. An index out of range is ignored, which covers the -1 of a menu
// opened away from the headers.
void CDwrCoolOutBarCtrl::SetSelFolder(int index)
{
    if (index < 0 || index >= GetFolderCount())
        return;
    m_animationFrames = 0;
    if (CWnd* old = GetFolderChild(-1); old && old->GetSafeHwnd())
        old->ShowWindow(SW_HIDE);
    // The slide has to run before m_selFolder changes, because it measures the starting layout
    // through GetInsideRect and GetFolderRect. A negative step delay turns it off.
    if (index != m_selFolder && (m_flags & kAnimate) && m_stepDelay >= 0)
        AnimateChange(m_selFolder, index);
    m_selFolder = index;
    PlaceSelectedChild();
    // The message is sent, not posted, so the owner handles it before the bar repaints, with the
    // new selection and child already in place.
    if (CWnd* owner = Notified(); owner && owner->GetSafeHwnd())
        owner->SendMessage(kFolderBarNotify, kFolderBarNotice, index);
    if (GetSafeHwnd()) {
        Invalidate(FALSE);
        UpdateWindow();
    }
}

// Used on another folder's header while stacked, it selects that folder first, so the slide still
// sees the stacked layout, and then maximises it. The child is placed again after the flip because
// the inside area has changed size.
void CDwrCoolOutBarCtrl::ToggleStacked(int index)
{
    if (m_bStacked && index >= 0 && index < GetFolderCount() && index != m_selFolder)
        SetSelFolder(index);
    m_bStacked = !m_bStacked;
    PlaceSelectedChild();
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

int CDwrCoolOutBarCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct) { return CWnd::OnCreate(lpCreateStruct); }

void CDwrCoolOutBarCtrl::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    PlaceSelectedChild();
}

// OnPaint covers the whole client area from a memory bitmap, so erasing first would only add
// flicker.
BOOL CDwrCoolOutBarCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

// Draws nothing here; OnPaint calls it for a selected folder without a child, after filling the
// area with the background colour.
void CDwrCoolOutBarCtrl::DrawFolderContents(CDC*, int, CRect) {}

void CDwrCoolOutBarCtrl::DrawFolder(CDC* pDC, int index, CRect rect, BOOL pressed)
{
    if (index < 0 || index >= GetFolderCount())
        return;
    const HDC dc = pDC->GetSafeHdc();
    CRect face = rect;
    face.bottom -= 1;
    Fill(dc, face, ::GetSysColor(COLOR_SCROLLBAR));
    Fill(dc, CRect(rect.left + (pressed ? 1 : 0), rect.top, rect.right, rect.top + 1), m_lineColour);
    CRect frame(rect.left, rect.top + 1, rect.right, rect.bottom);
    if (pressed) {
        pDC->Draw3dRect(&frame, m_darkShadow, m_light);
        frame.DeflateRect(1, 1);
        pDC->Draw3dRect(&frame, m_highlight, m_face);
    } else {
        pDC->Draw3dRect(&frame, m_highlight, m_light);
    }
    HGDIOBJ oldFont = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    CRect text = rect;
    ::DrawTextA(dc, m_folders[static_cast<size_t>(index)]->name, -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    ::SetBkMode(dc, oldMode);
    ::SelectObject(dc, oldFont);
    // Loaded anew for each drawing and not shared, so it is deleted below. The picture follows the
    // layout: one for stacked, one for maximised.
    HBITMAP button = static_cast<HBITMAP>(::LoadImageA(::GetModuleHandleA(nullptr),
        MAKEINTRESOURCEA(m_bStacked ? kFolderBarStackedButton : kFolderBarMaximisedButton), IMAGE_BITMAP, 0, 0, 0));
    DrawTransparent(dc, button, rect.right - 21, rect.top + 1, kButtonTransparent);
    if (button)
        ::DeleteObject(button);
}

void CDwrCoolOutBarCtrl::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    MemoryCanvas canvas(paint.GetSafeHdc(), client.Width(), client.Height());
    CDC memory;
    memory.Attach(canvas.dc());
    Fill(canvas.dc(), client, m_face);
    CRect inside;
    GetInsideRect(&inside);
    CWnd* child = GetFolderChild(-1);
    if (GetFolderCount() == 0 || !child)
        Fill(canvas.dc(), inside, m_backColour);
    if (GetFolderCount() > 0 && !child)
        DrawFolderContents(&memory, m_selFolder, inside);
    for (int i = 0; i < GetFolderCount(); ++i) {
        if (!m_bStacked && i != m_selFolder)
            continue;
        CRect header;
        GetFolderRect(i, &header);
        DrawFolder(&memory, i, header, FALSE);
    }
    ::BitBlt(paint.GetSafeHdc(), 0, 0, client.Width(), client.Height(), canvas.dc(), 0, 0, SRCCOPY);
    // The canvas owns this DC and deletes it, so the wrapper has to let go of it before both leave
    // scope.
    memory.Detach();
    // The copy above has wiped the highlight off the window. The field is set to -1 first, since
    // HighlightFolder returns early when the index has not changed.
    if (m_highlighted >= 0) {
        const int again = m_highlighted;
        m_highlighted = -1;
        HighlightFolder(again);
    }
}

// Removes the old frame by filling two-pixel strips along the right and bottom edges with the face
// colour, then frames the new header; -1 only removes. Nothing changes while the focus is in a
// window inside the bar.
void CDwrCoolOutBarCtrl::HighlightFolder(int index)
{
    CWnd* focus = CWnd::GetFocus();
    if ((focus && focus != this && ::IsChild(m_hWnd, focus->GetSafeHwnd())) || index == m_highlighted)
        return;
    HDC dc = ::GetDC(m_hWnd);
    CDC wrap;
    wrap.Attach(dc);
    CRect r;
    if (m_highlighted >= 0 && GetFolderRect(m_highlighted, &r)) {
        Fill(dc, CRect(r.left, r.bottom - 1, r.right, r.bottom), m_face);
        Fill(dc, CRect(r.right - 1, r.top, r.right, r.bottom), m_face);
        Fill(dc, CRect(r.left + 1, r.bottom - 2, r.right - 1, r.bottom - 1), m_face);
        Fill(dc, CRect(r.right - 2, r.top + 1, r.right - 1, r.bottom - 1), m_face);
    }
    m_highlighted = index;
    if (index >= 0 && GetFolderRect(index, &r)) {
        r.top += 1;
        wrap.Draw3dRect(&r, m_highlight, m_shadow);
    }
    wrap.Detach();
    ::ReleaseDC(m_hWnd, dc);
}

void CDwrCoolOutBarCtrl::OnMouseMove(UINT, CPoint point)
{
    int index = -1;
    if (HitTest(point, &index) == kHitHeader) {
        HighlightFolder(index);
        // No mouse moves arrive once the pointer has left the window, so a timer watches for that.
        // Setting it again with the same id restarts it instead of adding another.
        SetTimer(kHighlightTimer, 100, nullptr);
    } else {
        HighlightFolder(-1);
    }
}

void CDwrCoolOutBarCtrl::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kHighlightTimer) {
        CWnd::OnTimer(nIDEvent);
        return;
    }
    POINT pt;
    ::GetCursorPos(&pt);
    ::ScreenToClient(m_hWnd, &pt);
    CRect client;
    GetClientRect(&client);
    // The timer stops itself once the pointer is outside the client area; until then it keeps
    // running.
    if (!client.PtInRect(pt)) {
        HighlightFolder(-1);
        KillTimer(kHighlightTimer);
    }
}

BOOL CDwrCoolOutBarCtrl::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    POINT pt;
    ::GetCursorPos(&pt);
    ::ScreenToClient(m_hWnd, &pt);
    int index = -1;
    // Over a header, TRUE ends the processing, so the default handling does not set a cursor.
    if (HitTest(pt, &index) == kHitHeader)
        return TRUE;
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

// Draws at once instead of invalidating, so the pressed look follows the mouse inside
// PressedHeaderLoop.
void CDwrCoolOutBarCtrl::DrawHeaderAt(int index, BOOL pressed)
{
    CRect header;
    if (!GetFolderRect(index, &header))
        return;
    HDC dc = ::GetDC(m_hWnd);
    CDC wrap;
    wrap.Attach(dc);
    DrawFolder(&wrap, index, header, pressed);
    wrap.Detach();
    ::ReleaseDC(m_hWnd, dc);
}

void CDwrCoolOutBarCtrl::OnLButtonDown(UINT, CPoint point)
{
    if (CWnd::GetFocus() != this)
        SetFocus();
    int index = -1;
    const int hit = HitTest(point, &index);
    if (hit == kHitHeaderButton) {
        ToggleStacked(index);
    } else if (hit == kHitHeader) {
        const HWND captured = ::GetCapture();
        // Another window holds the mouse capture, so no press is started and the header is only
        // repainted.
        if (captured != NULL && captured != m_hWnd) {
            CRect header;
            if (GetFolderRect(index, &header))
                ::InvalidateRect(m_hWnd, &header, FALSE);
            return;
        }
        PressedHeaderLoop(index);
    }
}

// A message loop of its own that lasts until the button is released or the capture is lost. Mouse
// moves over the bar are consumed here and do not reach OnMouseMove; they only switch the header
// between pressed and raised as the pointer leaves it and returns.
void CDwrCoolOutBarCtrl::PressedHeaderLoop(int index)
{
    // A dispatched message may destroy the window, so the loop tests this copy of the handle
    // rather than the member.
    const HWND self = m_hWnd;
    DrawHeaderAt(index, TRUE);
    ::SetCapture(self);
    BOOL pressed = TRUE;
    bool released = false;
    MSG msg;
    while (::IsWindow(self) && ::GetCapture() == self) {
        const BOOL got = ::GetMessageA(&msg, NULL, 0, 0);
        if (got <= 0) {
            // Leave the quit for the loop that owns it.
            ::PostQuitMessage(got == 0 ? static_cast<int>(msg.wParam) : 0);
            break;
        }
        if (msg.message == WM_MOUSEMOVE && msg.hwnd == self) {
            int at = -1;
            const BOOL onIt = HitTest(CPoint(msg.lParam), &at) == kHitHeader && at == index;
            if (onIt != pressed) {
                pressed = onIt;
                DrawHeaderAt(index, pressed);
            }
        } else if (msg.message == WM_KEYDOWN) {
            // Escape is passed on to the window it was meant for; other plain key presses are
            // dropped while the button is held.
            if (msg.wParam == VK_ESCAPE)
                ::DispatchMessageA(&msg);
        } else if (msg.message == WM_LBUTTONUP && msg.hwnd == self) {
            ::ReleaseCapture();
            released = true;
            DrawHeaderAt(index, FALSE);
            int at = -1;
            // The header under the pointer at release decides, not the one first pressed.
            // Releasing elsewhere, on a header button or on the selected folder changes nothing.
            if (HitTest(CPoint(msg.lParam), &at) == kHitHeader && at != m_selFolder)
                SetSelFolder(at);
            break;
        } else {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    // Reached without a release when the capture was lost or the loop ended on a quit; the repaint
    // removes a header left drawn as pressed.
    if (!released && ::IsWindow(self)) {
        if (::GetCapture() == self)
            ::ReleaseCapture();
        ::InvalidateRect(self, nullptr, FALSE);
    }
}

// TPM_RETURNCMD makes the chosen id the return value instead of a WM_COMMAND message; 0 means that
// nothing was chosen.
UINT CDwrCoolOutBarCtrl::RunContextMenu(HMENU menu, CPoint screen)
{
    return static_cast<UINT>(::TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, screen.x,
                                              screen.y, 0, m_hWnd, nullptr));
}

void CDwrCoolOutBarCtrl::OnRButtonDown(UINT, CPoint point)
{
    // Kept in members because OnMenuCommand receives only the command id and needs the folder that
    // was clicked.
    m_menuHit = HitTest(point, &m_menuIndex);
    CMenu menu;
    menu.CreatePopupMenu();
    const bool openGreyed = m_menuIndex == m_selFolder || !m_bStacked;
    menu.AppendMenu(MF_STRING | (openGreyed ? MF_GRAYED : 0), kFolderBarOpen, "打开");
    menu.AppendMenu(MF_STRING, kFolderBarLayout, m_bStacked ? "最大化" : "还原");
    CPoint screen = point;
    ClientToScreen(&screen);
    const UINT command = RunContextMenu(menu.GetSafeHmenu(), screen);
    if (command != 0)
        OnMenuCommand(command);
    Default();
}

// Reached from the context menu and from the message map's command range. Ids other than the two
// handled here go on to the owner as WM_COMMAND. With m_menuIndex at -1, the layout command simply
// flips the layout.
void CDwrCoolOutBarCtrl::OnMenuCommand(UINT nID)
{
    if (nID == kFolderBarOpen)
        SetSelFolder(m_menuIndex);
    else if (nID == kFolderBarLayout)
        ToggleStacked(m_menuIndex);
    else if (CWnd* owner = Notified(); owner && owner->GetSafeHwnd())
        owner->SendMessage(WM_COMMAND, nID, 0);
}

// Gets a picture of a child by sending it the erase and paint messages with the target DC in
// wParam, so it works for windows that paint into a DC passed that way, as common controls do. The
// picture starts at row top of the canvas.
void CDwrCoolOutBarCtrl::CaptureContent(HDC dc, int index, int top, int width, int height)
{
    CWnd* child = GetFolderChild(index);
    if (!child || !child->GetSafeHwnd())
        return;
    const HWND hwnd = child->GetSafeHwnd();
    const bool wasVisible = ::IsWindowVisible(hwnd) != FALSE;
    // SetSelFolder has already hidden the old child, and the new one is normally hidden too. It is
    // given the content size without a redraw, shown without activation, and hidden again at the
    // end.
    if (!wasVisible) {
        CRect inside;
        GetInsideRect(&inside);
        ::MoveWindow(hwnd, inside.left, inside.top, width, height, FALSE);
        ::ShowWindow(hwnd, SW_SHOWNA);
    }
    POINT oldOrigin;
    ::SetViewportOrgEx(dc, 0, top, &oldOrigin);
    // Saved after the origin was moved, so RestoreDC drops the clipping and whatever the child
    // changed, while the origin is put back separately.
    const int saved = ::SaveDC(dc);
    ::IntersectClipRect(dc, 0, 0, width, height);
    ::SendMessageA(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    ::SendMessageA(hwnd, WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    ::RestoreDC(dc, saved);
    ::SetViewportOrgEx(dc, oldOrigin.x, oldOrigin.y, nullptr);
    if (!wasVisible)
        ::ShowWindow(hwnd, SW_HIDE);
}

// Slides one header together with its content between the two layouts, one header height per step.
// It blocks the thread for the step delay at each frame, and m_animationFrames counts the frames.
// Nothing is left to undo when it returns early, as SetSelFolder goes on to place and paint the
// new state.
void CDwrCoolOutBarCtrl::AnimateChange(int from, int to)
{
    const int h = m_headerHeight;
    CRect inside;
    GetInsideRect(&inside);
    // Without a header step or an inside area the slide could never end: switch at once.
    if (h <= 0 || inside.Height() <= 0 || inside.Width() <= 0 || !GetSafeHwnd() || !IsWindowVisible())
        return;
    CRect headerFrom, headerTo;
    if (!GetFolderRect(from, &headerFrom) || !GetFolderRect(to, &headerTo))
        return;
    const int w = inside.Width(), height = inside.Height();
    HDC dc = ::GetDC(m_hWnd);
    {
        // The two extra header heights leave room for a header above the content and keep the
        // copies that start 2 * h down within the bitmap.
        MemoryCanvas first(dc, w, 2 * h + height);
        MemoryCanvas second(dc, w, 2 * h + height);
        const CRect all(0, 0, w, 2 * h + height);
        Fill(first.dc(), all, m_backColour);
        Fill(second.dc(), all, m_backColour);
        CDC wrap;
        if (from < to) {
            CaptureContent(first.dc(), from, 0, w, height);
            wrap.Attach(second.dc());
            DrawFolder(&wrap, to, CRect(0, 0, w, h), FALSE);
            wrap.Detach();
            CaptureContent(second.dc(), to, h, w, height);
            // Moving to a later folder, its header and content rise over the old content. With 4
            // folders, a client height of 300 and a change from 1 to 2, y starts at 256 - 22 = 234
            // and falls by 22 to 58, since 36 is no longer below the old header's bottom at 43: 9
            // frames.
            for (int y = headerTo.top - h; y > headerFrom.bottom; y -= h) {
                ::BitBlt(dc, inside.left, headerFrom.bottom + 1, w, y - headerFrom.bottom - 1, first.dc(), 0, h, SRCCOPY);
                ::BitBlt(dc, inside.left, y, w, inside.bottom + h - y, second.dc(), 0, 0, SRCCOPY);
                ++m_animationFrames;
                ::Sleep(static_cast<DWORD>(m_stepDelay));
            }
        } else {
            wrap.Attach(first.dc());
            DrawFolder(&wrap, from, CRect(0, 0, w, h), FALSE);
            wrap.Detach();
            CaptureContent(first.dc(), from, h, w, height);
            CaptureContent(second.dc(), to, 0, w, height);
            // Moving to an earlier folder, the old header and content sink and uncover the new
            // content. In the same bar, from 2 to 1, the old header's top is 43 and the inside
            // bottom 278, so y runs from 44 to 242 and stops before 256: 10 frames.
            for (int y = headerFrom.top + 1; y < inside.bottom - h; y += h) {
                ::BitBlt(dc, inside.left, headerFrom.top, w, y - headerFrom.top, second.dc(), 0, 2 * h, SRCCOPY);
                ::BitBlt(dc, inside.left, y, w, inside.bottom - y, first.dc(), 0, 0, SRCCOPY);
                ++m_animationFrames;
                ::Sleep(static_cast<DWORD>(m_stepDelay));
            }
        }
    }
    ::ReleaseDC(m_hWnd, dc);
}
