/*
 * Builds, lays out and paints a strip of title buttons and passes mouse input to it. OnCreate
 * makes the child buttons and loads both strips from one button file. Layout, run when a
 * horizontal bar changes size, fixes the left strip's start and cell count, places the two move
 * buttons around it and points them at the strip's scroll fields. PaintTo works from the start and
 * the right move button's rectangle that Layout left, so a layout has to precede painting. Clicks
 * go to the strip button under the mouse, and a registered message carries text on to the active
 * child frame.
 */
#include "tickdesk/shell/MainFrmTopTitle.h"
#include <algorithm>
#include "formula/engine/DragStockInfo.h"
#include "platform/classlib/PaintDC.h"
#include "shared/skin/SkinPictures.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/shell/TitleDrawing.h"

IMPLEMENT_DYNAMIC(CMainFrmTopTitle, CDialogBarBase)

BEGIN_MESSAGE_MAP(CMainFrmTopTitle, CDialogBarBase)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_NCPAINT()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
    ON_WM_LBUTTONDOWN()
    ON_REGISTERED_MESSAGE_NAME("HTML_MSG_CLICKURL", OnClickUrl)
    ON_MESSAGE(kTitleButtonMessage, OnTitleButton)
END_MESSAGE_MAP()

namespace {

constexpr UINT kInfoButtonId = 1;
constexpr int kClickUrlCompile = -104;
// Goes out twice with one text: as the record's first word and as wParam of the compile message.
constexpr int kDragKindText = 4114;

} // namespace

int TitleStripCells(int room, int pitch)
{
    // A zero pitch must be caught before the division; a negative room ends here too.
    if (pitch <= 0 || room < pitch)
        return 0;
    // Whole cells only: room 500 with pitch 60 gives 8, while room 2000 gives 33 and is cut to 18.
    return std::min(room / pitch, kTitleMaxCells);
}

CMainFrmTopTitle::CMainFrmTopTitle(int nStyleCode, BOOL bHorizontal, LPCSTR lpszButtonFile)
    : m_nStyleCode(nStyleCode), m_bHorizontal(bHorizontal), m_strButtonFile(lpszButtonFile)
{
}

CMainFrmTopTitle::~CMainFrmTopTitle() = default;

void CMainFrmTopTitle::SetBarHeight(int nHeight)
{
    if (nHeight > 0)
        m_sizeDefault.cy = nHeight;
}

BOOL CMainFrmTopTitle::CreateButtonStrip()
{
    if (!m_buttons.CreateStrip(this))
        return FALSE;
    // The count is known only after OnCreate has loaded [Left], so this method has to run after
    // the bar's window is created.
    if (m_left.GetCount() > 0)
        m_buttons.ShowWindow(SW_HIDE);
    return TRUE;
}

int CMainFrmTopTitle::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDialogBarBase::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_info.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 20, 20), this, kInfoButtonId);
    m_leftMove.Create("", WS_CHILD | BS_OWNERDRAW, CRect(0, 0, 1, 1), this, 1);
    m_leftMove.SetTag(1);
    m_pRightMove = std::make_unique<CToolbarMoveButton>();
    m_pRightMove->Create("", WS_CHILD | BS_OWNERDRAW, CRect(0, 0, 1, 1), this, 1);
    const TitleStripStyle& style = GetTitleStripStyle();
    m_left.Load("Left", m_strButtonFile, &style, 0);
    m_right.Load("Right", m_strButtonFile, &style, 1);
    m_info.LoadSkin("Info", m_strButtonFile);
    m_leftMove.LoadPictures("LeftMove", m_strButtonFile);
    m_pRightMove->LoadPictures("RightMove", m_strButtonFile);
    m_info.ShowWindow(SW_SHOW);
    m_leftMove.ShowWindow(SW_SHOW);
    m_pRightMove->ShowWindow(SW_SHOW);
    return 0;
}

int CMainFrmTopTitle::ComputeCells() const
{
    CRect client;
    GetClientRect(&client);
    // With a client width of 1000, a picture 100 wide and a strip start of 35, the room is 1000 -
    // 100 - 35 - 46 = 819, which holds 13 cells of pitch 60.
    const int room = client.right - m_info.GetPictureSize().cx - m_nStripLeft - client.left - 46;
    return TitleStripCells(room, m_left.GetPitch());
}

void CMainFrmTopTitle::Layout()
{
    // A layout asked for before OnCreate has made the move buttons does nothing.
    if (m_hWnd == NULL || m_leftMove.m_hWnd == NULL || m_pRightMove == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    const int leftWidth = m_leftMove.HasPictures() ? m_leftMove.GetPictureWidth() : 0;
    m_leftMove.SetButtonRect(CRect(8, client.top, 10 + leftWidth, client.bottom));
    // Must be set before ComputeCells, which subtracts it from the room. A left picture 20 wide
    // gives a start of 35.
    m_nStripLeft = 10 + leftWidth + 5;
    m_nCells = ComputeCells();
    const int pitch = m_left.GetPitch();
    m_left.SetArea(m_nStripLeft, client.top, m_nStripLeft + m_nCells * pitch, client.bottom, 1);
    // With start 35 and 13 cells of 60 the strip ends at 815 and the right move button begins at
    // 820.
    const int rightX = m_nStripLeft + m_nCells * pitch + 5;
    const int rightWidth = m_pRightMove->HasPictures() ? m_pRightMove->GetPictureWidth() : 0;
    m_pRightMove->SetButtonRect(CRect(rightX, client.top, rightX + rightWidth, client.bottom));
    // Both move buttons get the addresses of the left strip's own fields, so they share one scroll
    // position. m_left is declared before them and therefore outlives them.
    m_leftMove.SetMoveTarget(&m_left.m_nFirstVisible, &m_left.m_nVisibleCount, m_left.GetCount(), this, TRUE);
    m_pRightMove->SetMoveTarget(&m_left.m_nFirstVisible, &m_left.m_nVisibleCount, m_left.GetCount(), this, FALSE);
    if (m_left.GetCount() > 0)
        m_left.GetAt(0)->m_pAssociated = &m_info;
}

void CMainFrmTopTitle::OnSize(UINT nType, int cx, int cy)
{
    CDialogBarBase::OnSize(nType, cx, cy);
    if (!m_bHorizontal)
        return;
    Layout();
    Invalidate(TRUE);
}

void CMainFrmTopTitle::PaintTo(HDC hdc)
{
    CRect client;
    GetClientRect(&client);
    const TitleStripStyle& style = GetTitleStripStyle();
    SetBkMode(hdc, TRANSPARENT);
    if (style.IsTextMode()) {
        FillGradientRect(hdc, &client, style.backBegin, style.backEnd, FALSE);
    } else {
        CDC dc;
        dc.Attach(hdc);
        if (!DrawSkinBitmap(&dc, 0, 0, client.Width(), client.Height(), "toolbar_back.bmp", 3))
            FillRect(hdc, &client, GetSysColorBrush(COLOR_BTNFACE));
        // The handle belongs to the caller, so the wrapper lets go of it before leaving scope.
        dc.Detach();
    }
    // Counted again here, so the painted cells follow the current client size and picture width.
    m_nCells = ComputeCells();
    const int right = m_nStripLeft + m_nCells * m_left.GetPitch();
    if (m_nCells > 0)
        m_left.PaintLeftToRight(hdc, m_nStripLeft, client.top, right, &style, m_left.m_nSelected);
    if (m_pRightMove != nullptr) {
        // The information area takes what is left, from the right move button's edge to the end of
        // the bar.
        const CRect info(m_pRightMove->GetButtonRect().right, client.top, client.right, client.bottom - 1);
        CDC dc;
        dc.Attach(hdc);
        m_info.DrawScroller(&dc, info, TRUE);
        dc.Detach();
    }
}

void CMainFrmTopTitle::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // A bitmap of no size is of no use. The paint DC already exists at this point, so the update
    // region is still validated.
    if (client.IsRectEmpty())
        return;
    HDC mem = CreateCompatibleDC(dc.GetSafeHdc());
    HBITMAP bitmap = CreateCompatibleBitmap(dc.GetSafeHdc(), client.Width(), client.Height());
    HGDIOBJ old = SelectObject(mem, bitmap);
    PaintTo(mem);
    BitBlt(dc.GetSafeHdc(), 0, 0, client.Width(), client.Height(), mem, 0, 0, SRCCOPY);
    // The bitmap has to leave the memory DC before it can be deleted.
    SelectObject(mem, old);
    DeleteObject(bitmap);
    DeleteDC(mem);
}

// PaintTo covers the whole client area from a memory bitmap, so erasing first would only cause
// flicker.
BOOL CMainFrmTopTitle::OnEraseBkgnd(CDC*) { return TRUE; }

void CMainFrmTopTitle::OnNcPaint() {}

void CMainFrmTopTitle::OnMouseMove(UINT nFlags, CPoint point)
{
    m_left.OnMouseHover(point, this);
    m_right.OnMouseHover(point, this);
    // Windows drops the tracking request once it has sent WM_MOUSELEAVE, so each move asks for it
    // again.
    TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, m_hWnd, 0};
    TrackMouseEvent(&track);
    (void)nFlags;
}

LRESULT CMainFrmTopTitle::OnMouseLeave(WPARAM, LPARAM)
{
    m_left.ClearHover();
    m_right.ClearHover();
    Invalidate(TRUE);
    return 0;
}

void CMainFrmTopTitle::OnLButtonDown(UINT nFlags, CPoint point)
{
    TitleButton* button = m_left.HitTest(point);
    if (button == nullptr)
        button = m_right.HitTest(point);
    if (button != nullptr) {
        // The button gets its lower left corner in screen coordinates but the clicked point in
        // client coordinates.
        CPoint corner(button->m_rect.left, button->m_rect.bottom);
        ClientToScreen(&corner);
        const CPoint clicked = point;
        button->OnClick(GetActiveChildFrame(), corner, &clicked);
        Invalidate(TRUE);
        return;
    }
    CDialogBarBase::OnLButtonDown(nFlags, point);
}

// The record's address is used only when a sender of this process sent it.
LRESULT CMainFrmTopTitle::OnClickUrl(WPARAM wParam, LPARAM lParam)
{
    const UINT message = GetRegisteredMessageId(kMsgHtmlClickUrl);
    if (!AcceptRegisteredMessage(m_hWnd, message, wParam, lParam) || lParam == 0)
        return 0;
    const auto* record = reinterpret_cast<const HtmlClickUrl*>(lParam);
    if (record->code == nullptr || atoi(record->code) != kClickUrlCompile)
        return 0;
    CString text = record->text != nullptr ? record->text : "";
    text.Replace('.', ',');
    CZqChildFrame* page = GetActiveChildFrame();
    if (page == nullptr)
        return 0;
    DragStockInfo info;
    info.firstWord = kDragKindText;
    info.SetText(text);  // cut to the field
    // SendMessage returns only after the page has handled the message, so a record on the stack
    // lives long enough.
    page->SendMessage(GetRegisteredMessageId(kMsgCompileDragData), kDragKindText, reinterpret_cast<LPARAM>(&info));
    return 0;
}

// What a click or drop means to the bar is left open: it is taken and nothing happens.
LRESULT CMainFrmTopTitle::OnTitleButton(WPARAM, LPARAM) { return 0; }
