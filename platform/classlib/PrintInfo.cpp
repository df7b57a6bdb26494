/*
 * Prepares, runs and releases the system print dialog's record. The constructor opens the widest
 * page range, DoPrintDialog shows the dialog on it, and the destructor frees the DC and both
 * memory blocks.
 */
#include "platform/classlib/PrintInfo.h"
#include "platform/classlib/Wnd.h"

CPrintInfo::CPrintInfo()
    : m_pd{}, m_bPreview(FALSE), m_bContinuePrinting(TRUE), m_nCurPage(1), m_nNumPreviewPages(1),
      m_lpUserData(nullptr)
{
    m_pd.lStructSize = sizeof(m_pd);
    m_pd.nMinPage = 1;
    m_pd.nMaxPage = 0xFFFF;
    m_pd.nFromPage = 1;
    m_pd.nToPage = 0xFFFF;
}

CPrintInfo::~CPrintInfo()
{
    if (m_pd.hDC != nullptr)
        ::DeleteDC(m_pd.hDC);
    if (m_pd.hDevMode != nullptr)
        ::GlobalFree(m_pd.hDevMode);
    if (m_pd.hDevNames != nullptr)
        ::GlobalFree(m_pd.hDevNames);
}

BOOL CPrintInfo::DoPrintDialog(CWnd* pParent)
{
    // The DC of an earlier run goes first, as the dialog overwrites the handle.
    if (m_pd.hDC != nullptr) {
        ::DeleteDC(m_pd.hDC);
        m_pd.hDC = nullptr;
    }
    m_pd.hwndOwner = pParent != nullptr ? pParent->GetSafeHwnd() : nullptr;
    m_pd.Flags |= PD_RETURNDC | PD_USEDEVMODECOPIESANDCOLLATE | PD_NOSELECTION;
    // The proposed range is brought inside the permitted one: with a maximum of 5, the initial end
    // of 65535 becomes 5.
    if (m_pd.nFromPage < m_pd.nMinPage)
        m_pd.nFromPage = m_pd.nMinPage;
    if (m_pd.nToPage > m_pd.nMaxPage)
        m_pd.nToPage = m_pd.nMaxPage;
    return ::PrintDlgA(&m_pd) && m_pd.hDC != nullptr;
}
