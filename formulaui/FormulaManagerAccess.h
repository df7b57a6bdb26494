// The library's formula manager global, its main window and open mode, and the creation of the
// manager the exported functions share.
#pragma once
#include <windows.h>

class CDlgFormulaMan;

// Null until the manager is first created, and again once its window is gone.
CDlgFormulaMan* GetFormulaManager();
int GetOpenMode();
void SetOpenMode(int mode);

// Keeps a non-zero main window (the target of "Compile Data"), creates the manager under it
// (a pop-up for open mode 2, which then reads as 0; a child otherwise), makes it the library
// application's main window, and shows it when the show request points to a non-zero value.
// Null when the window cannot be created.
CDlgFormulaMan* CreateFormulaManager(HWND mainWindow, int** showRequest);
// The manager when none exists yet, created hidden under the stored main window.
CDlgFormulaMan* EnsureFormulaManager();
// What VelOpenCompile answers: the object when the open mode is not 0, else its window.
LRESULT FormulaManagerAnswer(CDlgFormulaMan* manager);
// The formula trees of this thread's windows take the trees' background anew (after new colours);
// nothing before the manager installed its colour source.
void RecolourFormulaTrees();
// Unloading: unless the open mode is 1, the manager goes (window and object).
void DeleteFormulaManagerAtUnload();
