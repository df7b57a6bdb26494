#include "shared/skin/SkinFrame.h"

void SetWholeWindowRegion(HWND hWnd)
{
    RECT rc;
    if (hWnd == NULL || !::GetWindowRect(hWnd, &rc))
        return;
    HRGN region = ::CreateRectRgn(0, 0, rc.right - rc.left, rc.bottom - rc.top);
    if (region != NULL && !::SetWindowRgn(hWnd, region, TRUE))
        ::DeleteObject(region);  // on success the window owns it
}

SkinFrameInsets ApplySkinFrame(NCCALCSIZE_PARAMS* params, int captionHeight, int leftBorder, int bottomBorder,
                               int rightBorder)
{
    const int c = ::GetSystemMetrics(SM_CYCAPTION);
    const int f = ::GetSystemMetrics(SM_CYDLGFRAME);
    const SkinFrameInsets insets{leftBorder - f, captionHeight - c - f, rightBorder - f, bottomBorder - f};
    params->rgrc[0].top += insets.top;
    params->rgrc[0].left += insets.left;
    params->rgrc[0].bottom -= insets.bottom;
    params->rgrc[0].right -= insets.right;
    return insets;
}

SkinFrameInsets PlaceSkinnedClient(NCCALCSIZE_PARAMS* params, int captionHeight, int leftBorder, int bottomBorder,
                                   int rightBorder)
{
    RECT& rc = params->rgrc[0];
    const SkinFrameInsets insets{leftBorder, captionHeight, rightBorder, bottomBorder};
    rc.left += insets.left;
    rc.top += insets.top;
    rc.right -= insets.right;
    rc.bottom -= insets.bottom;
    // A window smaller than its frame keeps an empty client area, never a negative one.
    if (rc.right < rc.left)
        rc.right = rc.left;
    if (rc.bottom < rc.top)
        rc.bottom = rc.top;
    return insets;
}
