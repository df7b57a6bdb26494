// COwnerDrawDragListBox: a drag list (its insert marker is the base's) whose rows are owner
// records drawn by their text. The owner dialog keeps the records; it learns of a row left
// (kind 2) and of double clicks (kinds 1 and 3) through DragListOwner.
#pragma once
#include <cstdint>
#include "platform/classlib/DragListBox.h"
#include "platform/classlib/String.h"

class COwnerDrawDragListBox;

// The start of every record an owner hands the list as row data: one 4-byte value, then the
// row text.
struct DragListRecord {
    int32_t value = 0;
    CString text;
};

// What the owner dialog does for its list.
class DragListOwner {
public:
    virtual ~DragListOwner() = default;
    // Kind 2: the row the user leaves for another.
    virtual void CommitDragListRow(COwnerDrawDragListBox* pList, int nRow) = 0;
    // Kinds 1 and 3: a double click in the list.
    virtual void OnDragListDblClk(COwnerDrawDragListBox* pList, const char* text) = 0;
};

class COwnerDrawDragListBox : public CDragListBox {
public:
    enum Kind : uint8_t { kPlain = 1, kCommitOnLeave = 2, kIconRows = 3 };
    static constexpr int kRowIcon = 12;
    static constexpr COLORREF kSelectionFrame = RGB(0, 125, 250);

    COwnerDrawDragListBox() = default;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

    uint8_t m_nKind = kPlain;

protected:
    DragListOwner* Owner() const;
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);

    DECLARE_MESSAGE_MAP()
};

// The height of one row in the font: its height and external leading.
int RowHeightOfFont(HWND hWnd, HFONT hFont);
// The selection frame of an owner-drawn row: blue when selected, the erasing colour when a
// row loses its selection.
void DrawRowSelection(const DRAWITEMSTRUCT* pDIS, COLORREF erase);
