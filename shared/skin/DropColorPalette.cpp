#include "shared/skin/DropColorPalette.h"
#include "platform/classlib/Bitmap.h"
#include "platform/classlib/DC.h"
#include "shared/skin/SystemColorsAndMetrics.h"

namespace {

// The 48 colours column by column (six per column), as BBGGRR.
constexpr COLORREF kColoursByColumn[CFODropColorPaletteControl::kColumns][CFODropColorPaletteControl::kRows] = {
    {0xFFFFFF, 0xE0E0E0, 0xC0C0C0, 0x808080, 0x404040, 0x000000},
    {0xC0C0FF, 0x8080FF, 0x0000FF, 0x0000C0, 0x000080, 0x000040},
    {0xC0E0FF, 0x80E0FF, 0x00C0FF, 0x0080FF, 0x004080, 0x404080},
    {0xC0FFFF, 0x80FFFF, 0x00FFFF, 0x00C0C0, 0x008080, 0x004040},
    {0xC0FFC0, 0x80FF80, 0x00FF00, 0x00C000, 0x008000, 0x004000},
    {0xFFFFC0, 0xFFFF80, 0xFFFF00, 0xC0C000, 0x808000, 0x404000},
    {0xFFC0C0, 0xFF8080, 0xFF0000, 0xC00000, 0x800000, 0x400000},
    {0xFFC0FF, 0xFF80FF, 0xFF00FF, 0xC000C0, 0x800080, 0x400040},
};

constexpr char kWindowCaption[] = "CFODropColorPaletteWnd";
constexpr char kLineStyleCaption[] = "设置线条风格...";
constexpr int kSampleWidth = 21;
constexpr int kSampleGap = 23;

const SystemColorsAndMetrics& Colours() { return GetSystemColorsAndMetrics(); }

void Frame(CDC* pDC, const CRect& rect, COLORREF topLeft, COLORREF bottomRight) { pDC->Draw3dRect(&rect, topLeft, bottomRight); }

// Two pixels of white just inside, one of black one pixel outside.
void SelectionFrame(CDC* pDC, const CRect& rect)
{
    CRect inner = rect;
    Frame(pDC, inner, RGB(255, 255, 255), RGB(255, 255, 255));
    inner.DeflateRect(1, 1);
    Frame(pDC, inner, RGB(255, 255, 255), RGB(255, 255, 255));
    CRect outer = rect;
    outer.InflateRect(1, 1);
    Frame(pDC, outer, RGB(0, 0, 0), RGB(0, 0, 0));
}

}  // namespace

IMPLEMENT_DYNCREATE(CFOColorCellObj, CObject)

void CFOColorCellObj::SetColor(COLORREF color)
{
    if (color != m_color)
        m_brush.reset();
    m_color = color;
}

void CFOColorCellObj::PrepareDraw(CDC* pDC)
{
    m_savedDC = pDC->SaveDC();
    pDC->SetBkMode(TRANSPARENT);
    if (m_brush == nullptr)
        m_brush = std::make_unique<CBrush>(m_color);
    pDC->SelectObject(m_brush.get());
    pDC->SelectStockObject(NULL_PEN);
}

void CFOColorCellObj::OnDraw(CDC* pDC)
{
    pDC->FillSolidRect(&m_rect, Colours().buttonFace);
    CRect square = m_rect;
    square.DeflateRect(m_inset, m_inset);
    // The null pen leaves Rectangle's right and bottom edge undrawn: one pixel more.
    pDC->Rectangle(square.left, square.top, square.right + 1, square.bottom + 1);
    Frame(pDC, square, Colours().buttonShadow, Colours().buttonShadow);
}

void CFOColorCellObj::DrawSelection(CDC* pDC) { SelectionFrame(pDC, m_rect); }

void CFOColorCellObj::ClearDraw(CDC* pDC)
{
    if (m_savedDC != 0)
        pDC->RestoreDC(m_savedDC);
    m_savedDC = 0;
}

IMPLEMENT_DYNCREATE(CFODropColorPaletteControl, CObject)

CFODropColorPaletteControl::CFODropColorPaletteControl()
{
    LOGFONTA font{};
    HGDIOBJ stock = ::GetStockObject(DEFAULT_GUI_FONT);
    if (stock == NULL || ::GetObjectA(stock, sizeof font, &font) == 0)
        ::GetObjectA(::GetStockObject(ANSI_VAR_FONT), sizeof font, &font);
    m_font.CreateFontIndirect(&font);
}

CFODropColorPaletteControl::~CFODropColorPaletteControl() = default;

COLORREF CFODropColorPaletteControl::TableColour(int index)
{
    if (index < 0 || index >= kCells)
        return CLR_INVALID;
    return kColoursByColumn[index % kColumns][index / kColumns];
}

void CFODropColorPaletteControl::Initialize(CWnd* pOwner, COLORREF current, const CRect& client, BOOL bPopup)
{
    m_owner = pOwner != nullptr ? pOwner->GetSafeHwnd() : NULL;
    m_current = current;
    m_client = client;
    m_popup = bPopup != FALSE;
    Layout();
}

void CFODropColorPaletteControl::Layout()
{
    for (int i = 0; i < kCells; ++i) {
        m_cells[i].SetColor(TableColour(i));
        m_cells[i].SetRound(false);
    }
    CRect inner = m_client;
    inner.left += m_margin;
    inner.right -= m_margin;
    inner.bottom -= m_margin;
    if (m_buttonShown) {
        m_separator = CRect(inner.left, inner.bottom - 22, inner.right, inner.bottom - 18);
        m_button = CRect(inner.left, inner.bottom - 18, inner.right, inner.bottom);
        inner.bottom -= 24;
    } else {
        m_separator.SetRectEmpty();
        m_button.SetRectEmpty();
    }
    m_grid = CRect(inner.left, m_client.top + (m_popup ? 14 : 4), inner.right, inner.bottom);
    const int width = m_grid.Width(), height = m_grid.Height();
    for (int k = 0; k < kCells; ++k) {
        const int column = k % m_columns, row = k / m_columns;
        m_cells[k].SetRect(CRect(m_grid.left + column * width / m_columns, m_grid.top + row * height / m_rows,
                                 m_grid.left + (column + 1) * width / m_columns,
                                 m_grid.top + (row + 1) * height / m_rows));
    }
}

int CFODropColorPaletteControl::FindCell(COLORREF colour) const
{
    for (int i = 0; i < kCells; ++i)
        if (m_cells[i].GetColor() == colour)
            return i;
    return -1;
}

CRect CFODropColorPaletteControl::GetSampleRect() const
{
    return CRect(m_button.right - kSampleWidth, m_button.top, m_button.right, m_button.bottom);
}

void CFODropColorPaletteControl::Invalidate(const CRect& rect) const
{
    if (m_owner != NULL)
        ::InvalidateRect(m_owner, &rect, FALSE);
}

void CFODropColorPaletteControl::SetCurrentColor(COLORREF colour)
{
    const int newCell = FindCell(colour), oldCell = FindCell(m_current);
    m_current = colour;
    for (int cell : {newCell, oldCell}) {
        if (cell < 0)
            continue;
        CRect rect = m_cells[cell].GetRect();
        rect.InflateRect(2, 2);
        Invalidate(rect);
    }
    if (newCell < 0)
        Invalidate(m_button);
}

void CFODropColorPaletteControl::Paint(CDC* pDC)
{
    CDC memory;
    memory.CreateCompatibleDC(pDC);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(pDC, m_client.Width(), m_client.Height());
    CBitmap* old = memory.SelectObject(&bitmap);
    DrawInto(&memory);
    pDC->BitBlt(m_client.left, m_client.top, m_client.Width(), m_client.Height(), &memory, m_client.left,
                m_client.top, SRCCOPY);
    memory.SelectObject(old);
}

void CFODropColorPaletteControl::DrawInto(CDC* pDC)
{
    const SystemColorsAndMetrics& colours = Colours();
    CFont* oldFont = pDC->SelectObject(&m_font);
    pDC->FillSolidRect(&m_client, colours.buttonFace);
    if (m_popup) {
        const int y = m_client.top + 10;
        pDC->FillSolidRect(m_client.left + m_margin, y, m_client.Width() - 2 * m_margin, 1, colours.buttonShadow);
        pDC->FillSolidRect(m_client.left + m_margin, y + 1, m_client.Width() - 2 * m_margin, 1, RGB(255, 255, 255));
    }
    if (m_frameStyle == 2) {
        CRect frame = m_client;
        Frame(pDC, frame, RGB(255, 255, 255), RGB(0, 0, 0));
        frame.DeflateRect(1, 1);
        Frame(pDC, frame, colours.buttonFace, colours.buttonShadow);
    }
    for (CFOColorCellObj& cell : m_cells) {
        cell.PrepareDraw(pDC);
        cell.OnDraw(pDC);
        cell.ClearDraw(pDC);
    }
    const int selected = FindCell(m_current);
    if (selected >= 0)
        m_cells[selected].DrawSelection(pDC);
    if (m_buttonShown)
        DrawButtonRow(pDC);
    pDC->SelectObject(oldFont);
}

void CFODropColorPaletteControl::DrawButtonRow(CDC* pDC)
{
    const SystemColorsAndMetrics& colours = Colours();
    pDC->FillSolidRect(m_separator.left, m_separator.top + 1, m_separator.Width(), 1, colours.buttonShadow);
    pDC->FillSolidRect(m_separator.left, m_separator.top + 2, m_separator.Width(), 1, RGB(255, 255, 255));
    CRect captions = m_button;
    if (FindCell(m_current) < 0) {
        CRect sample = GetSampleRect();
        Frame(pDC, sample, colours.buttonShadow, RGB(255, 255, 255));
        CRect fill = sample;
        fill.DeflateRect(4, 4);
        pDC->FillSolidRect(&fill, m_current);
        Frame(pDC, fill, colours.buttonShadow, colours.buttonShadow);
        captions.right = m_button.right - kSampleGap;
    }
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(RGB(0, 0, 0));
    const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    const int middle = m_button.left + m_button.Width() / 2;
    CRect right = captions;
    if (m_lineStyleShown) {
        CRect left(captions.left, captions.top, middle, captions.bottom);
        left.DeflateRect(2, 2);
        pDC->DrawText(kLineStyleCaption, -1, &left, format);
        right.left = middle;
    }
    CRect more = right;
    more.DeflateRect(2, 2);
    pDC->DrawText(m_caption, &more, format);
    if (m_leftPressed && m_lineStyleShown)
        SelectionFrame(pDC, CRect(m_button.left, m_button.top, middle, m_button.bottom));
    else if (m_rightPressed)
        SelectionFrame(pDC, CRect(m_lineStyleShown ? middle : m_button.left, m_button.top, m_button.right,
                                  m_button.bottom));
}

int CFODropColorPaletteControl::CellAt(CPoint point) const
{
    for (int i = 0; i < kCells; ++i)
        if (m_cells[i].HitTest(point))
            return i;
    return -1;
}

bool CFODropColorPaletteControl::InLeftHalf(CPoint point) const
{
    return m_lineStyleShown && point.x < m_button.left + m_button.Width() / 2;
}

void CFODropColorPaletteControl::Post(UINT message, COLORREF colour) const
{
    if (m_owner != NULL)
        ::PostMessageA(m_owner, message, static_cast<WPARAM>(colour), 0);
}

void CFODropColorPaletteControl::HideOwner() const
{
    if (m_popup && m_owner != NULL)
        ::ShowWindow(m_owner, SW_HIDE);
}

void CFODropColorPaletteControl::OnLButtonDown(CPoint point)
{
    if (m_owner != NULL) {
        ::SetCapture(m_owner);
        ::SetFocus(m_owner);
    }
    // A new press forgets the halves pressed before.
    m_leftPressed = m_rightPressed = false;
    OnMouseMove(point);
}

void CFODropColorPaletteControl::OnMouseMove(CPoint point)
{
    const int cell = CellAt(point);
    if (cell >= 0) {
        SetCurrentColor(m_cells[cell].GetColor());
        return;
    }
    m_leftPressed = m_rightPressed = false;
    if (m_buttonShown && m_button.PtInRect(point)) {
        if (InLeftHalf(point))
            m_leftPressed = true;
        else
            m_rightPressed = true;
        CRect row = m_button;
        row.InflateRect(2, 2);
        Invalidate(row);
    }
}

void CFODropColorPaletteControl::OnLButtonUp(CPoint point)
{
    if (m_owner != NULL && ::GetCapture() == m_owner)
        ::ReleaseCapture();
    if (m_leftPressed || m_rightPressed) {
        // The left flag stays until the next press or move: a release over a cell after a
        // press on the left half chooses nothing.
        m_rightPressed = false;
        CRect row = m_button;
        row.InflateRect(2, 2);
        Invalidate(row);
    }
    const int cell = CellAt(point);
    if (cell >= 0) {
        if (!m_leftPressed)
            Post(kPaletteColourChosen, m_cells[cell].GetColor());
        HideOwner();
        return;
    }
    if (m_buttonShown && m_button.PtInRect(point)) {
        Post(InLeftHalf(point) ? kPaletteLineStyle : kPaletteMoreColours, m_current);
        HideOwner();
    }
}

void CFODropColorPaletteControl::OnKeyDown(UINT nChar, bool shift)
{
    const int found = FindCell(m_current);
    int position = found < 0 ? 0 : found;
    switch (nChar) {
    case VK_ESCAPE:
    case VK_CANCEL:
        if (m_popup) {
            Post(kPaletteCancelled, m_current);
            HideOwner();
        }
        return;
    case VK_RETURN:
        if (m_popup) {
            Post(kPaletteColourChosen, m_current);
            HideOwner();
        }
        return;
    case VK_TAB:
        if (shift) {
            HWND parent = m_owner != NULL ? ::GetParent(m_owner) : NULL;
            HWND previous = parent != NULL ? ::GetNextDlgTabItem(parent, m_owner, TRUE) : NULL;
            if (previous != NULL)
                ::SetFocus(previous);
        } else if (m_buttonShown) {
            Post(kPaletteMoreColours, m_current);
            HideOwner();
        }
        return;
    case VK_LEFT:
        if (position > 0)
            --position;
        break;
    case VK_RIGHT:
        position = (position + 1) % kCells;
        break;
    case VK_UP:
        position = position >= m_columns ? position - m_columns : position + kCells - m_columns;
        break;
    case VK_DOWN:
        position = position + m_columns < kCells ? position + m_columns : position + m_columns - kCells;
        break;
    default:
        return;
    }
    SetCurrentColor(m_cells[position].GetColor());
}

CFODropColorPaletteBaseWnd::CFODropColorPaletteBaseWnd() = default;

CFODropColorPaletteBaseWnd::~CFODropColorPaletteBaseWnd()
{
    if (m_hWnd != NULL)
        DestroyWindow();
}

CRect CFODropColorPaletteBaseWnd::PlaceDropDown(DWORD dwStyle, const CRect& anchor, CSize size, const CRect& workArea)
{
    int x, y;
    if ((dwStyle & 1) != 0) {
        x = anchor.left;
        y = anchor.bottom;
        if (y + size.cy >= workArea.bottom)
            y = anchor.top - size.cy;
        if (x + size.cx >= workArea.right)
            x = anchor.right - size.cx;
    } else {
        x = anchor.right;
        y = anchor.bottom;
        if (x + size.cx >= workArea.right)
            x = anchor.left - size.cx;
        if (y + size.cy >= workArea.bottom)
            y = anchor.top - size.cy;
    }
    return CRect(x, y, x + size.cx, y + size.cy);
}

BOOL CFODropColorPaletteBaseWnd::DropDown(DWORD dwStyle, const CRect& anchor, CWnd* pParent, COLORREF colour, int width,
                                          int height)
{
    CRect frame(0, 0, width, height);
    ::AdjustWindowRectEx(&frame, dwStyle | WS_POPUP, FALSE, 0);
    CRect work;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    const CRect placed = PlaceDropDown(dwStyle, anchor, frame.Size(), work);
    return CreatePalette(dwStyle, placed, pParent, 0, colour, TRUE);
}

BOOL CFODropColorPaletteBaseWnd::CreatePalette(DWORD dwStyle, const CRect& rect, CWnd* pParent, UINT nId,
                                               COLORREF colour, BOOL bPopup)
{
    static const CString windowClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(NULL, IDC_ARROW));
    m_owner = pParent != nullptr ? pParent->GetSafeHwnd() : NULL;
    // The control is there before the first paint the visible style brings.
    m_control = std::make_unique<CFODropColorPaletteControl>();
    if (!CreateEx(0, windowClass, kWindowCaption, dwStyle, rect.left, rect.top, rect.Width(), rect.Height(), m_owner,
                  (dwStyle & WS_CHILD) != 0 ? reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nId)) : NULL)) {
        m_control.reset();
        return FALSE;
    }
    CRect client;
    ::GetClientRect(m_hWnd, &client);
    m_control->Initialize(this, colour, client, bPopup);
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    ::UpdateWindow(m_hWnd);
    ::SetFocus(m_hWnd);
    return TRUE;
}

LRESULT CFODropColorPaletteBaseWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    CFODropColorPaletteControl* control = m_control.get();
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC hdc = ::BeginPaint(m_hWnd, &paint);
        if (control != nullptr) {
            CDC dc;
            dc.Attach(hdc);
            control->Paint(&dc);
            dc.Detach();
        }
        ::EndPaint(m_hWnd, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN:
        if (control != nullptr)
            control->OnLButtonDown(point);
        return 0;
    case WM_MOUSEMOVE:
        if (control != nullptr && ::GetCapture() == m_hWnd)
            control->OnMouseMove(point);
        return 0;
    case WM_LBUTTONUP:
        if (control != nullptr)
            control->OnLButtonUp(point);
        return 0;
    case WM_LBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
        ::SetFocus(m_hWnd);
        return 0;
    case WM_RBUTTONDOWN:
    case WM_CHAR:
        return 0;
    case WM_KEYDOWN:
        if (control != nullptr)
            control->OnKeyDown(static_cast<UINT>(wParam), ::GetKeyState(VK_SHIFT) < 0);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS;
    case WM_SYSCOLORCHANGE:
        GetSystemColorsAndMetrics().Refresh();
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        return 0;
    case kPaletteColourChosen:
    case kPaletteCancelled:
    case kPaletteMoreColours:
    case kPaletteLineStyle:
        // Colours only, no addresses: passed on as they came.
        if (m_owner != NULL && ::IsWindow(m_owner))
            ::PostMessageA(m_owner, message, wParam, lParam);
        return 0;
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

void CFODropColorPaletteBaseWnd::PostNcDestroy()
{
    m_control.reset();
    CWnd::PostNcDestroy();
}

void CFODropColorPaletteWnd::ShowLineStyleButton(BOOL bShow, BOOL bRedraw)
{
    if (m_control == nullptr)
        return;
    m_control->ShowLineStyleHalf(bShow != FALSE);
    if (bRedraw && m_hWnd != NULL) {
        CRect row = m_control->GetButtonRect();
        row.InflateRect(2, 2);
        ::InvalidateRect(m_hWnd, &row, FALSE);
    }
}

LRESULT CFODropColorPaletteWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_ACTIVATE && LOWORD(wParam) == WA_INACTIVE && m_control != nullptr && ::IsWindowVisible(m_hWnd)) {
        // Another window took the activation: the current colour is the choice.
        ::PostMessageA(m_hWnd, kPaletteColourChosen, static_cast<WPARAM>(m_control->GetCurrentColor()), 0);
        ::ShowWindow(m_hWnd, SW_HIDE);
    }
    return CFODropColorPaletteBaseWnd::WindowProc(message, wParam, lParam);
}
