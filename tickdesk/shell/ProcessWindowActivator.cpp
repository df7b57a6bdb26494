#include "tickdesk/shell/ProcessWindowActivator.h"
#include <objbase.h>
#include <vector>

namespace {

struct Collect {
    DWORD processId;
    std::vector<HWND> windows;
};

BOOL CALLBACK CollectWindow(HWND hWnd, LPARAM lParam)
{
    auto* collect = reinterpret_cast<Collect*>(lParam);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(hWnd, &owner);
    if (owner == collect->processId)
        collect->windows.push_back(hWnd);
    return TRUE;
}

}  // namespace

ProcessWindowActivator::ProcessWindowActivator() { m_bComInitialised = SUCCEEDED(::CoInitialize(nullptr)); }

ProcessWindowActivator::~ProcessWindowActivator()
{
    if (m_bComInitialised)
        ::CoUninitialize();
}

BOOL ProcessWindowActivator::ActivateProcessWindow(DWORD processId)
{
    Collect collect{processId, {}};
    ::EnumWindows(&CollectWindow, reinterpret_cast<LPARAM>(&collect));
    for (HWND hWnd : collect.windows) {
        char caption[1024] = "";
        if (::GetParent(hWnd) != NULL || ::GetWindowTextA(hWnd, caption, sizeof caption) <= 0 ||
            !::IsWindowVisible(hWnd))
            continue;
        if (::IsIconic(hWnd))
            ::ShowWindow(hWnd, SW_RESTORE);
        ::SetForegroundWindow(hWnd);
        ::SetActiveWindow(hWnd);
        ::SetFocus(hWnd);
        return TRUE;
    }
    return FALSE;
}
