// CCmdUI: the state of one user-interface item (a menu item for now) that a command's update
// handler enables, checks or retitles before the item is shown. A pop-up menu's items are
// offered to their command targets when WM_INITMENUPOPUP comes (UpdateMenuItems).
#pragma once
#include <windows.h>
#include "platform/classlib/MsgMap.h"

class CCmdTarget;

// The code an update handler's map entry is found under (OnCmdMsg's nCode).
#define CN_UPDATE_COMMAND_UI ((int)0xFFFF)

class CCmdUI {
public:
    CCmdUI() = default;
    virtual ~CCmdUI() = default;

    virtual void Enable(BOOL on = TRUE);
    virtual void SetCheck(int check = 1);
    virtual void SetText(LPCSTR text);

    // Offers the item to target; when no handler answers and disableIfNoHandler is set, the
    // item is disabled. TRUE when a handler ran.
    BOOL DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler);

    UINT m_nID = 0;
    UINT m_nIndex = 0;
    // The item count of the walk; a handler that changes the menu sets index and count anew.
    UINT m_nIndexMax = 0;
    HMENU m_hMenu = NULL;
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bEnabled = TRUE;  // what the handler last set
};

// Runs the update handlers of target for every command item of menu (separators and
// sub-menus are left alone). Handlers may fill the menu: the walk goes on from the index and
// count they leave.
void UpdateMenuItems(CCmdTarget* target, HMENU menu, BOOL disableIfNoHandler);

// void memberFxn(CCmdUI* pCmdUI)
#define ON_UPDATE_COMMAND_UI(id, memberFxn) \
    {WM_COMMAND, (UINT)CN_UPDATE_COMMAND_UI, (UINT)(id), (UINT)(id), nullptr, \
     ZQ_MSG_THUNK(ZQ_MSG_THIS->memberFxn(static_cast<CCmdUI*>(call.pExtra)))},
// void memberFxn(CCmdUI* pCmdUI), for every id of the range
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn) \
    {WM_COMMAND, (UINT)CN_UPDATE_COMMAND_UI, (UINT)(id), (UINT)(idLast), nullptr, \
     ZQ_MSG_THUNK(ZQ_MSG_THIS->memberFxn(static_cast<CCmdUI*>(call.pExtra)))},
