#include "tickdesk/shell/ProcessEnumLoaders.h"

namespace {

template <class Fn>
Fn Bind(HMODULE module, const char* name)
{
    return module != NULL ? reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module, name))) : nullptr;
}

}  // namespace

ProcessEnumLoaders::ProcessEnumLoaders()
{
    const HMODULE kernel = ::GetModuleHandleA("KERNEL32.DLL");
    createSnapshot = Bind<CreateSnapshotFn>(kernel, "CreateToolhelp32Snapshot");
    process32First = Bind<Process32Fn>(kernel, "Process32First");
    process32Next = Bind<Process32Fn>(kernel, "Process32Next");
    HMODULE psapi = ::GetModuleHandleA("PSAPI.DLL");
    // Loaded from the system folder only: a PSAPI.DLL beside the program or on the path
    // must never be run.
    if (psapi == NULL)
        psapi = ::LoadLibraryExA("PSAPI.DLL", NULL, LOAD_LIBRARY_SEARCH_SYSTEM32);
    enumProcesses = Bind<EnumProcessesFn>(psapi, "EnumProcesses");
    moduleFileName = Bind<ModuleFileNameFn>(psapi, "GetModuleFileNameExA");
    enumModules = Bind<EnumModulesFn>(psapi, "EnumProcessModules");
}

const ProcessEnumLoaders& GetProcessEnumLoaders()
{
    static const ProcessEnumLoaders loaders;
    return loaders;
}
