// One running process of a process list; the entry owns the process handle.
#pragma once
#include <windows.h>
#include <string>

class ProcessEntry {
public:
    // Opens the process (query and read rights) unless the id is 0; the handle stays null when
    // that fails.
    ProcessEntry(DWORD processId, std::string imageName);
    ~ProcessEntry();
    ProcessEntry(const ProcessEntry&) = delete;
    ProcessEntry& operator=(const ProcessEntry&) = delete;

    DWORD processId;
    std::string imageName;  // the executable's name or path as the interface reports it
    HANDLE process = NULL;
};
