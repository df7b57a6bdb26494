#include "tickdesk/frame/ForceExitProcess.h"
#include <vector>
#include "platform/classlib/String.h"
#include "shared/market/RunLog.h"

namespace {

// The process-module functions, bound from psapi.dll for one call.
class ProcessModuleApi {
public:
    using EnumProcessesFn = BOOL(WINAPI*)(DWORD*, DWORD, DWORD*);
    using EnumProcessModulesFn = BOOL(WINAPI*)(HANDLE, HMODULE*, DWORD, DWORD*);
    using GetModuleFileNameExFn = DWORD(WINAPI*)(HANDLE, HMODULE, LPSTR, DWORD);

    ProcessModuleApi() : m_hLib(::LoadLibraryA("psapi.dll"))
    {
        if (m_hLib == NULL)
            return;
        enumProcesses = reinterpret_cast<EnumProcessesFn>(::GetProcAddress(m_hLib, "EnumProcesses"));
        enumProcessModules = reinterpret_cast<EnumProcessModulesFn>(::GetProcAddress(m_hLib, "EnumProcessModules"));
        getModuleFileNameEx = reinterpret_cast<GetModuleFileNameExFn>(::GetProcAddress(m_hLib, "GetModuleFileNameExA"));
    }
    ~ProcessModuleApi()
    {
        if (m_hLib != NULL)
            ::FreeLibrary(m_hLib);
    }
    ProcessModuleApi(const ProcessModuleApi&) = delete;
    ProcessModuleApi& operator=(const ProcessModuleApi&) = delete;

    bool Loaded() const { return enumProcesses != nullptr && enumProcessModules != nullptr && getModuleFileNameEx != nullptr; }

    EnumProcessesFn enumProcesses = nullptr;
    EnumProcessModulesFn enumProcessModules = nullptr;
    GetModuleFileNameExFn getModuleFileNameEx = nullptr;

private:
    HMODULE m_hLib;
};

CString ProcessPath(const ProcessModuleApi& api, DWORD pid)
{
    HANDLE hProcess = ::OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
    if (hProcess == NULL)
        return CString();
    char path[MAX_PATH] = "";
    HMODULE hModule = NULL;
    DWORD needed = 0;
    if (api.enumProcessModules(hProcess, &hModule, sizeof(hModule), &needed))
        api.getModuleFileNameEx(hProcess, hModule, path, MAX_PATH);
    ::CloseHandle(hProcess);
    return path;
}

DWORD FindOther(const ProcessModuleApi& api, const char* programPath, bool bIncludeSelf = false)
{
    std::vector<DWORD> ids(1024);
    DWORD bytes = 0;
    for (;;) {
        if (!api.enumProcesses(ids.data(), static_cast<DWORD>(ids.size() * sizeof(DWORD)), &bytes))
            return 0;
        if (bytes < ids.size() * sizeof(DWORD))
            break;
        ids.resize(ids.size() * 2);
    }
    const DWORD self = ::GetCurrentProcessId();
    for (DWORD i = 0; i < bytes / sizeof(DWORD); ++i) {
        if (ids[i] == 0 || (ids[i] == self && !bIncludeSelf))
            continue;
        const CString path = ProcessPath(api, ids[i]);
        if (!path.IsEmpty() && path.CompareNoCase(programPath) == 0)
            return ids[i];
    }
    return 0;
}

void LogLine(const char* format, int a, int b = 0)
{
    CString text;
    text.Format(format, a, b);
    WriteRunLog(text);
}

}  // namespace

DWORD FindOtherProcessByPath(const char* programPath)
{
    ProcessModuleApi api;
    return api.Loaded() ? FindOther(api, programPath) : 0;
}

DWORD FindProcessByPath(const char* programPath)
{
    ProcessModuleApi api;
    return api.Loaded() && programPath != nullptr ? FindOther(api, programPath, true) : 0;
}

BOOL ForceExitProcess(DWORD processId)
{
    ProcessModuleApi api;
    if (!api.Loaded()) {
        LogLine("manager.InitPSAPI()错误号:%i,nProcess:%i", static_cast<int>(::GetLastError()),
                static_cast<int>(processId));
        return FALSE;
    }
    DWORD target = processId;
    if (target == 0) {
        char self[MAX_PATH] = "";
        ::GetModuleFileNameA(NULL, self, MAX_PATH);
        target = FindOther(api, self);
        if (target == 0)
            return FALSE;  // no other copy: nothing to end, nothing to log
    }
    HANDLE hProcess = ::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, target);
    if (hProcess == NULL) {
        LogLine("ForceExit错误号:%i,nProcess:%i", static_cast<int>(::GetLastError()), static_cast<int>(target));
        return FALSE;
    }
    if (target == ::GetCurrentProcessId())
        LogLine("成功关闭 nProcess:%i", static_cast<int>(target));  // no line after our own end
    const BOOL ended = ::TerminateProcess(hProcess, 0);
    if (!ended) {
        LogLine("ForceExit错误号:%i,nProcess:%i", static_cast<int>(::GetLastError()), static_cast<int>(target));
        ::CloseHandle(hProcess);
        return FALSE;
    }
    ::WaitForSingleObject(hProcess, 5000);
    ::CloseHandle(hProcess);
    ::Sleep(500);
    LogLine("成功关闭 nProcess:%i", static_cast<int>(target));
    return TRUE;
}
