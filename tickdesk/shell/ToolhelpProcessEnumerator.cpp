#include "tickdesk/shell/ToolhelpProcessEnumerator.h"
#include <cstring>
#include "tickdesk/shell/ProcessEnumLoaders.h"

BOOL ToolhelpProcessEnumerator::Enumerate()
{
    Clear();
    const ProcessEnumLoaders& api = GetProcessEnumLoaders();
    if (!api.HasToolhelp())
        return FALSE;
    const HANDLE snapshot = api.createSnapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return FALSE;
    PROCESSENTRY32 record{};
    record.dwSize = sizeof record;
    BOOL more = api.process32First(snapshot, &record);
    while (more) {
        record.szExeFile[sizeof record.szExeFile - 1] = 0;
        Add(record.th32ProcessID, record.szExeFile);
        more = api.process32Next(snapshot, &record);
    }
    ::CloseHandle(snapshot);
    return TRUE;
}
