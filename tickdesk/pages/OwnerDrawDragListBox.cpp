#include "tickdesk/pages/OwnerDrawDragListBox.h"
#include "chartlib/settings/DrawingHelpers.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/DC.h"

BEGIN_MESSAGE_MAP(COwnerDrawDragListBox, CDragListBox)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

int RowHeightOfFont(HWND hWnd, HFONT hFont)
{
    HDC hdc = ::GetDC(hWnd);
    HGDIOBJ old = hFont != NULL ? ::SelectObject(hdc, hFont) : NULL;
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(hdc, &tm);
    if (old != NULL)
        ::SelectObject(hdc, old);
    ::ReleaseDC(hWnd, hdc);
    return tm.tmHeight + tm.tmExternalLeading;
}

void DrawRowSelection(const DRAWITEMSTRUCT* pDIS, COLORREF erase)
{
    const bool selected = (pDIS->itemState & ODS_SELECTED) != 0;
    COLORREF colour;
    if (selected && (pDIS->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) != 0)
        colour = COwnerDrawDragListBox::kSelectionFrame;
    else if (!selected && (pDIS->itemAction & ODA_SELECT) != 0)
        colour = erase;
    else
        return;
    HBRUSH brush = ::CreateSolidBrush(colour);
    ::FrameRect(pDIS->hDC, &pDIS->rcItem, brush);
    ::DeleteObject(brush);
}

DragListOwner* COwnerDrawDragListBox::Owner() const
{
    return dynamic_cast<DragListOwner*>(GetParent());
}

void COwnerDrawDragListBox::MeasureItem(LPMEASUREITEMSTRUCT lpMIS)
{
    lpMIS->itemHeight = static_cast<UINT>(
        RowHeightOfFont(m_hWnd, reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0))));
}

void COwnerDrawDragListBox::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    if (lpDIS->itemData == 0 || lpDIS->itemData == static_cast<ULONG_PTR>(-1) || lpDIS->itemID == static_cast<UINT>(-1))
        return;
    const auto* record = reinterpret_cast<const DragListRecord*>(lpDIS->itemData);
    HDC hdc = lpDIS->hDC;
    const int oldMode = ::SetBkMode(hdc, TRANSPARENT);
    CRect text(lpDIS->rcItem);
    if (m_nKind == kIconRows) {
        text.left += 18;
        if (CImageList* icons = GetPublicData()->GetChartIconList()) {
            CDC dc;
            dc.Attach(hdc);
            DrawImageListIcon(icons, &dc, kRowIcon, lpDIS->rcItem.left, lpDIS->rcItem.top, ILD_NORMAL, nullptr);
            dc.Detach();
        }
    }
    if (!record->text.IsEmpty()) {
        HGDIOBJ oldFont = ::SelectObject(hdc, reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0)));
        const COLORREF oldColour = ::SetTextColor(hdc, RGB(0, 0, 0));
        text.left += 2;
        ::DrawTextA(hdc, record->text, -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        ::SetTextColor(hdc, oldColour);
        if (oldFont != NULL)
            ::SelectObject(hdc, oldFont);
    }
    DrawRowSelection(lpDIS, RGB(255, 255, 255));
    ::SetBkMode(hdc, oldMode);
}

void COwnerDrawDragListBox::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (m_nKind == kCommitOnLeave) {
        BOOL outside = FALSE;
        const int row = static_cast<int>(ItemFromPoint(point, outside));
        const int current = GetCurSel();
        if (current >= 0 && row != current)
            if (DragListOwner* owner = Owner())
                owner->CommitDragListRow(this, current);
    }
    Default();
}

void COwnerDrawDragListBox::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    Default();
    if (m_nKind == kPlain || m_nKind == kIconRows)
        if (DragListOwner* owner = Owner())
            owner->OnDragListDblClk(this, "");
}
