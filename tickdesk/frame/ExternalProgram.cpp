#include "tickdesk/frame/ExternalProgram.h"
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "platform/classlib/WinThread.h"
#include "platform/classlib/Wnd.h"
#include "shared/market/OutDataBuffer.h"
#include "shared/market/OutDataPlugin.h"
#include "shared/market/ProgramFolders.h"
#include "tickdesk/frame/ForceExitProcess.h"
#include "tickdesk/frame/FrameServices.h"

namespace {

constexpr INT_PTR kStarted = 42;

// The program is the first, quoted token of its command line and the user's parameters follow
// it; no command interpreter reads the text. A path holding a quote could end the quoting
// early, so it starts nothing. A start folder that is not a folder gives way to the current one.
INT_PTR ProcessLaunch(HWND, LPCSTR lpszFile, LPCSTR lpszParameters, LPCSTR lpszFolder)
{
    if (lpszFile == nullptr || *lpszFile == '\0' || std::strchr(lpszFile, '"') != nullptr)
        return ERROR_FILE_NOT_FOUND;
    std::string commandLine = std::string("\"") + lpszFile + "\"";
    if (lpszParameters != nullptr && *lpszParameters != '\0')
        commandLine.append(" ").append(lpszParameters);
    std::vector<char> text(commandLine.begin(), commandLine.end());
    text.push_back('\0');
    const DWORD attributes = lpszFolder != nullptr && *lpszFolder != '\0' ? ::GetFileAttributesA(lpszFolder)
                                                                         : INVALID_FILE_ATTRIBUTES;
    const bool folder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process = {};
    if (!::CreateProcessA(nullptr, text.data(), nullptr, nullptr, FALSE, 0, nullptr, folder ? lpszFolder : nullptr,
                          &startup, &process)) {
        const DWORD error = ::GetLastError();
        return error != 0 && error <= 32 ? static_cast<INT_PTR>(error) : ERROR_FILE_NOT_FOUND;
    }
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return kStarted;
}

ProgramLauncher g_launcher = &ProcessLaunch;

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

void ExternalProgramEntry::Normalize()
{
    if (name.IsEmpty())
        name = "[无标题]";
    for (CString* text : {&programPath, &parameters, &pluginNumber})
        if (text->IsEmpty())
            *text = "无";
    if (!workingFolder.IsEmpty())
        return;
    programPath.Replace("/", "\\");
    const int slash = programPath.ReverseFind('\\');
    const bool drive = programPath.GetLength() >= 2 && programPath[1] == ':';
    if (drive && slash >= 0)
        workingFolder = programPath.Left(slash + 1);
    else if (!programPath.IsEmpty() && programPath != "无")
        workingFolder = "无";
    else
        programPath = "无";
}

bool ExternalProgramEntry::IsDll() const
{
    const int length = programPath.GetLength();
    return length >= 5 && programPath.Right(4).CompareNoCase(".dll") == 0;
}

ProgramLauncher SetProgramLauncher(ProgramLauncher launcher)
{
    ProgramLauncher previous = g_launcher;
    g_launcher = launcher != nullptr ? launcher : &ProcessLaunch;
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
