// CDragListBox: a list box whose rows the user reorders by dragging (the common controls'
// drag list). The drag list notifications its parent receives come back to the list's
// BeginDrag, Dragging, CancelDrag and Dropped; the list draws the insert marker.
#pragma once
#include "platform/classlib/ListBox.h"

class CDragListBox : public CListBox {
    DECLARE_DYNAMIC(CDragListBox)
public:
    CDragListBox() = default;

    // Creates the list and makes it a drag list (no multiple selection).
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Makes an existing list (a subclassed dialog item) a drag list.
    BOOL MakeDragList();

    // The row under a screen point; with bAutoScroll the list scrolls when the point lies
    // just above or below it. -1 for no row.
    int ItemFromPt(CPoint pt, BOOL bAutoScroll = TRUE) const;

    // TRUE lets the drag start (the default, for any row).
    virtual BOOL BeginDrag(CPoint pt);
    virtual void CancelDrag(CPoint pt);
    // The cursor to show: DL_MOVECURSOR over a row, else DL_STOPCURSOR; the insert marker
    // follows the row.
    virtual UINT Dragging(CPoint pt);
    // Moves the source row before the row at the point.
    virtual void Dropped(int nSrcIndex, CPoint pt);
    // The insert marker before row nItem; -1 removes it.
    virtual void DrawInsert(int nItem);

    int GetInsertPosition() const { return m_nLast; }

    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    // The registered drag list notification.
    static UINT DragListMessage();

protected:
    int m_nLast = -1;  // the row the marker stands before
};
