// CVelListCtrlBase: the report-style list of the block, report, alarm, download and settings
// dialogs. A one-byte list kind, set by the owning dialog, chooses the image list, the extended
// styles, whether items tick with the mouse and keys, where keys go, and what the parent hears
// when an item is picked (WM_USER + 10) or ticked or dragged ("Compile Drag Data"). Messages
// whose lParam is an address of this process go through the register of messages in flight,
// so receivers check them with AfxCameFromThisProcess (or ReadTickedItem) before reading.
#pragma once
#include <cstdint>
#include "platform/classlib/ImageList.h"
#include "platform/classlib/ListCtrl.h"
#include "platform/classlib/PtrArray.h"
#include "platform/classlib/String.h"

class CDC;

// A record of CollectCheckedItems and of the list's own store.
struct VelListRecord {
    CString text;
    int32_t value = 0;
};

class CVelListCtrlBase : public CListCtrl {
    DECLARE_DYNCREATE(CVelListCtrlBase)
public:
    static constexpr UINT kPickMessage = WM_USER + 10;  // 1034
    static constexpr UINT kItemBitmap = 28601;
    static constexpr UINT kTickBitmap = 28604;  // image 0 not ticked, image 1 ticked
    static constexpr UINT kDragInsideCursor = 28547;
    static constexpr UINT kDragOutsideCursor = 28548;

    CVelListCtrlBase() = default;
    ~CVelListCtrlBase() override;

    // Before the window exists only the kind is kept.
    void SetListType(BYTE nKind);
    BYTE GetListType() const { return m_nListType; }
    // The bitmap of kinds 21 and 22 (0: the item bitmap).
    void SetImageBitmap(UINT nBitmapID) { m_nImageBitmap = nBitmapID; }
    void EnableDrag(BOOL bEnable) { m_bDragEnabled = bEnable; }
    // Appends a new record (text, data) for every ticked item; the caller deletes them
    // (FreeRecords). Returns out's size.
    int CollectCheckedItems(CPtrArray& out);
    static void FreeRecords(CPtrArray& records);
    // The item record of a tick or double click that hWndReceiver got with "Compile Drag Data",
    // copied when a sender of this process sent it; FALSE for anything else.
    static BOOL ReadTickedItem(HWND hWndReceiver, WPARAM wParam, LPARAM lParam, LVITEMA* pItem);
    static UINT DragDataMessage();

    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual int TrackDrag(CPoint start);

    // The longest start of the text (whole characters) that fits nWidth, cut by four more bytes
    // and ended with "..."; the text itself when it fits.
    static CString FitText(CDC* pDC, const CString& text, int nWidth);

    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()

    void OnItemChanged(const NMLISTVIEW* pInfo);
    // Flips the item's tick and tells the parent; bSet: -1 flip, 0 clear, 1 tick.
    void SetTick(int nItem, int bSet);
    void NotifyTick(int nItem);
    void FreeOwnRecords();
    void BuildImages(UINT nBitmapID, COLORREF crMask);
    HWND ParentHandle() const;
    HWND GrandparentHandle() const;

    CPtrArray m_records;       // VelListRecord*, owned
    BYTE m_nListType = 0;
    CImageList m_imageList;
    BOOL m_bDragEnabled = TRUE;
    UINT m_nImageBitmap = 0;
};
