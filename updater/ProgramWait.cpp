#include "updater/ProgramWait.h"
#include <psapi.h>
#include <vector>

namespace {

void PumpMessages()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

} // namespace

BOOL IsProgramRunning(const CString& path)
{
    std::vector<DWORD> ids(4096);
    DWORD bytes = 0;
    if (!EnumProcesses(ids.data(), static_cast<DWORD>(ids.size() * sizeof(DWORD)), &bytes))
        return FALSE;
    DWORD self = GetCurrentProcessId();
    for (DWORD i = 0; i < bytes / sizeof(DWORD); ++i) {
        if (ids[i] == 0 || ids[i] == self)
            continue;
        HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, ids[i]);
        if (!h)
            continue;
        char image[MAX_PATH * 4] = {};
        DWORD n = sizeof image;
        BOOL same = QueryFullProcessImageNameA(h, 0, image, &n) && path.CompareNoCase(image) == 0;
        DWORD code = 0;
        // A process that has ended but whose handle is still held elsewhere does not count.
        if (same && GetExitCodeProcess(h, &code) && code != STILL_ACTIVE)
            same = FALSE;
        CloseHandle(h);
        if (same)
            return TRUE;
    }
    return FALSE;
}

BOOL WaitForProgramToEnd(const CString& path, DWORD timeoutMs)
{
    DWORD start = GetTickCount();
    for (;;) {
        PumpMessages();
        if (!IsProgramRunning(path))
            return TRUE;
        if (GetTickCount() - start >= timeoutMs)
            return FALSE;
        Sleep(100);
    }
}
