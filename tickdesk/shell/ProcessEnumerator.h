// The list of running processes, filled by one of three system interfaces. Enumerate starts
// from an empty list; GetNext walks it from the first entry.
#pragma once
#include <windows.h>
#include <memory>
#include <stdexcept>
#include <vector>
#include "tickdesk/shell/ProcessEntry.h"

// What a failed enumeration raises ("RegOpenKeyEx() failed", ...).
class ProcessEnumError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ProcessEnumerator {
public:
    virtual ~ProcessEnumerator() = default;
    virtual BOOL Enumerate();
    // The entry at the cursor, moving on; null at the end and before any Enumerate.
    virtual ProcessEntry* GetNext();

protected:
    void Clear();
    void Add(DWORD processId, std::string imageName);

    std::vector<std::unique_ptr<ProcessEntry>> m_entries;
    size_t m_cursor = 0;
};

// Tool help when it is available, else PSAPI, else the performance data. The list is empty
// until Enumerate.
std::unique_ptr<ProcessEnumerator> CreateProcessEnumerator();
