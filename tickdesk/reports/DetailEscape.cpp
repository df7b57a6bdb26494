/*
 * Runs the Escape steps in order through callbacks, either of which may be empty, and stops after
 * a cleared sort.
 */
#include "tickdesk/reports/DetailEscape.h"

bool HandleDetailEscape(const std::function<bool()>& clearSort, HWND mdiClient, const std::function<void()>& resumeActive)
{
    if (clearSort && clearSort())
        return true;
    if (mdiClient != nullptr && ::IsWindow(mdiClient))
        ::SendMessageA(mdiClient, WM_MDINEXT, 0, 0);
    if (resumeActive)
        resumeActive();
    return true;
}
