#include "platform/classlib/FontDialog.h"
#include "platform/classlib/WinThread.h"
#include <cstring>

CFontDialog::CFontDialog(const LOGFONTA* lplfInitial, DWORD dwFlags, CWnd* pParentWnd)
{
    std::memset(&m_cf, 0, sizeof m_cf);
    std::memset(&m_lf, 0, sizeof m_lf);
    m_cf.lStructSize = sizeof m_cf;
    m_cf.hwndOwner = pParentWnd != nullptr ? pParentWnd->GetSafeHwnd() : NULL;
    m_cf.lpLogFont = &m_lf;
    m_cf.Flags = dwFlags;
    if (lplfInitial != nullptr) {
        m_lf = *lplfInitial;
        m_lf.lfFaceName[LF_FACESIZE - 1] = '\0';
        m_cf.Flags |= CF_INITTOLOGFONTSTRUCT;
    }
}

INT_PTR CFontDialog::DoModal()
{
    if (m_cf.hwndOwner == NULL)
        if (CWnd* main = AfxGetMainWnd())
            m_cf.hwndOwner = main->GetSafeHwnd();
    return ::ChooseFontA(&m_cf) ? IDOK : IDCANCEL;
}
