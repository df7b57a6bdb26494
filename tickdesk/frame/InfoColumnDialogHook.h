// The graded service's information-column dialog, which lives above the page frame: the
// frame's command 30277 and the information pages' reservation links open it through this.
#pragma once
#include <cstdint>

class CWnd;

// (parent, mode 1 columns / 2 reservation / 3 feedback, item number preselected or -1).
using InfoColumnDialogRunner = void (*)(CWnd* pParent, int mode, int32_t preselectNumber);
void SetInfoColumnDialogRunner(InfoColumnDialogRunner runner);
// False when nothing is installed (nothing opened).
bool OpenInfoColumnDialog(CWnd* pParent, int mode, int32_t preselectNumber);
