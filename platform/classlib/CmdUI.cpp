/*
 * Lets command handlers set the state of menu items. UpdateMenuItems walks a menu with one CCmdUI,
 * DoUpdate sends it through the target's OnCmdMsg, and the handler calls back Enable, SetCheck or
 * SetText, which change the item at m_nIndex.
 */
#include "platform/classlib/CmdUI.h"
#include "platform/classlib/CmdTarget.h"

void CCmdUI::Enable(BOOL on)
{
    // Tells DoUpdate that the state was set on purpose, so its default does not overwrite it.
    m_bEnableChanged = TRUE;
    m_bEnabled = on;
    if (m_hMenu != NULL)
        ::EnableMenuItem(m_hMenu, m_nIndex, MF_BYPOSITION | (on ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
}

void CCmdUI::SetCheck(int check)
{
    if (m_hMenu != NULL)
        ::CheckMenuItem(m_hMenu, m_nIndex, MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED));
}

void CCmdUI::SetText(LPCSTR text)
{
    if (m_hMenu == NULL || text == nullptr)
        return;
    MENUITEMINFOA info = {sizeof(info)};
    info.fMask = MIIM_STRING;
    info.dwTypeData = const_cast<LPSTR>(text);
    ::SetMenuItemInfoA(m_hMenu, m_nIndex, TRUE, &info);
}

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler)
{
    // The same object serves a whole menu, so the mark left by the previous item must go first.
    m_bEnableChanged = FALSE;
    const BOOL handled = target != nullptr && target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
    if (!handled && disableIfNoHandler && !m_bEnableChanged) {
        // An item whose command has a handler stays enabled; the probe runs nothing.
        AFX_CMDHANDLERINFO info = {};
        // Passing info makes OnCmdMsg report a handler without calling it; a null target disables
        // the item.
        Enable(target != nullptr && target->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
    }
    return handled;
}

void UpdateMenuItems(CCmdTarget* target, HMENU menu, BOOL disableIfNoHandler)
{
    if (menu == NULL)
        return;
    CCmdUI state;
    state.m_hMenu = menu;
    state.m_nIndexMax = static_cast<UINT>(::GetMenuItemCount(menu));
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        const UINT id = ::GetMenuItemID(menu, static_cast<int>(state.m_nIndex));
        // 0 is a separator, -1 a sub-menu.
        if (id == 0 || id == static_cast<UINT>(-1))
            continue;
        state.m_nID = id;
        state.DoUpdate(target, disableIfNoHandler);
        // A handler may have taken items away: never walk past the menu's end.
        const UINT count = static_cast<UINT>(::GetMenuItemCount(menu));
        // If a handler cuts a menu of 5 items to 3, the limit drops to 3. Added items are visited
        // when the handler raises m_nIndexMax itself.
        if (state.m_nIndexMax > count)
            state.m_nIndexMax = count;
    }
}
