// The names of the right-hand pages by kind (40000 报价, 40010 分笔明细, ...): the long name
// of the menus and the one-character name of a unit's tab. The right-hand view puts its own
// caption source in place; until it does, the table of the insert-content menu answers.
#pragma once
#include "platform/classlib/String.h"

// The long name (bLong) or the one-character short name of a right-page kind; empty for a
// kind without a name.
CString GetRightPageName(int nKind, BOOL bLong);

using RightPageNameSource = CString (*)(int nKind, BOOL bLong);
void SetRightPageNameSource(RightPageNameSource source);
