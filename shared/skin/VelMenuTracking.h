// The one tracking call of the program's pop-up menus, and the command-UI update that brings
// a pop-up up to date against a frame before it is shown.
#pragma once
#include <windows.h>
#include <functional>

class CCmdTarget;
class CVelMenu;
class CWnd;

// Track flags of the menu layer: with this bit the chosen command is only returned; without
// it the owner also gets it as WM_COMMAND.
constexpr UINT kVelTrackReturnOnly = 0x80;

// Shows the pop-up at the screen point for the owner and returns the chosen command (0 when
// cancelled).
int TrackVelMenuPopup(CWnd* pOwner, HMENU hMenu, int x, int y, UINT nFlags);
// Tests choose in place of the user: the chooser gets the menu and the flags and answers the
// command (null: the real tracking).
using VelMenuChooser = std::function<int(HMENU hMenu, UINT nFlags)>;
void SetVelMenuChooser(VelMenuChooser chooser);

// The command-UI update (disabling items without a handler) of the menu's items against the
// target: only the last item with bAll clear; every item with a non-zero id, then every
// sub-menu, with bAll set. Nothing without menu or target.
void UpdateMenuCmdUI(HMENU hMenu, CCmdTarget* pTarget, BOOL bAll);
// Gives the menu object a new empty pop-up menu.
BOOL AttachNewMenu(CVelMenu& menu);
