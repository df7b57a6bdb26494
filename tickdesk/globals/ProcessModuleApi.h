// The running processes through the process-status library, bound at run time, and the
// lookup of another running copy of a program file. One instance on the stack per lookup.
#pragma once
#include <windows.h>

class ProcessModuleApi {
public:
    struct ProcessEntry {
        DWORD id;
        char path[260];  // empty when the process could not be read
        char name[256];  // file name and extension, or the fixed names of ids 0 and 8
    };

    using EnumProcessesFn = BOOL(WINAPI*)(DWORD*, DWORD, DWORD*);
    using EnumProcessModulesFn = BOOL(WINAPI*)(HANDLE, HMODULE*, DWORD, DWORD*);
    using GetModuleFileNameExFn = DWORD(WINAPI*)(HANDLE, HMODULE, LPSTR, DWORD);

    ProcessModuleApi() = default;
    ~ProcessModuleApi() { Unload(); }
    ProcessModuleApi(const ProcessModuleApi&) = delete;
    ProcessModuleApi& operator=(const ProcessModuleApi&) = delete;

    // True only when the library and all three functions were found.
    bool Load();
    // Frees the library; the result of freeing, 0 when nothing was loaded.
    BOOL Unload();
    // With null entries and capacity 0 the number of processes; else at most capacity records
    // filled and their number. False when the list cannot be read or memory runs out.
    bool EnumerateProcesses(ProcessEntry* entries, int capacity, int* count) const;
    // The first listed process other than this one whose module path is the text, case
    // ignored; 0 when none.
    DWORD FindOtherProcess(const char* fullPath) const;
    // The same, this process included.
    DWORD FindProcess(const char* fullPath) const;

    // The list's buffer stops doubling here: a call that keeps filling it is taken as failed.
    static constexpr DWORD kMaxListBytes = 1u << 20;
    // The instances that hold the library now, in the whole process.
    static int CountLoaded();

    EnumProcessesFn enumProcesses = nullptr;
    EnumProcessModulesFn enumProcessModules = nullptr;
    GetModuleFileNameExFn getModuleFileNameEx = nullptr;
    HMODULE m_hLib = NULL;

private:
    DWORD FindByPath(const char* fullPath, DWORD skipped) const;
    void FillEntry(ProcessEntry& entry, DWORD id) const;
};
