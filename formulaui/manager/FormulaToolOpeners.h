// The manager's table of tool openers: the tools above the manager (screening, back-testing and
// the like) enter the opener of their request range when the library starts, and the manager's
// tool request finds it there.
#pragma once
#include <windows.h>

class CDlgFormulaMan;
struct OpenExpressRequest;

using FormulaToolOpener = LRESULT (*)(CDlgFormulaMan* manager, OpenExpressRequest* request);

// The opener of the request types first..last. A later entry for the same range replaces the
// earlier one; a null opener removes it.
void RegisterFormulaToolOpener(int first, int last, FormulaToolOpener opener);
inline void RegisterFormulaToolOpener(int type, FormulaToolOpener opener) { RegisterFormulaToolOpener(type, type, opener); }
// The opener of the narrowest range holding the type, or null.
FormulaToolOpener FindFormulaToolOpener(int type);
