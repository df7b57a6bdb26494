#include "chartlib/quotepanels/FloatingValueWindow.h"

namespace {

HWND g_window = NULL;

}  // namespace

void SetFloatingValueWindow(HWND window) { g_window = window; }

HWND GetFloatingValueWindow() { return g_window != NULL && ::IsWindow(g_window) ? g_window : NULL; }
