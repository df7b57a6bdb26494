// A sample skinned property sheet of two pages, run modal, for looking at the strip, the tabs
// and the shaded buttons.
#include <windows.h>
#include "shared/skin/VelPropertyPage.h"
#include "shared/skin/ZqPropertySheetBase.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    CVelPropertyPage general(29611, 0);
    CVelPropertyPage colours(29612, 0);
    CZqPropertySheetBase sheet("系统设置");
    sheet.m_dwSheetStyle |= WS_MINIMIZEBOX;
    sheet.AddPage(&general);
    sheet.AddPage(&colours);
    return static_cast<int>(sheet.DoModal());
}
