#include "shared/skin/VelDrawTabCtrl.h"
#include "platform/classlib/Bitmap.h"
#include "platform/classlib/Brush.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/Font.h"
#include "platform/classlib/PaintDC.h"
#include "platform/classlib/Pen.h"

IMPLEMENT_DYNCREATE(CVelDrawTabCtrl, CVelTabCtrl)

int CVelDrawTabCtrl::OnCreate(LPCREATESTRUCT)
{
    if (Default() == -1)
        return -1;
    ModifyStyle(0, TCS_OWNERDRAWFIXED);
    return 0;
}

void CVelDrawTabCtrl::OnSelChange(NMHDR*, LRESULT* pResult) { *pResult = 0; }

void CVelDrawTabCtrl::OnSize(UINT, int, int)
{
    Default();
    if ((GetStyle() & TCS_OWNERDRAWFIXED) == 0 || GetItemCount() <= 0)
        return;
    for (HWND hChild = ::GetTopWindow(m_hWnd); hChild != NULL; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        char name[65] = {};
        ::GetClassNameA(hChild, name, 64);
        if (_stricmp(name, "msctls_updown32") != 0)
            continue;
        CRect rc;
        ::GetWindowRect(hChild, &rc);
        ScreenToClient(&rc);
        rc.DeflateRect(8, 2);
        SIZE offset = {0, 0};
        GetArrowOffset(&offset);
        rc.OffsetRect(8 + offset.cx, 0);
        ::MoveWindow(hChild, rc.left, rc.top, rc.Width(), rc.Height(), TRUE);
        break;
    }
}

void CVelDrawTabCtrl::OnPaint()
{
    if ((GetStyle() & TCS_OWNERDRAWFIXED) == 0) {
        CVelTabCtrl::OnPaint();
        return;
    }
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    CDC mem;
    CBitmap bitmap;
    if (!mem.CreateCompatibleDC(&dc) || !bitmap.CreateCompatibleBitmap(&dc, rc.Width(), rc.Height()))
        return;
    CBitmap* old = mem.SelectObject(&bitmap);
    PaintTabs(&mem);
    dc.BitBlt(0, 0, rc.Width(), rc.Height(), &mem, 0, 0, SRCCOPY);
    mem.SelectObject(old);
}

void CVelDrawTabCtrl::PaintTabs(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    pDC->SetBkMode(TRANSPARENT);
    CBrush back(*GetTabBackColor());
    CBrush* oldBrush = pDC->SelectObject(&back);
    pDC->Rectangle(&rc);
    CPen pen;
    CreateTabPen(&pen);
    CPen* oldPen = pen.m_hObject ? pDC->SelectObject(&pen) : nullptr;
    pDC->MoveTo(rc.left, rc.top);
    pDC->LineTo(rc.right, rc.top);
    CFont* pFont = GetTabFont();
    HGDIOBJ oldFont = ::SelectObject(*pDC, pFont != nullptr ? static_cast<HGDIOBJ>(pFont->m_hObject)
                                                           : static_cast<HGDIOBJ>(GetFontHandle()));

    auto drawTab = [&](int i, TCITEMA& item, char* text) {
        item.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_STATE;
        item.pszText = text;
        item.cchTextMax = 128;
        item.dwStateMask = TCIS_BUTTONPRESSED | TCIS_HIGHLIGHTED;
        text[0] = '\0';
        CTabCtrl::GetItem(i, &item);
        RECT itemRect = {};
        GetItemRect(i, &itemRect);
        DrawItem(pDC, &item, &itemRect);
        return itemRect;
    };
    const int count = GetItemCount();
    int pressed = -1;
    for (int i = 0; i < count; ++i) {
        TCITEMA item = {};
        char text[129];
        item.mask = TCIF_STATE;
        item.dwStateMask = TCIS_BUTTONPRESSED;
        CTabCtrl::GetItem(i, &item);
        if (item.dwState & TCIS_BUTTONPRESSED) {
            if (pressed < 0)
                pressed = i;
            continue;
        }
        const RECT itemRect = drawTab(i, item, text);
        if (i == 0) {
            pDC->MoveTo(rc.left, rc.top);
            pDC->LineTo(rc.left, (itemRect.bottom - itemRect.top) * 7 / 12 - 1);
        }
    }
    if (pressed >= 0) {
        TCITEMA item = {};
        char text[129];
        drawTab(pressed, item, text);
    }
    ::SelectObject(*pDC, oldFont);
    if (oldPen != nullptr)
        pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);
}

void CVelDrawTabCtrl::DrawItem(CDC* pDC, TCITEMA* pItem, RECT* pItemRect)
{
    int l = pItemRect->left;
    const int t = pItemRect->top;
    const int r = pItemRect->right;
    const int b = pItemRect->bottom;
    const POINT outline[4] = {{l - 7, t + 1}, {l + 5, b - 1}, {r - 5, b - 1}, {r + 7, t + 1}};
    const bool selected = (pItem->dwState & TCIS_BUTTONPRESSED) != 0;
    CBrush fill(*(selected ? GetSelTabFillColor() : GetTabFillColor()));
    CBrush* oldBrush = pDC->SelectObject(&fill);
    const int oldFill = ::SetPolyFillMode(*pDC, ALTERNATE);
    pDC->Polygon(outline, 4);
    ::SetPolyFillMode(*pDC, oldFill);
    pDC->SelectObject(oldBrush);
    if (selected) {
        CPen line;
        CreateTabPen(&line);
        LOGPEN lp = {};
        if (line.m_hObject != nullptr)
            line.GetObject(sizeof(lp), &lp);
        CPen joint(lp.lopnStyle, lp.lopnWidth.x, *GetSelTabFillColor());
        CPen* oldPen = pDC->SelectObject(&joint);
        pDC->MoveTo(l - 7, t);
        pDC->LineTo(r + 7, t);
        pDC->SelectObject(oldPen);
        pDC->SetTextColor(*GetSelTabTextColor());
    } else {
        pDC->MoveTo(l - 7, t);
        pDC->LineTo(r + 7, t);
        pDC->SetTextColor(*GetTabTextColor());
    }
    const int h = pDC->GetTextExtent("A", 1).cy;
    const int textTop = t + (b - h - t) / 2;
    HIMAGELIST images = GetTabImageList();
    if (images != NULL && pItem->iImage >= 0 && pItem->iImage < ImageList_GetImageCount(images)) {
        ImageList_Draw(images, pItem->iImage, *pDC, l + 6, textTop, ILD_TRANSPARENT);
        l += 16;
    }
    const char* text = pItem->pszText ? pItem->pszText : "";
    const int len = static_cast<int>(strlen(text));
    const int width = pDC->GetTextExtent(text, len).cx;
    CRect textRect(l + (r - l - width) / 2 + 2, textTop, r, b);
    pDC->DrawText(text, len, &textRect, DT_VCENTER);
}

const COLORREF* CVelDrawTabCtrl::GetTabTextColor() { return &(m_fallback[0] = ::GetSysColor(COLOR_BTNTEXT)); }
const COLORREF* CVelDrawTabCtrl::GetTabFillColor() { return &(m_fallback[1] = ::GetSysColor(COLOR_BTNFACE)); }
const COLORREF* CVelDrawTabCtrl::GetTabBackColor() { return &(m_fallback[2] = ::GetSysColor(COLOR_BTNFACE)); }
const COLORREF* CVelDrawTabCtrl::GetSelTabTextColor() { return &(m_fallback[3] = ::GetSysColor(COLOR_BTNTEXT)); }
const COLORREF* CVelDrawTabCtrl::GetSelTabFillColor() { return &(m_fallback[4] = ::GetSysColor(COLOR_WINDOW)); }
const COLORREF* CVelDrawTabCtrl::GetTabHotColor() { return &(m_fallback[5] = ::GetSysColor(COLOR_HOTLIGHT)); }
void CVelDrawTabCtrl::CreateTabPen(CPen* pPen) { pPen->CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW)); }
CFont* CVelDrawTabCtrl::GetTabFont() { return nullptr; }
HIMAGELIST CVelDrawTabCtrl::GetTabImageList() { return NULL; }
