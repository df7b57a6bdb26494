// The library's data-forwarding centre behind TavoInterFace: made on the first command,
// closed and forgotten by 0x100005 (its window stays, idle, until the library unloads).
#pragma once
#include <windows.h>
#include <cstdint>

class DataForwardCenter;

// The centre's result for the command; 0 for 0x100005.
int RunTavoCommand(uint32_t code, INT_PTR a, INT_PTR b, INT_PTR c);
// The centre that takes commands now, null before the first or after 0x100005.
DataForwardCenter* GetForwardCenter();
// At unload: every centre made, closed and destroyed.
void ReleaseForwardCenters();
