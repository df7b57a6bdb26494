#include "tickdesk/globals/ProcessModuleApi.h"
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include "platform/classlib/String.h"

namespace {

std::atomic<int> g_loadedCount{0};

// A block of the process heap, freed on every way out.
class HeapBlock {
public:
    explicit HeapBlock(SIZE_T bytes) : m_p(::HeapAlloc(::GetProcessHeap(), HEAP_ZERO_MEMORY, bytes)) {}
    ~HeapBlock()
    {
        if (m_p != nullptr)
            ::HeapFree(::GetProcessHeap(), 0, m_p);
    }
    HeapBlock(const HeapBlock&) = delete;
    HeapBlock& operator=(const HeapBlock&) = delete;
    template <class T>
    T* As() const
    {
        return static_cast<T*>(m_p);
    }

private:
    void* m_p;
};

// The process ids; the buffer doubles while the call fills it, up to the bound. Null when the
// list cannot be read.
std::unique_ptr<HeapBlock> ListIds(ProcessModuleApi::EnumProcessesFn enumProcesses, DWORD& count)
{
    for (DWORD size = 1024; size <= ProcessModuleApi::kMaxListBytes; size *= 2) {
        auto block = std::make_unique<HeapBlock>(size);
        DWORD bytes = 0;
        if (block->As<DWORD>() == nullptr || !enumProcesses(block->As<DWORD>(), size, &bytes))
            return nullptr;
        if (bytes < size) {
            count = bytes / sizeof(DWORD);
            return block;
        }
    }
    return nullptr;
}

}  // namespace

bool ProcessModuleApi::Load()
{
    if (m_hLib == NULL) {
        m_hLib = ::LoadLibraryA("PSAPI.DLL");
        if (m_hLib != NULL)
            ++g_loadedCount;
    }
    if (m_hLib == NULL)
        return false;
    enumProcesses = reinterpret_cast<EnumProcessesFn>(::GetProcAddress(m_hLib, "EnumProcesses"));
    enumProcessModules = reinterpret_cast<EnumProcessModulesFn>(::GetProcAddress(m_hLib, "EnumProcessModules"));
    getModuleFileNameEx = reinterpret_cast<GetModuleFileNameExFn>(::GetProcAddress(m_hLib, "GetModuleFileNameExA"));
    return enumProcesses != nullptr && enumProcessModules != nullptr && getModuleFileNameEx != nullptr;
}

int ProcessModuleApi::CountLoaded() { return g_loadedCount.load(); }

BOOL ProcessModuleApi::Unload()
{
    enumProcesses = nullptr;
    enumProcessModules = nullptr;
    getModuleFileNameEx = nullptr;
    if (m_hLib == NULL)
        return 0;
    const BOOL freed = ::FreeLibrary(m_hLib);
    m_hLib = NULL;
    --g_loadedCount;
    return freed;
}

void ProcessModuleApi::FillEntry(ProcessEntry& entry, DWORD id) const
{
    entry.id = id;
    entry.path[0] = entry.name[0] = '\0';
    if (id == 0 || id == 8) {
        std::snprintf(entry.name, sizeof entry.name, "%s", id == 0 ? "System Idle Process" : "System");
        return;
    }
    HANDLE process = ::OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, id);
    if (process == NULL)
        return;
    HMODULE module = NULL;
    DWORD needed = 0;
    if (enumProcessModules(process, &module, sizeof module, &needed) &&
        getModuleFileNameEx(process, module, entry.path, sizeof entry.path) > 0) {
        entry.path[sizeof entry.path - 1] = '\0';
        char name[_MAX_FNAME] = "", extension[_MAX_EXT] = "";
        _splitpath_s(entry.path, nullptr, 0, nullptr, 0, name, sizeof name, extension, sizeof extension);
        std::snprintf(entry.name, sizeof entry.name, "%s%s", name, extension);
    } else {
        entry.path[0] = '\0';
    }
    ::CloseHandle(process);
}

bool ProcessModuleApi::EnumerateProcesses(ProcessEntry* entries, int capacity, int* count) const
{
    if (count != nullptr)
        *count = 0;
    if (enumProcesses == nullptr || enumProcessModules == nullptr || getModuleFileNameEx == nullptr)
        return false;
    DWORD listed = 0;
    const std::unique_ptr<HeapBlock> ids = ListIds(enumProcesses, listed);
    if (ids == nullptr)
        return false;
    int filled = 0;
    if (entries == nullptr) {
        filled = static_cast<int>(listed);
    } else {
        for (DWORD i = 0; i < listed && filled < capacity; ++i)
            FillEntry(entries[filled++], ids->As<DWORD>()[i]);
    }
    if (count != nullptr)
        *count = filled;
    return true;
}

DWORD ProcessModuleApi::FindByPath(const char* fullPath, DWORD skipped) const
{
    if (fullPath == nullptr || *fullPath == '\0')
        return 0;
    int total = 0;
    if (!EnumerateProcesses(nullptr, 0, &total) || total <= 0)
        return 0;
    // Room for processes started between the two calls.
    const int capacity = total + 64;
    HeapBlock records(static_cast<SIZE_T>(capacity) * sizeof(ProcessEntry));
    auto* entries = records.As<ProcessEntry>();
    int filled = 0;
    if (entries == nullptr || !EnumerateProcesses(entries, capacity, &filled))
        return 0;
    const CString wanted(fullPath);
    for (int i = 0; i < filled; ++i) {
        // A process that could not be read has no path and never matches.
        if (entries[i].id == skipped || entries[i].path[0] == '\0')
            continue;
        if (wanted.CompareNoCase(entries[i].path) == 0)
            return entries[i].id;
    }
    return 0;
}

DWORD ProcessModuleApi::FindOtherProcess(const char* fullPath) const
{
    return FindByPath(fullPath, ::GetCurrentProcessId());
}

DWORD ProcessModuleApi::FindProcess(const char* fullPath) const
{
    // No process has this id (ids are multiples of 4).
    return FindByPath(fullPath, 0xFFFFFFFFu);
}
