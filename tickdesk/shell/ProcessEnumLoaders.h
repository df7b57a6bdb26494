// The tool-help and PSAPI entry points, bound by name once for the program's life. A group
// is available only when all three of its functions were found.
#pragma once
#include <windows.h>
#include <tlhelp32.h>

class ProcessEnumLoaders {
public:
    using CreateSnapshotFn = HANDLE(WINAPI*)(DWORD, DWORD);
    using Process32Fn = BOOL(WINAPI*)(HANDLE, PROCESSENTRY32*);
    using EnumProcessesFn = BOOL(WINAPI*)(DWORD*, DWORD, DWORD*);
    using ModuleFileNameFn = DWORD(WINAPI*)(HANDLE, HMODULE, LPSTR, DWORD);
    using EnumModulesFn = BOOL(WINAPI*)(HANDLE, HMODULE*, DWORD, DWORD*);

    ProcessEnumLoaders();
    bool HasToolhelp() const { return createSnapshot && process32First && process32Next; }
    bool HasPsapi() const { return enumProcesses && moduleFileName && enumModules; }

    CreateSnapshotFn createSnapshot = nullptr;
    Process32Fn process32First = nullptr;
    Process32Fn process32Next = nullptr;
    EnumProcessesFn enumProcesses = nullptr;
    ModuleFileNameFn moduleFileName = nullptr;
    EnumModulesFn enumModules = nullptr;
};

const ProcessEnumLoaders& GetProcessEnumLoaders();
