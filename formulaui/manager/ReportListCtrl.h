// CReportListCtrl: the report list of the library's formula and stock rows: a fixed row image
// list, full-row selection, and a double-click that hands the row's item data to the parent.
#pragma once
#include "platform/classlib/ImageList.h"
#include "platform/classlib/ListCtrl.h"

class CAnalysisHeaderCtrl;

class CReportListCtrl : public CListCtrl {
public:
    enum { kRowImagesBitmap = 133, kExtendedStyle = LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP };

    CReportListCtrl() = default;
    ~CReportListCtrl() override;
    CReportListCtrl(const CReportListCtrl&) = delete;
    CReportListCtrl& operator=(const CReportListCtrl&) = delete;

    // Makes the row images once (a subclassed dialog control calls this itself).
    void InitImageList();
    const CImageList& GetRowImages() const { return m_images; }
    // Puts an analysis header of the mode over the list's own header (child id 0); false when
    // the list has none or one is attached already.
    bool AttachHeader(int mode);
    CAnalysisHeaderCtrl* GetAnalysisHeader() const { return m_pHeader; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void DetachHeader();

    CImageList m_images;
    CAnalysisHeaderCtrl* m_pHeader = nullptr;  // owned
};
