#include "platform/classlib/CmdUI.h"
#include "platform/classlib/CmdTarget.h"

void CCmdUI::Enable(BOOL on)
{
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
    m_bEnableChanged = FALSE;
    const BOOL handled = target != nullptr && target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
    if (!handled && disableIfNoHandler && !m_bEnableChanged)
        Enable(FALSE);
    return handled;
}

void UpdateMenuItems(CCmdTarget* target, HMENU menu, BOOL disableIfNoHandler)
{
    if (menu == NULL)
        return;
    const int count = ::GetMenuItemCount(menu);
    CCmdUI state;
    state.m_hMenu = menu;
    for (int index = 0; index < count; ++index) {
        const UINT id = ::GetMenuItemID(menu, index);
        // 0 is a separator, -1 a sub-menu.
        if (id == 0 || id == static_cast<UINT>(-1))
            continue;
        state.m_nIndex = static_cast<UINT>(index);
        state.m_nID = id;
        state.DoUpdate(target, disableIfNoHandler);
    }
}
