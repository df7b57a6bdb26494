#include "shared/skin/SystemColorsAndMetrics.h"

void SystemColorsAndMetrics::Refresh()
{
    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof version;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    ::GetVersionExA(&version);
#pragma GCC diagnostic pop
    const bool beforeFive = version.dwMajorVersion < 5;
    oldNtSystem = version.dwPlatformId == VER_PLATFORM_WIN32_NT && beforeFive;
    buttonFace = ::GetSysColor(COLOR_BTNFACE);
    buttonHighlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    buttonShadow = ::GetSysColor(COLOR_BTNSHADOW);
    buttonText = ::GetSysColor(COLOR_BTNTEXT);
    darkShadow3d = ::GetSysColor(COLOR_3DDKSHADOW);
    buttonShadow2 = buttonShadow;
    buttonHighlight2 = buttonHighlight;
    light3d = ::GetSysColor(COLOR_3DLIGHT);
    activeCaption = ::GetSysColor(COLOR_ACTIVECAPTION);
    inactiveCaption = ::GetSysColor(COLOR_INACTIVECAPTION);
    inactiveCaptionText = ::GetSysColor(COLOR_INACTIVECAPTIONTEXT);
    desktop = ::GetSysColor(COLOR_DESKTOP);
    windowFrame = ::GetSysColor(COLOR_WINDOWFRAME);
    highlight = ::GetSysColor(COLOR_HIGHLIGHT);
    windowText = ::GetSysColor(COLOR_WINDOWTEXT);
    grayText = ::GetSysColor(COLOR_GRAYTEXT);
    highlightText = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    hotLight = beforeFive ? RGB(0, 0, 255) : ::GetSysColor(COLOR_HOTLIGHT);
    HDC screen = ::GetDC(NULL);
    bitsPerPixel = screen != NULL ? ::GetDeviceCaps(screen, BITSPIXEL) : 0;
    if (screen != NULL)
        ::ReleaseDC(NULL, screen);
    edgeX = ::GetSystemMetrics(SM_CXEDGE);
    edgeY = ::GetSystemMetrics(SM_CYEDGE);
    borderX = ::GetSystemMetrics(SM_CXBORDER);
    borderY = ::GetSystemMetrics(SM_CYBORDER);
    screenX = ::GetSystemMetrics(SM_CXSCREEN);
    screenY = ::GetSystemMetrics(SM_CYSCREEN);
    scrollBarX = ::GetSystemMetrics(SM_CXVSCROLL);
    scrollBarY = ::GetSystemMetrics(SM_CYHSCROLL);
    frameX = ::GetSystemMetrics(SM_CXFRAME);
    frameY = ::GetSystemMetrics(SM_CYFRAME);
    dialogFrameX = ::GetSystemMetrics(SM_CXDLGFRAME);
    dialogFrameY = ::GetSystemMetrics(SM_CYDLGFRAME);
}

SystemColorsAndMetrics& GetSystemColorsAndMetrics()
{
    static SystemColorsAndMetrics colours = [] {
        SystemColorsAndMetrics filled;
        filled.Refresh();
        return filled;
    }();
    return colours;
}
