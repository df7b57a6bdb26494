#include "tickdesk/infoservice/DynNewsMenu.h"

namespace {
DynNewsContextMenu g_menu = nullptr;
}

void SetDynNewsContextMenu(DynNewsContextMenu menu) { g_menu = menu; }

void RunDynNewsContextMenu(CDynNewsWnd* wnd, POINT screen)
{
    if (g_menu != nullptr && wnd != nullptr)
        g_menu(wnd, screen);
}
