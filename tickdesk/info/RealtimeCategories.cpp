/*
 * Looks up on each call whether one commentary category is to be shown, from the profile's switch
 * and hidden list; without an application object it answers 1.
 */
#include "tickdesk/info/RealtimeCategories.h"
#include <cstdlib>
#include "platform/classlib/WinApp.h"

int IsCategoryShown(int id, bool ignoreSwitch)
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return 1;
    if (!ignoreSwitch && app->GetProfileInt(kRealtimeUserSection, kRealtimeOpenKey, 1) == 0)
        return 0;
    const CString hidden = app->GetProfileString(kRealtimeUserSection, kRealtimeHiddenKey, "");
    int start = 0;
    // With "3;17" start goes 0, 2, 5 and the loop ends.
    while (start <= hidden.GetLength()) {
        int end = hidden.Find(';', start);
        if (end < 0)
            end = hidden.GetLength();
        const CString piece = hidden.Mid(start, end - start).Trim();
        if (!piece.IsEmpty() && std::atoi(piece.GetString()) == id)
            return 0;
        start = end + 1;
    }
    return 1;
}
