#include "platform/classlib/DragListBox.h"
#include <commctrl.h>
#include <string>

IMPLEMENT_DYNAMIC(CDragListBox, CListBox)

UINT CDragListBox::DragListMessage()
{
    static const UINT id = ::RegisterWindowMessageA(DRAGLISTMSGSTRING);
    return id;
}

BOOL CDragListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    dwStyle &= ~static_cast<DWORD>(LBS_MULTIPLESEL | LBS_EXTENDEDSEL);
    if (!CListBox::Create(dwStyle, rect, pParentWnd, nID))
        return FALSE;
    return MakeDragList();
}

BOOL CDragListBox::MakeDragList()
{
    return m_hWnd != NULL && ::MakeDragList(m_hWnd);
}

int CDragListBox::ItemFromPt(CPoint pt, BOOL bAutoScroll) const
{
    return ::LBItemFromPt(m_hWnd, pt, bAutoScroll);
}

BOOL CDragListBox::BeginDrag(CPoint pt)
{
    m_nLast = -1;
    DrawInsert(ItemFromPt(pt));
    return TRUE;
}

void CDragListBox::CancelDrag(CPoint)
{
    DrawInsert(-1);
}

UINT CDragListBox::Dragging(CPoint pt)
{
    const int nIndex = ItemFromPt(pt);
    DrawInsert(nIndex);
    return nIndex == -1 ? DL_STOPCURSOR : DL_MOVECURSOR;
}

void CDragListBox::Dropped(int nSrcIndex, CPoint pt)
{
    DrawInsert(-1);
    const int nDest = ItemFromPt(pt);
    if (nSrcIndex == -1 || nDest == -1 || nDest == nSrcIndex || nDest == nSrcIndex + 1)
        return;
    const int length = static_cast<int>(::SendMessageA(m_hWnd, LB_GETTEXTLEN, nSrcIndex, 0));
    CString text;
    if (length > 0) {
        std::string buffer(static_cast<size_t>(length) + 1, '\0');
        ::SendMessageA(m_hWnd, LB_GETTEXT, nSrcIndex, reinterpret_cast<LPARAM>(buffer.data()));
        text = buffer.c_str();
    }
    const DWORD_PTR data = GetItemData(nSrcIndex);
    DeleteString(static_cast<UINT>(nSrcIndex));
    const int nAt = nSrcIndex < nDest ? nDest - 1 : nDest;
    const int nNew = InsertString(nAt, text);
    SetItemData(nNew, data);
    SetCurSel(nNew);
}

void CDragListBox::DrawInsert(int nItem)
{
    if (m_nLast == nItem)
        return;
    m_nLast = nItem;
    CWnd* pParent = GetParent();
    ::DrawInsert(pParent != nullptr ? pParent->m_hWnd : m_hWnd, m_hWnd, nItem);
}

BOOL CDragListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message != DragListMessage() || lParam == 0)
        return CListBox::OnChildNotify(message, wParam, lParam, pResult);
    const auto* info = reinterpret_cast<const DRAGLISTINFO*>(lParam);
    if (info->hWnd != m_hWnd)
        return CListBox::OnChildNotify(message, wParam, lParam, pResult);
    const CPoint pt(info->ptCursor);
    LRESULT result = 0;
    switch (info->uNotification) {
    case DL_BEGINDRAG:
        result = BeginDrag(pt);
        break;
    case DL_DRAGGING:
        result = Dragging(pt);
        break;
    case DL_CANCELDRAG:
        CancelDrag(pt);
        break;
    case DL_DROPPED:
        Dropped(GetCurSel(), pt);
        break;
    default:
        break;
    }
    if (pResult != nullptr)
        *pResult = result;
    return TRUE;
}
