// The formula library's dialogs that the analysis tables open: the screening dialogs
// (30074-30077) and the indicator choice (30080, 30081), through VelOpenExpress.
#pragma once
#include <windows.h>

struct OpenExpressRequest;

// The address handed to the screening dialogs: where the library keeps its running dialog.
void*& ScreeningDialogPointer();
// The request of a command; false (request untouched) for any other number.
bool BuildFormulaDialogRequest(int command, OpenExpressRequest* request);
// Opens the dialog of the command through the formula library's binder; 0 for other numbers.
LRESULT OpenFormulaDialog(int command);
