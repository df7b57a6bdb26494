// Menu helpers.
#pragma once
#include <windows.h>

// Deletes the items from the last one down to position; returns how many were deleted (0 for
// a null menu or a position at or beyond the end).
int RemoveMenuItemsFrom(HMENU menu, int position);
