#include "tickdesk/shell/DlgToolBarBase.h"

IMPLEMENT_DYNAMIC(CDlgToolBarBase, CDialogBarBase)

BEGIN_MESSAGE_MAP(CDlgToolBarBase, CDialogBarBase)
    ON_WM_SIZE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {
constexpr DWORD kStyleMask = 0x40FFFF;
constexpr DWORD kSizableBit = 0x0008;
}  // namespace

CDlgToolBarBase::CDlgToolBarBase()
    : m_nWidth(1), m_nHeight(1), m_nSavedWidth(1), m_nSavedHeight(1), m_dockSide(kBarSideNone), m_bSizable(FALSE)
{
}

BOOL CDlgToolBarBase::Create(CWnd* pParentWnd, UINT nIDTemplate, DWORD dwBarStyle, UINT nID)
{
    if (!CDialogBarBase::Create(pParentWnd, nIDTemplate, dwBarStyle & kStyleMask, nID))
        return FALSE;
    m_dockSide = BarSideFromStyle(dwBarStyle);
    m_bSizable = (dwBarStyle & kSizableBit) != 0;
    return TRUE;
}

int CDlgToolBarBase::GetExtent() const { return IsHorizontalSide(m_dockSide) ? m_nHeight : m_nWidth; }

BOOL CDlgToolBarBase::IsBarOpen() const
{
    return m_dockSide != kBarSideNone && m_hWnd != NULL && IsWindowVisible() && GetExtent() > 1;
}

CSize CDlgToolBarBase::CalcFixedLayout(BOOL) { return CSize(m_nWidth, m_nHeight); }

void CDlgToolBarBase::OnSize(UINT nType, int cx, int cy)
{
    CDialogBarBase::OnSize(nType, cx, cy);
    if (cx != 0 || cy != 0)
        LayoutContent();
}

void CDlgToolBarBase::OnDestroy()
{
    DestroyContent();
    CDialogBarBase::OnDestroy();
}
