// The pop-ups the frame fills from the block and indicator files.
#pragma once
#include <windows.h>
#include "platform/classlib/String.h"

// TechList.ini's section of the command (28775 "趋势指标", 28776 "摆动指标", else "量仓指标"):
// "key\tvalue" for every key with a value, ids 1, 2, 3 ... in key order; the items added.
int BuildIndicatorListMenu(HMENU hMenu, UINT nCommand);
// The block names of a menu file (block.1 ... block.3 of the block folder), section by
// section, appended with ids from nFirstId on; the items added.
int AppendBlockFileItems(HMENU hMenu, LPCSTR lpszFile, UINT nFirstId);
