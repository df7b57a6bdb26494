// The three unnamed colours kept beside the menu colours: the second text colour of the
// keyboard menu's checkerboard, and the text and background of its selected items.
#pragma once
#include "chartlib/settings/DisplayItems.h"

enum TextListColor : int { kTextListAltText, kTextListSelText, kTextListSelBack, kTextListColorCount };

// The item of a colour; null outside the three.
ColorItem* GetTextListColor(int which);
