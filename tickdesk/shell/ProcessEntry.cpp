#include "tickdesk/shell/ProcessEntry.h"

ProcessEntry::ProcessEntry(DWORD id, std::string name) : processId(id), imageName(std::move(name))
{
    if (processId != 0)
        process = ::OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId);
}

ProcessEntry::~ProcessEntry()
{
    if (process != NULL)
        ::CloseHandle(process);
}
