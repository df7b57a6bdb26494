// The program's exit road, run by the application's exit once the message loop has ended:
// the workers are stopped and joined (bounded), the formula library closes its tools
// (VelCloseCompile(0), which saves the formula trees), then the globals are released in
// the reverse of their build order. The display settings' own release, which writes
// "Font Zoom", follows when the run-time library destroys the function-local statics.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

struct ProgramExitOptions {
    const char* formulaLibrary = "Calcforge.dll";  // closed only when loaded in the process
    DWORD workerJoinMs = 5000;                     // one bound for all workers
};

void RunProgramExit(const ProgramExitOptions& options = ProgramExitOptions());
// VelCloseCompile(0) of the named library when the process has it loaded; true when called.
bool CloseFormulaLibrary(const char* moduleName);
// The steps the exit took, in order: "workers joined" or "workers left running",
// "VelCloseCompile(0)" when the library was closed, then the names of the releases.
std::vector<std::string> GetProgramExitLog();
