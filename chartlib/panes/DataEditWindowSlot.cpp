/*
 * Keeps a single window handle and sends that window a registered message with a pane's address or
 * null.
 */
#include "chartlib/panes/DataEditWindowSlot.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/RegisteredMessage.h"

namespace {
HWND g_window = NULL;
}

HWND GetDataEditWindow() { return g_window; }

void SetDataEditWindow(HWND window) { g_window = window; }

void NotifyDataEditWindow(CCutBase* pane)
{
    const HWND window = g_window;
    if (window == NULL || !::IsWindow(window))
        return;
    // Only a null pane gets through to a hidden window, so it still learns that a pane goes away.
    if (pane != nullptr && !::IsWindowVisible(window))
        return;
    static const UINT message = AfxRegisterWindowMessage("Compile Data");
    AfxSendInProcess(window, message, 0, reinterpret_cast<LPARAM>(pane));
}
