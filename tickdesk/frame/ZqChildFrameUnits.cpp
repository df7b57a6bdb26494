// The page frame's side of the analysis units: the unit menu's commands and the insert
// commands go to the unit nearest to the active view, and the lock items show its flags.
#include <iterator>
#include "platform/classlib/CmdUI.h"
#include "platform/classlib/SplitterWnd.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/pageviews/SplitUnitCast.h"
#include "tickdesk/pageviews/UnitSplitter.h"
#include "tickdesk/pageviews/ViewCutPage.h"

namespace {

// The unit flag each checked item of the unit menu shows: 锁定单元, 锁定宽度, 锁定高度, 代码联动.
constexpr UINT kFirstCheckedUnitCommand = 40510;
constexpr DWORD kCheckedUnitFlags[] = {2048, 8192, 0x4000, 0x8000};

CZqSplitViewBase* FindCommandUnit(CWnd* pStart, HWND hStop)
{
    // By handle: a window that went away ends the walk before its object is looked at.
    for (HWND hWnd = pStart != nullptr ? pStart->GetSafeHwnd() : NULL; hWnd != NULL && hWnd != hStop;
         hWnd = ::GetParent(hWnd)) {
        if (!::IsWindow(hWnd))
            return nullptr;
        CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
        if (pWnd == nullptr)
            continue;
        if (CZqSplitViewBase* pUnit = AsSplitUnit(pWnd))
            return pUnit;
        if (pWnd->IsKindOf(RUNTIME_CLASS(CSplitterWnd)) || AsUnitSplitter(pWnd) != nullptr)
            return nullptr;
    }
    return nullptr;
}

}  // namespace

CZqSplitViewBase* CZqChildFrame::GetEnclosingSplitView() { return FindCommandUnit(GetFrameActiveView(), m_hWnd); }

void CZqChildFrame::OnUnitCommandRange(UINT nId)
{
    CViewCutPage* pUnit = SplitUnitPage(GetEnclosingSplitView());
    // The unit's own command road (no pointer rides on the message).
    if (pUnit != nullptr && pUnit->GetSafeHwnd() != NULL)
        pUnit->SendMessage(WM_COMMAND, MAKEWPARAM(nId, 0), 0);
}

void CZqChildFrame::OnUpdateUnitCheck(CCmdUI* pCmdUI)
{
    const UINT index = pCmdUI->m_nID - kFirstCheckedUnitCommand;
    if (index >= std::size(kCheckedUnitFlags))
        return;
    CViewCutPage* pUnit = SplitUnitPage(GetEnclosingSplitView());
    pCmdUI->SetCheck(pUnit != nullptr && pUnit->TestFlag(kCheckedUnitFlags[index]) != 0 ? 1 : 0);
}
