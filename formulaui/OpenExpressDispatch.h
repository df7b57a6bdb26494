// What VelOpenExpress does with a request, by its type.
#pragma once
#include <windows.h>

class CDlgFormulaMan;
struct OpenExpressRequest;

// Dispatches on type AND 0xF00 first, so 0x2100 is a formula update, not the save request;
// exactly 0x2000 saves every tree and 0x3000 does nothing. 0 for a null manager or request.
LRESULT DispatchOpenExpress(CDlgFormulaMan* manager, int parentOrMode, OpenExpressRequest* request);
