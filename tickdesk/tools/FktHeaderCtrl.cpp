#include "tickdesk/tools/FktHeaderCtrl.h"
#include <algorithm>
#include <vector>

IMPLEMENT_DYNAMIC(CFktHeaderCtrl, CHeaderCtrl)

namespace {

constexpr COLORREF kHeaderTextColour = RGB(0, 0, 255);

void Line(HDC hdc, COLORREF colour, int x1, int y1, int x2, int y2)
{
    HPEN pen = ::CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = ::SelectObject(hdc, pen);
    ::MoveToEx(hdc, x1, y1, nullptr);
    ::LineTo(hdc, x2, y2);
    ::SelectObject(hdc, old);
    ::DeleteObject(pen);
}

}  // namespace

CFktHeaderCtrl::CFktHeaderCtrl() { LoadColours(); }

CFktHeaderCtrl::~CFktHeaderCtrl() = default;

void CFktHeaderCtrl::LoadColours()
{
    m_crHighlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    m_crShadow = ::GetSysColor(COLOR_BTNSHADOW);
    m_crFace = ::GetSysColor(COLOR_BTNFACE);
    m_crText = ::GetSysColor(COLOR_BTNTEXT);
}

void CFktHeaderCtrl::DrawItem(LPDRAWITEMSTRUCT) {}

void CFktHeaderCtrl::PaintItem(HDC hdc, int nIndex, RECT rc)
{
    char text[256] = "";
    HDITEMA item = {};
    item.mask = HDI_FORMAT | HDI_TEXT | HDI_IMAGE | HDI_BITMAP | HDI_LPARAM;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    if (!::SendMessageA(m_hWnd, HDM_GETITEMA, nIndex, reinterpret_cast<LPARAM>(&item)))
        return;
    if ((item.fmt & HDF_OWNERDRAW) != 0) {
        DRAWITEMSTRUCT draw = {};
        draw.CtlType = ODT_HEADER;
        draw.CtlID = static_cast<UINT>(::GetDlgCtrlID(m_hWnd));
        draw.itemID = static_cast<UINT>(nIndex);
        draw.itemAction = ODA_DRAWENTIRE;
        draw.hwndItem = m_hWnd;
        draw.hDC = hdc;
        draw.rcItem = rc;
        draw.itemData = static_cast<ULONG_PTR>(item.lParam);
        DrawItem(&draw);
        return;
    }
    const RECT itemRect = rc;
    rc.left += m_nSpacing;
    rc.bottom -= 3;
    HIMAGELIST images = reinterpret_cast<HIMAGELIST>(::SendMessageA(m_hWnd, HDM_GETIMAGELIST, 0, 0));
    if (images != nullptr && item.iImage != 0 && rc.left < rc.right) {
        const int width = std::min<int>(m_imageSize.cx, rc.right - rc.left);
        const int top = rc.top + (rc.bottom - rc.top - m_imageSize.cy) / 2;
        ::ImageList_DrawEx(images, item.iImage, hdc, rc.left, top, width, m_imageSize.cy, CLR_NONE, CLR_NONE, ILD_NORMAL);
        rc.left += m_imageSize.cx + m_nSpacing;
    }
    if ((item.fmt & HDF_BITMAP) != 0 && item.hbm != nullptr) {
        BITMAP bm = {};
        ::GetObjectA(item.hbm, sizeof bm, &bm);
        HDC memory = ::CreateCompatibleDC(hdc);
        HGDIOBJ old = ::SelectObject(memory, item.hbm);
        const int left = std::max<int>(rc.left, rc.right - bm.bmWidth);
        const int top = rc.top + (rc.bottom - rc.top - bm.bmHeight) / 2;
        ::BitBlt(hdc, left, top, rc.right - left, bm.bmHeight, memory, 0, 0, SRCCOPY);
        ::SelectObject(memory, old);
        ::DeleteDC(memory);
        rc.right -= bm.bmWidth + m_nSpacing;
    }
    if ((item.fmt & HDF_STRING) != 0 && text[0] != '\0' && rc.left < rc.right) {
        ::SetTextColor(hdc, kHeaderTextColour);
        ::DrawTextA(hdc, text, -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    }
    if (!m_bFixedWidth) {
        Line(hdc, m_crShadow, itemRect.right - 2, itemRect.top + 2, itemRect.right - 2, itemRect.bottom - 2);
        Line(hdc, m_crHighlight, itemRect.right - 1, itemRect.top + 2, itemRect.right - 1, itemRect.bottom - 2);
    }
}

void CFktHeaderCtrl::PaintItems(HDC hdc, const RECT& clip)
{
    HBRUSH face = ::CreateSolidBrush(m_crFace);
    ::FillRect(hdc, &clip, face);
    ::DeleteObject(face);
    const int count = GetItemCount();
    if (count <= 0)
        return;
    std::vector<int> order(static_cast<size_t>(count));
    if (!::SendMessageA(m_hWnd, HDM_GETORDERARRAY, count, reinterpret_cast<LPARAM>(order.data())))
        for (int i = 0; i < count; ++i)
            order[static_cast<size_t>(i)] = i;
    HGDIOBJ oldFont = nullptr;
    if (HFONT font = reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0)))
        oldFont = ::SelectObject(hdc, font);
    ::SetBkColor(hdc, m_crFace);
    ::SetTextColor(hdc, m_crText);
    int width = 0;
    RECT last = {};
    for (int index : order) {
        RECT rc = {};
        if (!GetItemRect(index, &rc))
            continue;
        width += rc.right - rc.left;
        last = rc;
        PaintItem(hdc, index, rc);
    }
    if (!m_bFixedWidth && width > 0) {
        RECT client = {};
        ::GetClientRect(m_hWnd, &client);
        int right = last.right;
        if (HWND parent = ::GetParent(m_hWnd)) {
            RECT parentClient = {};
            ::GetClientRect(parent, &parentClient);
            right = std::max<int>(right, parentClient.right);
        }
        Line(hdc, m_crShadow, 0, client.bottom - 2, right, client.bottom - 2);
        Line(hdc, m_crHighlight, 0, client.bottom - 1, right, client.bottom - 1);
    }
    if (oldFont != nullptr)
        ::SelectObject(hdc, oldFont);
}

BOOL CFktHeaderCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* pHeader = reinterpret_cast<const NMHDR*>(lParam);
    if (message == WM_NOTIFY && pHeader != nullptr && pHeader->hwndFrom == m_hWnd && m_bFixedWidth &&
        (pHeader->code == HDN_BEGINTRACKA || pHeader->code == HDN_BEGINTRACKW)) {
        if (pResult != nullptr)
            *pResult = 1;  // no divider drag
        return TRUE;
    }
    return CHeaderCtrl::OnChildNotify(message, wParam, lParam, pResult);
}

LRESULT CFktHeaderCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND:
        return 1;  // the paint covers it
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = ::BeginPaint(m_hWnd, &ps);
        RECT clip = {};
        ::GetClipBox(hdc, &clip);
        PaintItems(hdc, clip);
        ::EndPaint(m_hWnd, &ps);
        return 0;
    }
    case WM_PRINTCLIENT: {
        RECT client = {};
        ::GetClientRect(m_hWnd, &client);
        PaintItems(reinterpret_cast<HDC>(wParam), client);
        return 0;
    }
    case WM_SYSCOLORCHANGE:
        LoadColours();
        break;
    case WM_SETCURSOR:
        if (m_bFixedWidth) {
            ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
            return TRUE;
        }
        break;
    case HDM_SETIMAGELIST: {
        const LRESULT result = CHeaderCtrl::WindowProc(message, wParam, lParam);
        int cx = 0, cy = 0;
        if (lParam != 0 && ::ImageList_GetIconSize(reinterpret_cast<HIMAGELIST>(lParam), &cx, &cy))
            m_imageSize = CSize(cx, cy);
        return result;
    }
    case HDM_LAYOUT: {
        const LRESULT result = CHeaderCtrl::WindowProc(message, wParam, lParam);
        auto* pLayout = reinterpret_cast<HDLAYOUT*>(lParam);
        if (m_bStaticBorder && pLayout != nullptr && pLayout->pwpos != nullptr) {
            const int border = ::GetSystemMetrics(SM_CXBORDER);
            pLayout->pwpos->x -= border;
            pLayout->pwpos->cx += 2 * border;
        }
        return result;
    }
    default:
        break;
    }
    return CHeaderCtrl::WindowProc(message, wParam, lParam);
}
