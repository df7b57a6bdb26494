#pragma once
// This process's own ClipCursor calls. The clip rectangle belongs to the whole desktop: test
// programs running beside this one confine the pointer too, so reading it back says nothing of
// whether the grid let go of its own confinement.
#include <windows.h>

namespace CursorClipLog {

// Routes the program's import of ClipCursor through the log; later calls only reset it.
void Install();
// True while the last successful call of this process confined the pointer.
bool Confined();
// The rectangle of the last confining call (empty when none came).
RECT LastConfine();

}  // namespace CursorClipLog
