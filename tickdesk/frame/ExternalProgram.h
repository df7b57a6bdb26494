// Outside programs and data plug-ins that items, tabs and the main frame start.
#pragma once
#include <windows.h>
#include <cstdint>
#include "platform/classlib/String.h"

// One external or trading program of a "xiadan" item or the application profile.
struct ExternalProgramEntry {
    int32_t option = 48;    // read and written, not used when starting
    CString name;
    CString programPath;
    CString parameters;
    CString pluginNumber;
    CString workingFolder;

    // Name and program path both given and neither "无".
    bool IsValid() const;
    // Empty texts become "[无标题]" and "无"; without a start folder a command line with a
    // drive and a backslash gives its own folder ("/" read as "\\").
    void Normalize();
    // The command line names a library: at least 5 characters ending ".dll", any case.
    bool IsDll() const;
};

// 0 when nothing was started; 33 when the program was running already and its window came
// to the front; else the launcher's result (above 32 is success), or for a ".dll" of the
// program folder its GetOutData answer for the parameters and the number. Each may be null.
int RunExternalProgram(LPCSTR lpszFile, LPCSTR lpszParameters, LPCSTR lpszFolder, LPCSTR lpszNumber);

// What finally starts a program (CreateProcess of the quoted path followed by the
// parameters, never a shell's command text; above 32 is success); tests record instead. The previous one comes back; null puts the shell back.
using ProgramLauncher = INT_PTR (*)(HWND hOwner, LPCSTR lpszFile, LPCSTR lpszParameters, LPCSTR lpszFolder);
ProgramLauncher SetProgramLauncher(ProgramLauncher launcher);

// True when the path stays inside the program folder: relative, without a drive, a root
// or a ".." segment.
bool IsInsideProgramFolder(LPCSTR lpszRelativePath);
