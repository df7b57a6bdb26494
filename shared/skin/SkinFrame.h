// The frame arithmetic the skinned windows share: the caption strip drawn in the non-client
// area, borders of their own, and a region covering the whole window.
#pragma once
#include <windows.h>

struct SkinFrameInsets {
    int left;
    int top;
    int right;
    int bottom;
};

// Gives the window a region of its whole rectangle (the system's rounded corners go).
void SetWholeWindowRegion(HWND hWnd);

// Moves the client rectangle of a WM_NCCALCSIZE for a strip of captionHeight and the given
// borders, in place of the system's caption and dialog frame; answers the insets it applied.
SkinFrameInsets ApplySkinFrame(NCCALCSIZE_PARAMS* params, int captionHeight, int leftBorder, int bottomBorder,
                               int rightBorder);

// The client rectangle of a WM_NCCALCSIZE placed exactly: captionHeight below the window's top
// and the given borders in from its other edges (the caller adds the sizing frame it keeps);
// answers those distances.
SkinFrameInsets PlaceSkinnedClient(NCCALCSIZE_PARAMS* params, int captionHeight, int leftBorder, int bottomBorder,
                                   int rightBorder);
