#include "tickdesk/frame/ForceExitProcess.h"
#include "platform/classlib/String.h"
#include "shared/market/RunLog.h"
#include "tickdesk/globals/ProcessModuleApi.h"

namespace {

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
    return api.Load() ? api.FindOtherProcess(programPath) : 0;
}

DWORD FindProcessByPath(const char* programPath)
{
    ProcessModuleApi api;
    return api.Load() ? api.FindProcess(programPath) : 0;
}

BOOL ForceExitProcess(DWORD processId)
{
    ProcessModuleApi api;
    if (!api.Load()) {
        LogLine("manager.InitPSAPI()错误号:%i,nProcess:%i", static_cast<int>(::GetLastError()),
                static_cast<int>(processId));
        return FALSE;
    }
    DWORD target = processId;
    if (target == 0) {
        char self[MAX_PATH] = "";
        ::GetModuleFileNameA(NULL, self, MAX_PATH);
        target = api.FindOtherProcess(self);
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
