// CPrintInfo: the state of one printing or print preview of a view: the pages, the page
// being drawn, the rectangle to draw in and the system print dialog's record.
#pragma once
#include <windows.h>
#include <commdlg.h>
#include "platform/classlib/Rect.h"
#include "platform/classlib/String.h"

class CWnd;

class CPrintInfo {
public:
    CPrintInfo();
    ~CPrintInfo();
    CPrintInfo(const CPrintInfo&) = delete;
    CPrintInfo& operator=(const CPrintInfo&) = delete;

    void SetMinPage(UINT nMinPage) { m_pd.nMinPage = static_cast<WORD>(nMinPage); }
    void SetMaxPage(UINT nMaxPage) { m_pd.nMaxPage = static_cast<WORD>(nMaxPage); }
    UINT GetMinPage() const { return m_pd.nMinPage; }
    UINT GetMaxPage() const { return m_pd.nMaxPage; }
    UINT GetFromPage() const { return m_pd.nFromPage; }
    UINT GetToPage() const { return m_pd.nToPage; }

    // The system print dialog; TRUE with a printer DC in m_pd.hDC when the user chose to print.
    BOOL DoPrintDialog(CWnd* pParent);
    // The printer DC of the dialog (owned by this object), or null.
    HDC GetPrinterDC() const { return m_pd.hDC; }

    PRINTDLGA m_pd;
    BOOL m_bPreview;
    BOOL m_bContinuePrinting;
    UINT m_nCurPage;
    UINT m_nNumPreviewPages;  // 1 or 2
    CRect m_rectDraw;         // the page's drawing rectangle, device units
    LPVOID m_lpUserData;
    CString m_strPageDesc;
};
