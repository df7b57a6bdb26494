/*
 * Translates a bar's style word into the side it docks on, and a side back into its single
 * alignment bit.
 */
#include "platform/bars/BarStyles.h"

BarSide BarSideFromStyle(DWORD dwStyle)
{
    // The first match wins, so a word naming two sides, such as 0x3000 (left and top), gives top.
    if (dwStyle & (CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM))
        return kBarSideTop;
    if (dwStyle & (CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP))
        return kBarSideBottom;
    if (dwStyle & (CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT))
        return kBarSideLeft;
    if (dwStyle & (CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT))
        return kBarSideRight;
    return kBarSideNone;
}

DWORD BarAlignFromSide(BarSide side)
{
    switch (side) {
    case kBarSideTop:
        return CBRS_ALIGN_TOP;
    case kBarSideBottom:
        return CBRS_ALIGN_BOTTOM;
    case kBarSideLeft:
        return CBRS_ALIGN_LEFT;
    case kBarSideRight:
        return CBRS_ALIGN_RIGHT;
    default:
        return 0;
    }
}
