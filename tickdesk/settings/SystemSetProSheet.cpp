#include "tickdesk/settings/SystemSetProSheet.h"
#include <commctrl.h>
#include "platform/classlib/PropertyPage.h"
#include "platform/classlib/WinThread.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/WriteReadStandardConfig.h"
#include "shared/skin/ZqDataTip.h"

namespace {

// The help strip of the caption, counted from the window's right edge.
constexpr int kHelpStripFar = 74;
constexpr int kHelpStripNear = 58;
constexpr UINT kQuickHelpCommand = 57669;

}  // namespace

BEGIN_MESSAGE_MAP(CSystemSetProSheet, CZqPropertySheetBase)
    ZQ_WM_ENTRY(WM_NCLBUTTONDOWN, ZQ_MSG_THIS->OnNcLButtonDown((UINT)call.wParam, CPoint(call.lParam)))
    ON_MESSAGE(WM_HELP, OnHelpMessage)
END_MESSAGE_MAP()

CSystemSetProSheet::CSystemSetProSheet(LPCSTR lpszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CZqPropertySheetBase(lpszCaption, pParentWnd, iSelectPage)
{
    m_dwFlags |= PSH_NOAPPLYNOW;
}

CSystemSetProSheet::~CSystemSetProSheet()
{
    if (m_hWnd != NULL)
        DestroyWindow();
    for (SheetPageEntry& entry : m_entries)
        if ((entry.flags & kKeepPage) == 0)
            delete entry.page;
}

void CSystemSetProSheet::AddKeyedPage(CPropertyPage* pPage, int nKey, int nFlags)
{
    if (pPage == nullptr)
        return;
    m_entries.push_back({nFlags, pPage, nKey});
    AddPage(pPage);
}

int CSystemSetProSheet::GetPageKey(int nIndex) const
{
    return nIndex >= 0 && nIndex < static_cast<int>(m_entries.size()) ? m_entries[static_cast<size_t>(nIndex)].key : -1;
}

int CSystemSetProSheet::SetActivePageByKey(int nIndexOrKey)
{
    int index = -1;
    if (nIndexOrKey >= 0 && nIndexOrKey < static_cast<int>(m_entries.size())) {
        index = nIndexOrKey;
    } else {
        for (size_t i = 0; i < m_entries.size() && index < 0; ++i)
            if (m_entries[i].key == nIndexOrKey)
                index = static_cast<int>(i);
    }
    if (index < 0)
        return 0;
    return SetActivePage(GetPageIndex(m_entries[static_cast<size_t>(index)].page)) ? 1 : 0;
}

CPropertyPage* CSystemSetProSheet::FindPage(int nKey) const
{
    for (const SheetPageEntry& entry : m_entries)
        if (entry.key == nKey)
            return entry.page;
    return nullptr;
}

BOOL CSystemSetProSheet::OnInitDialog()
{
    const BOOL result = CZqPropertySheetBase::OnInitDialog();
    ModifyStyleEx(0, WS_EX_CONTEXTHELP);
    return result;
}

LRESULT CSystemSetProSheet::OnHelpMessage(WPARAM, LPARAM)
{
    // The program's help handler is its main window's quick help; the help record's address
    // stays here.
    CWnd* pMain = AfxGetMainWnd();
    if (pMain != nullptr && pMain != this && pMain->GetSafeHwnd() != NULL)
        pMain->PostMessage(WM_COMMAND, kQuickHelpCommand, 0);
    return TRUE;
}

void CSystemSetProSheet::OnNcLButtonDown(UINT nHitTest, CPoint point)
{
    if (nHitTest != HTHELP) {
        CRect rc;
        GetWindowRect(&rc);
        if (point.x < rc.right - kHelpStripFar || point.x > rc.right - kHelpStripNear || point.y < rc.top ||
            point.y >= rc.bottom) {
            CZqPropertySheetBase::OnNcLButtonDown(nHitTest, point);
            return;
        }
    }
    const CString key = GetHelpKey();  // "[sheet-page]", "[sheet]"; empty for an untitled sheet
    if (key.IsEmpty())
        return;
    const CString text = LoadContextHelpText(GetFolderPath(kFolderSetting) + "HelpID.cfg", key);
    ShowDataTip(point.x, point.y, key, text, kTipShowPinned, AfxGetMainWnd(), FALSE);
}
