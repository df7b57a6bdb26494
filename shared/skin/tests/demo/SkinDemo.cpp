// A sample skinned dialog, run modal, for looking at the caption strip and the buttons.
#include <windows.h>
#include "shared/skin/VelBaseDialog.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    CVelBaseDialog dlg(29601);
    return static_cast<int>(dlg.DoModal());
}
