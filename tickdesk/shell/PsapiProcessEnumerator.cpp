/*
 * Builds the process list in two passes over PSAPI: one call fetches the process ids, then each id
 * becomes an entry whose image name is the path of its first module.
 */
#include "tickdesk/shell/PsapiProcessEnumerator.h"
#include <algorithm>
#include <vector>
#include "tickdesk/shell/ProcessEnumLoaders.h"

BOOL PsapiProcessEnumerator::Enumerate()
{
    Clear();
    const ProcessEnumLoaders& api = GetProcessEnumLoaders();
    if (!api.HasPsapi())
        return FALSE;
    std::vector<DWORD> ids(10000);
    DWORD bytes = 0;
    if (!api.enumProcesses(ids.data(), static_cast<DWORD>(ids.size() * sizeof(DWORD)), &bytes))
        return FALSE;
    // The call reports bytes, not ids: 400 bytes make 100 ids of 4 bytes each.
    const size_t count = std::min<size_t>(bytes / sizeof(DWORD), ids.size());
    std::vector<HMODULE> modules(2000);
    for (size_t i = 0; i < count; ++i) {
        Add(ids[i], std::string());
        ProcessEntry& entry = *m_entries.back();
        DWORD needed = 0;
        // An entry whose modules can't be read stays in the list with an empty name.
        if (entry.process == NULL || entry.processId == 0 ||
            !api.enumModules(entry.process, modules.data(), static_cast<DWORD>(modules.size() * sizeof(HMODULE)),
                             &needed) ||
            needed < sizeof(HMODULE))
            continue;
        char path[MAX_PATH + 1] = "";
        const DWORD length = api.moduleFileName(entry.process, modules[0], path, MAX_PATH);
        entry.imageName.assign(path, std::min<DWORD>(length, MAX_PATH));
    }
    return TRUE;
}
