// CViewSpecial: the page view kept for the outside news library (VelNewsDll.dll): no content
// of its own; it relays the input that reaches it through "VEL Comm Data", passes information
// requests to the main frame's active frame and tells the library to close as the page goes.
// Page files and templates create it by name (page type 26040).
#pragma once
#include "tickdesk/pageviews/ViewCutPage.h"

constexpr char kNewsLibraryName[] = "VelNewsDll.dll";

class CViewSpecial : public CViewCutPage {
    DECLARE_DYNCREATE(CViewSpecial)
public:
    CViewSpecial();
    ~CViewSpecial() override;

    CString GetPageTitle() const override { return CString(); }
    // The relayed input (1) or not (0).
    LRESULT OnCommData(WPARAM wParam, LPARAM lParam) override;
    // Loads the library from the program folder, hands it the close request (16-bit 2),
    // releases the record and frees the library; 1 when the library was called.
    static int CloseNewsLibrary();

protected:
    afx_msg void OnDestroy() override;
    afx_msg void OnNcDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy) override;
    DECLARE_MESSAGE_MAP()
};
