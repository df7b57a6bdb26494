// The system's 3-D colours and frame metrics the skinned pop-ups draw with, read once on first
// use and again when the system colours change (WM_SYSCOLORCHANGE).
#pragma once
#include <windows.h>

struct SystemColorsAndMetrics {
    COLORREF buttonFace = 0, buttonHighlight = 0, buttonShadow = 0, buttonText = 0;
    COLORREF darkShadow3d = 0, buttonShadow2 = 0, buttonHighlight2 = 0, light3d = 0;
    COLORREF activeCaption = 0, inactiveCaption = 0, inactiveCaptionText = 0, desktop = 0;
    COLORREF windowFrame = 0, highlight = 0, windowText = 0, grayText = 0, highlightText = 0, hotLight = 0;
    int bitsPerPixel = 0;
    int edgeX = 0, edgeY = 0, borderX = 0, borderY = 0, screenX = 0, screenY = 0;
    int scrollBarX = 0, scrollBarY = 0, frameX = 0, frameY = 0, dialogFrameX = 0, dialogFrameY = 0;
    bool oldNtSystem = false;  // an NT system older than version 5

    void Refresh();
};

// The one object, filled on first use.
SystemColorsAndMetrics& GetSystemColorsAndMetrics();
