/*
 * Runs the system colour dialog on a CHOOSECOLORA filled by the constructor. The custom colours
 * are copied from a program-wide table at construction and written back after the dialog closes.
 */
#include "platform/classlib/ColorDialog.h"
#include "platform/classlib/WinThread.h"
#include <cstring>

namespace {
// The custom colours live as long as the program, as the user expects between openings.
COLORREF g_custom[16] = {};
}  // namespace

CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd)
{
    std::memset(&m_cc, 0, sizeof m_cc);
    std::memcpy(m_custom, g_custom, sizeof m_custom);
    m_cc.lStructSize = sizeof m_cc;
    m_cc.hwndOwner = pParentWnd != nullptr ? pParentWnd->GetSafeHwnd() : NULL;
    m_cc.rgbResult = clrInit;
    m_cc.lpCustColors = m_custom;
    // Without CC_RGBINIT the dialog would ignore the initial colour in rgbResult.
    m_cc.Flags = dwFlags | CC_RGBINIT;
}

INT_PTR CColorDialog::DoModal()
{
    if (m_cc.hwndOwner == NULL)
        if (CWnd* main = AfxGetMainWnd())
            m_cc.hwndOwner = main->GetSafeHwnd();
    const BOOL ok = ::ChooseColorA(&m_cc);
    // Runs on cancel as well, so edited custom colours are kept either way.
    std::memcpy(g_custom, m_custom, sizeof g_custom);
    return ok ? IDOK : IDCANCEL;
}
