#include "shared/skin/VelMenuTracking.h"
#include "platform/classlib/CmdTarget.h"
#include "platform/bars/MenuDropDown.h"
#include "platform/classlib/CmdUI.h"
#include "platform/classlib/Wnd.h"
#include "shared/skin/VelMenu.h"

namespace {

VelMenuChooser g_chooser;

}  // namespace

void SetVelMenuChooser(VelMenuChooser chooser) { g_chooser = std::move(chooser); }

int TrackVelMenuPopup(CWnd* pOwner, HMENU hMenu, int x, int y, UINT nFlags)
{
    if (hMenu == NULL || !::IsMenu(hMenu))
        return 0;
    HWND hOwner = pOwner != nullptr ? pOwner->GetSafeHwnd() : NULL;
    int command = 0;
    if (g_chooser) {
        command = g_chooser(hMenu, nFlags);
    } else {
        // Our own drop-down window: the system's pop-up menus stay black under the program's
        // usual display. Without the return-only bit the owner brings the items up to date.
        CMenuDropDown dropDown(hMenu, static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)));
        command = static_cast<int>(dropDown.Track(hOwner, CPoint(x, y), nullptr, (nFlags & kVelTrackReturnOnly) == 0));
    }
    if (command != 0 && (nFlags & kVelTrackReturnOnly) == 0 && hOwner != NULL)
        ::SendMessageA(hOwner, WM_COMMAND, static_cast<WPARAM>(command & 0xFFFF), 0);
    return command;
}

void UpdateMenuCmdUI(HMENU hMenu, CCmdTarget* pTarget, BOOL bAll)
{
    if (hMenu == NULL || pTarget == nullptr)
        return;
    const int count = ::GetMenuItemCount(hMenu);
    if (count <= 0)
        return;
    CCmdUI state;
    state.m_hMenu = hMenu;
    state.m_nIndexMax = static_cast<UINT>(count);
    if (!bAll) {
        state.m_nIndex = static_cast<UINT>(count - 1);
        state.m_nID = ::GetMenuItemID(hMenu, count - 1);
        if (state.m_nID != 0 && state.m_nID != static_cast<UINT>(-1))
            state.DoUpdate(pTarget, TRUE);
        return;
    }
    UpdateMenuItems(pTarget, hMenu, TRUE);
    for (int i = 0; i < ::GetMenuItemCount(hMenu); ++i) {
        if (HMENU hSub = ::GetSubMenu(hMenu, i))
            UpdateMenuCmdUI(hSub, pTarget, TRUE);
    }
}

BOOL AttachNewMenu(CVelMenu& menu)
{
    if (menu.m_hMenu != NULL)
        menu.DestroyMenu();
    return menu.CreatePopupMenu();
}
