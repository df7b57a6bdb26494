// The position gauge pop-up on its own, for a person to look at: drag it by any point, close it
// with its "X". The information pages' star-rating panel opens it in the program.
#include <windows.h>
#include "tickdesk/tools/DlgShowCang.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    CVelBaseDialog* slot = nullptr;
    auto* popup = new CDlgShowCang(nullptr, &slot);
    slot = popup;
    if (!popup->Create(kShowCangDialog, nullptr)) {
        ::MessageBoxA(NULL, "Error creating Dialog", "提示", MB_OK | MB_ICONWARNING);
        delete popup;
        return 1;
    }
    popup->ShowWindow(SW_SHOW);
    MSG msg;
    while (slot != nullptr && ::GetMessageA(&msg, NULL, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return 0;
}
