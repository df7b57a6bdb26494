#include "tickdesk/frame/ExternalProgram.h"
#include <shellapi.h>
#include <cstdlib>
#include <cstring>
#include "platform/classlib/WinThread.h"
#include "platform/classlib/Wnd.h"
#include "shared/market/OutDataBuffer.h"
#include "shared/market/OutDataPlugin.h"
#include "shared/market/ProgramFolders.h"
#include "tickdesk/frame/ForceExitProcess.h"
#include "tickdesk/frame/FrameServices.h"

namespace {

INT_PTR ShellLaunch(HWND hOwner, LPCSTR lpszFile, LPCSTR lpszParameters, LPCSTR lpszFolder)
{
    return reinterpret_cast<INT_PTR>(::ShellExecuteA(hOwner, NULL, lpszFile, lpszParameters, lpszFolder, SW_SHOWNORMAL));
}

ProgramLauncher g_launcher = &ShellLaunch;

struct WindowSearch {
    DWORD processId;
    HWND found;
};

BOOL CALLBACK FindShownTopWindow(HWND hWnd, LPARAM lParam)
{
    auto* search = reinterpret_cast<WindowSearch*>(lParam);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hWnd, &pid);
    if (pid != search->processId || ::GetParent(hWnd) != NULL || !::IsWindowVisible(hWnd) ||
        ::GetWindowTextLengthA(hWnd) == 0)
        return TRUE;
    search->found = hWnd;
    return FALSE;
}

// The running program's first shown top-level window with a title comes to the front.
bool RaiseRunningProgram(LPCSTR lpszPath)
{
    const DWORD pid = FindProcessByPath(lpszPath);
    if (pid == 0)
        return false;
    WindowSearch search{pid, NULL};
    ::EnumWindows(&FindShownTopWindow, reinterpret_cast<LPARAM>(&search));
    if (search.found == NULL)
        return false;
    if (::IsIconic(search.found))
        ::ShowWindow(search.found, SW_RESTORE);
    ::SetForegroundWindow(search.found);
    ::SetActiveWindow(search.found);
    ::SetFocus(search.found);
    return true;
}

// A plug-in path names a library of the program folder: the plain name, or the folder
// itself followed by one.
CString PluginNameInProgramFolder(const CString& path)
{
    const CString folder = GetModuleFolder();
    CString name = path;
    if (path.GetLength() > folder.GetLength() && _strnicmp(path, folder, folder.GetLength()) == 0)
        name = path.Mid(folder.GetLength());
    return name;
}

int RunPlugin(const CString& file, LPCSTR lpszParameters, LPCSTR lpszNumber)
{
    if (lpszParameters == nullptr || lpszNumber == nullptr)
        return 0;
    OutDataPlugin* plugin = GetOutDataPlugin(PluginNameInProgramFolder(file));
    if (plugin == nullptr)
        return 0;
    OutDataBuffer buffer;
    if (!buffer.SetText(lpszParameters))
        return 0;
    return plugin->GetOutData(&buffer, const_cast<char*>(file.GetString()), std::atoi(lpszNumber));
}

}  // namespace

bool ExternalProgramEntry::IsValid() const
{
    return !name.IsEmpty() && !programPath.IsEmpty() && name != "无" && programPath != "无";
}

ProgramLauncher SetProgramLauncher(ProgramLauncher launcher)
{
    ProgramLauncher previous = g_launcher;
    g_launcher = launcher != nullptr ? launcher : &ShellLaunch;
    return previous;
}

bool IsInsideProgramFolder(LPCSTR lpszRelativePath)
{
    if (lpszRelativePath == nullptr || *lpszRelativePath == '\0')
        return false;
    if (std::strchr(lpszRelativePath, ':') != nullptr || lpszRelativePath[0] == '\\' || lpszRelativePath[0] == '/')
        return false;
    // No segment may climb out: ".." alone between separators (or at either end).
    const char* at = lpszRelativePath;
    while (*at != '\0') {
        const char* end = at;
        while (*end != '\0' && *end != '\\' && *end != '/') {
            if (::IsDBCSLeadByte(static_cast<BYTE>(*end)) && end[1] != '\0')
                ++end;
            ++end;
        }
        if (end - at == 2 && at[0] == '.' && at[1] == '.')
            return false;
        at = *end != '\0' ? end + 1 : end;
    }
    return true;
}

int RunExternalProgram(LPCSTR lpszFile, LPCSTR lpszParameters, LPCSTR lpszFolder, LPCSTR lpszNumber)
{
    if (lpszFile == nullptr)
        return 0;
    CString file = lpszFile;
    file.TrimLeft();
    if (file.IsEmpty())
        return 0;
    const int dot = file.ReverseFind('.');
    const CString extension = dot >= 0 ? file.Mid(dot + 1) : file;
    if (extension.CompareNoCase("dll") == 0)
        return RunPlugin(file, lpszParameters, lpszNumber);
    if (RaiseRunningProgram(file))
        return 33;
    CWnd* pMain = AfxGetMainWnd();
    return static_cast<int>(g_launcher(pMain != nullptr ? pMain->GetSafeHwnd() : NULL, file, lpszParameters, lpszFolder));
}
