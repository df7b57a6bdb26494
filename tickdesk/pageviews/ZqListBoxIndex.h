// CZqListBoxIndex: the index list a tab strip shows in list-box mode, one row per record (the
// information page's 256-byte title records), drawn in the information colours. A double
// click tells the strip's owner as the strip does for a selected tab.
#pragma once
#include <array>
#include <cstddef>
#include <memory>
#include <vector>
#include "platform/classlib/ListBox.h"
#include "platform/classlib/String.h"

class CDC;

class CZqListBoxIndex : public CListBox {
    DECLARE_DYNCREATE(CZqListBoxIndex)
public:
    static constexpr size_t kRecordSize = 256;
    static constexpr size_t kTextOffset = 11;
    using Record = std::array<char, kRecordSize>;

    CZqListBoxIndex() = default;
    ~CZqListBoxIndex() override;

    // Appends a copy of the record's first 256 bytes (a shorter one padded with zeros) as a
    // new last row.
    int AddItem(const void* record, size_t length);
    // A record given only by its text (at byte 11).
    int AddItem(const void* record, LPCSTR text);
    void ClearItems();
    // The row text: the zero-terminated text at byte 11, cut at the record's end.
    static CString TextOf(const Record& record);
    size_t GetRecordCount() const { return m_items.size(); }

    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

protected:
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    void FillClient(HDC hdc);

    std::vector<std::unique_ptr<Record>> m_items;

    DECLARE_MESSAGE_MAP()
};
