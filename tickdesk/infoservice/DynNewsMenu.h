// The ticker's context menu (its button, the right button and "Compile Data" 1) is put in
// place by the menu's own code; until then these show nothing.
#pragma once
#include <windows.h>

class CDynNewsWnd;

using DynNewsContextMenu = void (*)(CDynNewsWnd* wnd, POINT screen);
void SetDynNewsContextMenu(DynNewsContextMenu menu);
void RunDynNewsContextMenu(CDynNewsWnd* wnd, POINT screen);
