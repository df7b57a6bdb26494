// The manager's table of tool openers: the tools above the manager (back-testing and the like)
// enter the opener of their request type, and the manager's tool request finds it there.
#pragma once
#include <windows.h>

class CDlgFormulaMan;
struct OpenExpressRequest;

using FormulaToolOpener = LRESULT (*)(CDlgFormulaMan* manager, OpenExpressRequest* request);

// A later entry for the same type replaces the earlier one; a null opener removes it.
void RegisterFormulaToolOpener(int type, FormulaToolOpener opener);
// Every type from first to last (a later range of the same first type replaces it; a null
// opener removes it). An opener of the exact type comes first.
void RegisterFormulaToolRange(int first, int last, FormulaToolOpener opener);
// The opener of the request type, or null.
FormulaToolOpener FindFormulaToolOpener(int type);
