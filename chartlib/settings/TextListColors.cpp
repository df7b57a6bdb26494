/*
 * Hands out pointers into one static table kept in TextListColor order, so a change lasts while
 * the program runs.
 */
#include "chartlib/settings/TextListColors.h"

ColorItem* GetTextListColor(int which)
{
    static ColorItem colours[kTextListColorCount] = {
        {-1, 0xFFFF00, -1, 0, CString()},  // second text colour
        {-1, 0xFFFFFF, -1, 0, CString()},  // selected text
        {-1, 0x800000, -1, 0, CString()},  // selected background
    };
    return which >= 0 && which < kTextListColorCount ? &colours[which] : nullptr;
}
