// The library's application object: its profile file is Calcforge.INI in the settings folder.
#pragma once
#include "platform/classlib/WinApp.h"

class FormulaEngineApp : public CWinApp {
public:
    FormulaEngineApp();
    BOOL InitInstance() override;
    // Unloading: the manager goes unless the open mode is 1, and the colour brushes are freed.
    int ExitInstance() override;
};

// The path of Calcforge.INI in the settings folder (created when missing).
CString GetFormulaEngineProfilePath();
