// CReportListCtrl: the report list of the library's formula and stock rows: a fixed row image
// list, full-row selection, and a double-click that hands the row's item data to the parent.
#pragma once
#include "platform/classlib/ImageList.h"
#include "platform/classlib/ListCtrl.h"

class CReportListCtrl : public CListCtrl {
public:
    enum { kRowImagesBitmap = 133, kExtendedStyle = LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP };

    CReportListCtrl() = default;

    // Makes the row images once (a subclassed dialog control calls this itself).
    void InitImageList();
    const CImageList& GetRowImages() const { return m_images; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    CImageList m_images;
};
