/*
 * Implements a popup tip with a title band, a text field and pin and close buttons. ShowAt stores
 * the request, lays out the text and starts a timer; OnTimer calls Show if the cursor has rested,
 * and Show hides the other tip and places this one. Colours, brushes, line height and the tip now
 * shown live in one DataTipState shared by the tips. The constructor registers the window class,
 * which Create needs, and the hooks stay installed while at least one tip object lives.
 */
#include "shared/skin/ZqDataTip.h"
#include "platform/classlib/ClientDC.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/PaintDC.h"
#include "platform/classlib/ResourceException.h"
#include "platform/classlib/WinThread.h"
#include "shared/market/DrawingResources.h"
#include "shared/skin/DataTipState.h"
#include "shared/skin/VelButton.h"
#include "shared/skin/ZqDataTipEdit.h"

namespace {

constexpr char kTipClassName[] = "CZqDataTip";
constexpr char kPinTooltip[] = "打开总是显示锁定";
constexpr char kUnpinTooltip[] = "取消总是显示锁定";
constexpr char kCloseTooltip[] = "关闭提示";
constexpr UINT kPinnedBitmap = 28594;
constexpr UINT kLooseBitmap = 28595;
constexpr UINT kCloseBitmap = 140;
constexpr int kButtonSize = 14;
constexpr UINT kFirstCaptionCommand = 4096;
constexpr UINT kLastCaptionCommand = 4352;

// The colours in use until SetDataTipStyle gives others, read once at program start.
const COLORREF g_defaultBackColor = ::GetSysColor(COLOR_INFOBK);
// The colour getters return the addresses of these two, so they must last as long as the program.
const COLORREF g_defaultTextColor = ::GetSysColor(COLOR_INFOTEXT);

// Runs once per registration. A class that already exists counts as success; another failure
// throws, so a tip is never constructed without its class.
void RegisterTipClass()
{
    DataTipState& state = GetDataTipState();
    if (state.classRegistered)
        return;
    if (state.classBrush == NULL)
        state.classBrush = ::CreateSolidBrush(::GetSysColor(COLOR_INFOBK));
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS | CS_SAVEBITS;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = AfxGetModuleInstance();
    wc.hCursor = ::LoadCursorA(NULL, IDC_ARROW);
    wc.hbrBackground = state.classBrush;
    wc.lpszClassName = kTipClassName;
    if (!::RegisterClassA(&wc) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        AfxThrowResourceException();
    state.classRegistered = true;
}

}  // namespace

bool UnregisterDataTipClass()
{
    DataTipState& state = GetDataTipState();
    if (state.classRegistered) {
        // Windows refuses while a window of the class still exists. Flag and brush then stay as
        // they were, so the class remains usable and the call can be repeated.
        if (!::UnregisterClassA(kTipClassName, AfxGetModuleInstance()))
            return false;
        state.classRegistered = false;
    }
    if (state.classBrush != NULL)
        ::DeleteObject(state.classBrush);
    state.classBrush = NULL;
    return true;
}

namespace {

void RemakeTextBrush(COLORREF color)
{
    DataTipState& state = GetDataTipState();
    if (state.textBrush != NULL)
        ::DeleteObject(state.textBrush);
    state.textBrush = ::CreateSolidBrush(color);
    // The colour is remembered beside the brush so OnCtlColor can tell when the brush is out of
    // date.
    state.textBrushColor = color;
}

// A font of the same description, or null when none can be made.
std::unique_ptr<CFont> CopyFont(CFont* font)
{
    LOGFONTA description{};
    if (font == nullptr || font->m_hObject == NULL || font->GetLogFont(&description) == 0)
        return nullptr;
    // The tip owns this copy, so the caller may delete its font afterwards.
    auto copy = std::make_unique<CFont>();
    if (!copy->CreateFontIndirect(&description))
        return nullptr;
    return copy;
}

// Measures the text as a single line on the screen's DC; line breaks are not followed, which is
// why LayoutText passes only one line.
CSize MeasureText(HFONT font, const CString& text)
{
    HDC dc = ::GetDC(NULL);
    HGDIOBJ old = ::SelectObject(dc, font);
    SIZE size{};
    ::GetTextExtentPoint32A(dc, text, text.GetLength(), &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(NULL, dc);
    return CSize(size.cx, size.cy);
}

// The longest of the text's lines cut at every "\r" (the first of equal length).
CString LongestLine(const CString& text)
{
    CString longest;
    int start = 0;
    for (;;) {
        const int end = text.Find('\r', start);
        // "ab\r\nabcd" is cut into "ab" and "\nabcd"; the leading line feed is dropped and "abcd"
        // wins. Length is counted in characters, not pixels.
        CString line = end < 0 ? text.Mid(start) : text.Mid(start, end - start);
        if (!line.IsEmpty() && line[0] == '\n')
            line = line.Mid(1);
        if (line.GetLength() > longest.GetLength())
            longest = line;
        if (end < 0)
            return longest;
        start = end + 1;
    }
}

CSize MainClientSize()
{
    CWnd* main = AfxGetMainWnd();
    if (main != nullptr && main->IsWindow()) {
        CRect client;
        main->GetClientRect(&client);
        return client.Size();
    }
    // Without a main window the whole screen counts as the room.
    return CSize(::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
}

// Where the laid-out rectangle must stay when anchored: the main window's client area on the
// screen.
CRect MainClientOnScreen()
{
    CWnd* main = AfxGetMainWnd();
    CRect client(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    if (main != nullptr && main->IsWindow()) {
        main->GetClientRect(&client);
        main->ClientToScreen(&client);
    }
    return client;
}

// The offset that brings [low, high) inside [lowest, highest), 2 pixels in.
int InsideOffset(int low, int high, int lowest, int highest)
{
    // With limits 0 to 100, a low end of -5 gives 7 and lands on 2; a high end of 110 gives -12
    // and lands on 98. When both ends stick out the low one decides.
    if (low < lowest)
        return lowest - low + 2;
    if (high > highest)
        return highest - high - 2;
    return 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(CZqDataTip, CWnd)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_TIMER()
    ON_WM_CTLCOLOR()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CZqDataTip::CZqDataTip()
    : m_pTitleFont(CreateFontByName("Arial", 12, kFontBold)), m_pTextFont(CreateFontByName("Arial", 12, 0))
{
    RegisterTipClass();
    // Hooked whenever the count rises from none, so a tip made again after the last one went
    // is hooked too.
    if (GetDataTipState().live++ == 0)
        InstallDataTipHooks();
}

// The shared pointers are cleared first, then the windows go, then the objects bound to them. The
// fonts follow the windows that draw with them, and the last tip removes the hooks.
CZqDataTip::~CZqDataTip()
{
    DataTipState& state = GetDataTipState();
    // The hooks must not reach a deleted tip.
    if (state.shown == this)
        state.shown = nullptr;
    if (state.tip == this)
        state.tip = nullptr;
    if (m_hWnd != NULL && ::IsWindow(m_hWnd)) {
        StopShowTimer();
        DestroyWindow();
    }
    // A text object still bound to a window is unbound before it is deleted.
    if (m_pText != nullptr && m_pText->m_hWnd != NULL)
        m_pText->UnsubclassWindow();
    m_pText.reset();
    DestroyCaptionButtons();
    m_pTitleFont.reset();
    m_pTextFont.reset();
    if (--state.live == 0)
        RemoveDataTipHooks();
}

// The parent argument is not used. Returns TRUE once the popup exists, even if the text field
// could not be made; the other methods therefore check m_pText before using it.
BOOL CZqDataTip::Create(CWnd*, DWORD flags)
{
    m_dwFlags = flags;
    m_nWidth = kTipMinWidth;
    m_nHeight = 0;
    RemakeTextBrush(*GetTextBkColor());
    // No owner: the tip stands above whichever window asks for it.
    m_bCreated = CreateEx(WS_EX_TOOLWINDOW, kTipClassName, "", WS_POPUP | WS_CLIPSIBLINGS | WS_BORDER, 0, 0,
                          kTipMinWidth, 0, NULL, NULL);
    if (!m_bCreated)
        return FALSE;
    m_pText = std::make_unique<CZqDataTipEdit>();
    // The scroll bar is there from the start only until LayoutText first counts the lines and
    // removes or keeps it.
    const DWORD textStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
    if (m_pText->Create(textStyle, CRect(0, 0, kTipMinWidth, 0), this, kTipTextId)) {
        if (m_pTextFont != nullptr)
            m_pText->SetFont(*m_pTextFont, FALSE);
    } else {
        m_pText.reset();
    }
    // Made after the popup, since CreateCaptionButton refuses without a window.
    CreateCaptionButton(kTipPinButton);
    CreateCaptionButton(kTipCloseButton);
    return m_bCreated;
}

// Null arguments leave a setting alone. Colours are stored as pointers in the shared state, so
// they change for all tips and the caller's variables must stay alive; fonts are copied into this
// tip alone.
void CZqDataTip::SetStyle(CFont* textFont, CFont* titleFont, const COLORREF* textBackColor,
                          const COLORREF* textColor, const COLORREF* titleBackColor, const COLORREF* titleColor)
{
    DataTipState& state = GetDataTipState();
    if (textBackColor != nullptr)
        state.textBackColor = textBackColor;
    if (textColor != nullptr)
        state.textColor = textColor;
    if (titleBackColor != nullptr)
        state.titleBackColor = titleBackColor;
    if (titleColor != nullptr)
        state.titleColor = titleColor;
    if (titleFont != nullptr)
        m_pTitleFont = CopyFont(titleFont);
    if (textFont != nullptr) {
        m_pTextFont = CopyFont(textFont);
        if (m_pTextFont != nullptr) {
            if (m_hWnd != NULL)
                SetFont(*m_pTextFont, TRUE);
            if (m_pText != nullptr && m_pText->m_hWnd != NULL)
                m_pText->SetFont(*m_pTextFont, TRUE);
            // Updates the shared line height at once, which the next layout needs for the height
            // of the tip.
            state.lineHeight = MeasureText(*m_pTextFont, "A").cy;
            RemakeTextBrush(*GetTextBkColor());
        }
    }
    if (m_hWnd != NULL)
        Invalidate();
}

COLORREF DefaultDataTipColor(bool text)
{
    return text ? g_defaultTextColor : g_defaultBackColor;
}

// Gives the caller's colour variable if one was set, otherwise the system default, and so never
// null. It is read afresh at each use, so a changed variable shows at the next paint. The three
// getters below work alike.
const COLORREF* CZqDataTip::GetTextBkColor()
{
    const COLORREF* color = GetDataTipState().textBackColor;
    return color != nullptr ? color : &g_defaultBackColor;
}

const COLORREF* CZqDataTip::GetTextColor()
{
    const COLORREF* color = GetDataTipState().textColor;
    return color != nullptr ? color : &g_defaultTextColor;
}

const COLORREF* CZqDataTip::GetTitleBkColor()
{
    const COLORREF* color = GetDataTipState().titleBackColor;
    return color != nullptr ? color : &g_defaultBackColor;
}

const COLORREF* CZqDataTip::GetTitleColor()
{
    const COLORREF* color = GetDataTipState().titleColor;
    return color != nullptr ? color : &g_defaultTextColor;
}

// Null before Create and when the text field could not be made.
CWnd* CZqDataTip::GetTextWindow() const
{
    return m_pText.get();
}

// --- Requests, layout and placing.

void CZqDataTip::ShowAt(int x, int y, const CString& title, const CString& text, CWnd* pArea, DWORD flags)
{
    if (m_hWnd == NULL)
        return;
    // The pinned bit follows the tip's own state; whatever the caller passes for it is ignored.
    m_dwFlags = (flags & ~kTipPinned) | (m_bPinned ? kTipPinned : 0);
    const bool atOnce = (flags & kTipShowPinned) != 0;
    if (atOnce && !m_bPinned)
        SetPinned(TRUE);
    CPoint point(x, y);
    // The given position counts only for an anchored tip with x of at least 1. In the other cases
    // the cursor position replaces it, and the request is dropped if that cannot be read.
    if (!(IsAnchored() && x >= 1) && !::GetCursorPos(&point))
        return;
    // A resting cursor does not restart the delay.
    if (point == m_point && !atOnce)
        return;
    m_point = point;
    m_title = title;
    // Must precede KeepFlipsInside, which works with the width and height found here.
    LayoutText(text);
    if (atOnce) {
        Show();
        return;
    }
    // A pinned tip keeps its place; it already shows the new contents.
    if (IsWindowVisible() && m_bPinned)
        return;
    // A pending timer is dropped, so each move of the cursor starts the delay anew.
    StopShowTimer();
    if (!IsAnchored())
        KeepFlipsInside(pArea);
    m_nTimer = SetTimer(kDataTipShowTimer, IsAnchored() ? 250 : GetDataTipState().showDelay);
}

// Chooses the offset from the cursor: normally 14 pixels right and below, or back across it where
// the tip would leave the area. With the cursor at x = 1900, a width of 100 and an area ending at
// 1920, the candidate ends at 2018, so the offset is 1920 - 2018 - 12 = -110.
void CZqDataTip::KeepFlipsInside(CWnd* pArea)
{
    CRect area;
    if (pArea != nullptr && pArea->IsWindow())
        pArea->GetWindowRect(&area);
    else
        ::GetWindowRect(::GetDesktopWindow(), &area);
    CRect candidate(m_point.x, m_point.y, m_point.x + m_nWidth + 14, m_point.y + m_nHeight + 14);
    candidate.InflateRect(4, 2);
    DataTipState& state = GetDataTipState();
    const bool flipX = candidate.right > area.right;
    m_nOffsetX = flipX ? area.right - candidate.right - 12 : 14;
    state.flipX = flipX ? 10 : 0;
    const bool flipY = candidate.bottom > area.bottom;
    m_nOffsetY = flipY ? area.bottom - candidate.bottom - 12 : 14;
    state.flipY = flipY ? 10 : 0;
}

// Works out the size from the text. The width comes from the longest line and is then limited; the
// height comes from the lines the text field reports at that width. The field must therefore get
// its width and text before the count.
void CZqDataTip::LayoutText(CString text)
{
    DataTipState& state = GetDataTipState();
    m_text = text;
    const bool hasText = m_pText != nullptr && m_pText->m_hWnd != NULL;
    if (hasText && m_pTextFont != nullptr) {
        const CString longest = LongestLine(text);
        // A blank stands in for empty text so that there is a character to take the line height
        // from.
        const CSize size = MeasureText(*m_pTextFont, longest.IsEmpty() ? CString(" ") : longest);
        m_nWidth = size.cx + 16;
        state.lineHeight = size.cy;
    }
    if (m_nWidth < kTipMinWidth)
        m_nWidth = kTipMinWidth;
    CRect desktop;
    ::GetWindowRect(::GetDesktopWindow(), &desktop);
    // Applied after the minimum, so half the desktop is the final limit: 960 pixels on a desktop
    // 1920 wide. Longer lines wrap.
    if (m_nWidth > desktop.Width() / 2)
        m_nWidth = desktop.Width() / 2;
    int lines = 1;
    if (hasText) {
        // The edit's own word wrap decides the line count.
        m_pText->SetWindowPos(NULL, 0, 0, m_nWidth + 4, m_textArea.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_pText->SetWindowText(text);
        lines = m_pText->GetLineCount();
        // Beyond maxLines the field scrolls and the height stops growing: with a limit of 10, a
        // text of 14 lines gets the height of 10.
        const bool scroll = lines > state.maxLines;
        m_pText->ModifyStyle(scroll ? 0 : WS_VSCROLL, scroll ? WS_VSCROLL : 0, SWP_FRAMECHANGED);
        if (scroll)
            lines = state.maxLines;
    }
    m_nHeight = state.lineHeight * lines + kTipTitleHeight;
    // Anchored tips are placed later, when PlaceAgainstMainWindow has worked out their offsets.
    if (!IsAnchored())
        Reposition(CPoint(0, 0));
}

// Applies the laid-out size and fits the text field below the title. The point (0, 0) stands for
// the stored one. A pinned tip is resized but not moved.
void CZqDataTip::Reposition(CPoint point)
{
    if (m_hWnd == NULL)
        return;
    if (point == CPoint(0, 0))
        point = m_point;
    if (m_bPinned) {
        SetWindowPos(NULL, 0, 0, m_nWidth, m_nHeight + 2, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        CRect rc(point.x, point.y, point.x + m_nWidth, point.y + m_nHeight);
        // The margin makes the window 8 pixels wider and 4 higher than the layout. A tip of 100 by
        // 40 at (300, 200) with offsets of 14 becomes 108 by 44 at (310, 212).
        rc.InflateRect(4, 2);
        rc.OffsetRect(m_nOffsetX, m_nOffsetY);
        SetWindowPos(NULL, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    CRect client;
    GetClientRect(&client);
    m_textArea = client;
    // Held at the client's bottom, so a tip lower than its title gives an empty text area, not a
    // negative one.
    m_textArea.top = client.bottom > kTipTitleHeight ? kTipTitleHeight : client.bottom;
    if (m_pText != nullptr && m_pText->m_hWnd != NULL)
        m_pText->MoveWindow(&m_textArea);
    CRect band(kTipTitleHeight, 0, client.right, kTipTitleHeight);
    // The title is centred in the band, so a new width means painting it again.
    InvalidateRect(&band);
}

// Aligns an anchored tip to its point: at x = 500 with a width of 100 it starts at 500, at 400
// when it ends there, or at 450 when centred. It also sets the offsets that pull the tip inside
// the main window, but the returned corner does not include them; Show adds them.
CPoint CZqDataTip::PlaceAgainstMainWindow()
{
    const CRect client = MainClientOnScreen();
    CRect laid(m_point, CSize(m_nWidth, m_nHeight));
    // The first alignment bit of each direction wins; none means "starts at".
    if (!(m_dwFlags & kTipStartAtX)) {
        if (m_dwFlags & kTipEndAtX)
            laid.OffsetRect(-m_nWidth, 0);
        else if (m_dwFlags & kTipCentreOnX)
            laid.OffsetRect(-(m_nWidth / 2), 0);
    }
    if (!(m_dwFlags & kTipStartAtY)) {
        if (m_dwFlags & kTipEndAtY)
            laid.OffsetRect(0, -m_nHeight);
        else if (m_dwFlags & kTipCentreOnY)
            laid.OffsetRect(0, -(m_nHeight / 2));
    }
    m_nOffsetX = InsideOffset(laid.left, laid.right, client.left, client.right);
    m_nOffsetY = InsideOffset(laid.top, laid.bottom, client.top, client.bottom);
    Reposition(CPoint(0, 0));
    return laid.TopLeft();
}

void CZqDataTip::Show()
{
    if (m_hWnd == NULL)
        return;
    DataTipState& state = GetDataTipState();
    // Another tip on the screen goes first; this one is only moved, so it stays pinned.
    if (state.shown != nullptr && state.shown != this && state.shown->IsWindow())
        state.shown->Hide();
    StopShowTimer();
    // Must come before the offsets are read on the next line, since the anchored case sets them in
    // this call.
    const CPoint position = IsAnchored() ? PlaceAgainstMainWindow() : m_point;
    // The -4 and -2 match the margin Reposition puts around the layout.
    CPoint origin = position + CPoint(-4, -2) + CPoint(m_nOffsetX, m_nOffsetY);
    const CSize room = MainClientSize();
    if (origin.x + m_nWidth + 2 > room.cx)
        origin.x = room.cx - m_nWidth - 2;
    if (origin.y + m_nHeight + 2 > room.cy)
        origin.y = room.cy - m_nHeight - 2;
    // The size is already set, and the tip is shown without activation, so the user's window keeps
    // the focus.
    SetWindowPos(&wndTop, origin.x, origin.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    state.shown = this;
}

// Also cancels a waiting request and unpins. The stored point is kept, so a plain ShowAt for an
// unmoved cursor returns early and the tip does not pop up again at once.
void CZqDataTip::Hide()
{
    if (m_hWnd == NULL)
        return;
    if (IsWindowVisible())
        ShowWindow(SW_HIDE);
    StopShowTimer();
    if (m_bPinned)
        SetPinned(FALSE);
    DataTipState& state = GetDataTipState();
    if (state.shown == this)
        state.shown = nullptr;
}

void CZqDataTip::StopShowTimer()
{
    if (m_nTimer != 0 && m_hWnd != NULL)
        KillTimer(kDataTipShowTimer);
    // Zero means that no show is pending.
    m_nTimer = 0;
}

void CZqDataTip::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kDataTipShowTimer) {
        CWnd::OnTimer(nIDEvent);
        return;
    }
    // Windows timers repeat, so this one is stopped at its first tick.
    StopShowTimer();
    // Only a mouse that rested for the whole delay shows the tip.
    CPoint cursor;
    if (IsAnchored() || (::GetCursorPos(&cursor) && cursor == m_point))
        Show();
}

// --- Caption buttons.

CRect CZqDataTip::CloseButtonRect() const
{
    // A square at the right end of the title: in a client 200 wide it spans 186 to 200.
    CRect client;
    GetClientRect(&client);
    return CRect(client.right - kButtonSize, 0, client.right, kButtonSize);
}

CVelButton* CZqDataTip::GetCaptionButton(UINT id) const
{
    void* button = nullptr;
    // The map's keys are 16 bits wide. Larger ids are turned away first, or the cast would make
    // 0x10001 find button 1.
    if (id > 0xFFFF || !m_buttons.Lookup(static_cast<WORD>(id), button))
        return nullptr;
    return static_cast<CVelButton*>(button);
}

// Returns the button already there when called twice for an id; ids other than pin and close give
// null.
CVelButton* CZqDataTip::CreateCaptionButton(UINT id)
{
    if (CVelButton* existing = GetCaptionButton(id))
        return existing;
    if ((id != kTipPinButton && id != kTipCloseButton) || m_hWnd == NULL)
        return nullptr;
    const bool pin = id == kTipPinButton;
    auto button = std::make_unique<CVelButton>();
    const CRect place = pin ? CRect(0, 0, kButtonSize, kButtonSize) : CloseButtonRect();
    if (!button->Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, place, this, id))
        return nullptr;
    button->LoadBitmaps(MAKEINTRESOURCEA(pin ? kLooseBitmap : kCloseBitmap), NULL);
    button->SetFrameStyle(CVelButton::kFlat);
    button->SetTooltipText(pin ? kPinTooltip : kCloseTooltip);
    m_buttons.SetAt(static_cast<WORD>(id), button.get());
    // The map holds plain pointers, so ownership passes to it here, and DestroyCaptionButtons
    // deletes them.
    return button.release();
}

void CZqDataTip::DestroyCaptionButtons()
{
    POSITION pos = m_buttons.GetStartPosition();
    while (pos != NULL) {
        WORD id = 0;
        void* button = nullptr;
        // Moves pos on before the button is deleted; the stale pointers stay in the map until
        // RemoveAll.
        m_buttons.GetNextAssoc(pos, id, button);
        auto* velButton = static_cast<CVelButton*>(button);
        // The windows go with the tip's window.
        if (velButton->m_hWnd != NULL)
            velButton->UnsubclassWindow();
        delete velButton;
    }
    m_buttons.RemoveAll();
}

// Keeps the member, the flag bit and the pin button's hint and picture in step. It neither shows,
// hides nor moves the tip.
void CZqDataTip::SetPinned(BOOL pinned)
{
    m_bPinned = pinned;
    m_dwFlags = pinned ? (m_dwFlags | kTipPinned) : (m_dwFlags & ~kTipPinned);
    if (CVelButton* pin = GetCaptionButton(kTipPinButton)) {
        pin->SetTooltipText(pinned ? kUnpinTooltip : kPinTooltip);
        pin->LoadBitmaps(MAKEINTRESOURCEA(pinned ? kPinnedBitmap : kLooseBitmap), NULL);
        pin->Invalidate();
    }
}

BOOL CZqDataTip::OnCaptionButton(UINT id)
{
    CVelButton* button = GetCaptionButton(id);
    if (button == nullptr)
        return FALSE;
    if (id == kTipPinButton) {
        SetPinned(!m_bPinned);
    } else if (id == kTipCloseButton) {
        SetPinned(FALSE);
        Hide();
    }
    button->Invalidate();
    return TRUE;
}

BOOL CZqDataTip::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    // The whole id range is consumed, even when no button has the id; other commands go to the
    // base class.
    if (id >= kFirstCaptionCommand && id <= kLastCaptionCommand) {
        OnCaptionButton(id);
        return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

// --- Messages.

void CZqDataTip::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CRect band(0, 0, client.right, kTipTitleHeight);
    // Only the title band is painted here; the text field covers the area below and draws itself.
    dc.FillSolidRect(&band, *GetTitleBkColor());
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(*GetTitleColor());
    HGDIOBJ old = m_pTitleFont != nullptr ? ::SelectObject(dc, *m_pTitleFont) : NULL;
    // Without prefix handling an ampersand in a title is drawn as it stands.
    dc.DrawText(m_title, &band, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // The title font is taken out of the DC before painting ends, as the tip still owns it.
    if (old != NULL)
        ::SelectObject(dc, old);
}

HBRUSH CZqDataTip::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    // Only the tip's own text field is coloured here; other controls get the default.
    if (nCtlColor != CTLCOLOR_EDIT || pWnd == nullptr || m_pText == nullptr || pWnd->m_hWnd != m_pText->m_hWnd)
        return reinterpret_cast<HBRUSH>(Default());
    DataTipState& state = GetDataTipState();
    const COLORREF back = *GetTextBkColor();
    // The colour is the caller's: a change since the brush was made shows now.
    if (state.textBrush == NULL || state.textBrushColor != back)
        RemakeTextBrush(back);
    pDC->SetTextColor(*GetTextColor());
    // Colours the cells behind the characters, while the brush fills the rest of the field. The
    // brush remains the shared state's property.
    pDC->SetBkColor(back);
    return state.textBrush;
}

void CZqDataTip::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // The window starts with no height, and there is nothing to place then.
    if (cx <= 0 || cy <= 0)
        return;
    // Only the close button follows the right edge; the pin stays at the left.
    if (CVelButton* close = GetCaptionButton(kTipCloseButton))
        close->MoveWindow(CloseButtonRect());
}

void CZqDataTip::OnLButtonDown(UINT, CPoint point)
{
    Default();
    // Any point of the tip drags it.
    ClientToScreen(&point);
    // Posing as a press on the caption lets Windows run its own move loop. Non-client messages
    // carry screen coordinates, hence the conversion.
    PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
}

// Does nothing: the move loop started by the press ends by itself on release.
void CZqDataTip::OnLButtonUp(UINT, CPoint) {}
