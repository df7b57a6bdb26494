// Peltomark.exe run from a program folder of its own: the folder is given the program, its
// two libraries and its skin from the test's bin folder and pointed at a quote server; the
// process is ended when the object goes. Its windows are found by its process id.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdint>
#include <string>
#include <vector>
#include "ProgramWindows.h"
#include "tools/quoteserver/ClientSite.h"

class PeltomarkProgram {
public:
    PeltomarkProgram() = default;
    PeltomarkProgram(const PeltomarkProgram&) = delete;
    PeltomarkProgram& operator=(const PeltomarkProgram&) = delete;
    ~PeltomarkProgram()
    {
        if (pi_.hProcess) {
            TerminateProcess(pi_.hProcess, 0);
            WaitForSingleObject(pi_.hProcess, 10000);
            CloseHandle(pi_.hProcess);
            CloseHandle(pi_.hThread);
        }
    }

    // Fills the folder (ending in a backslash); error names what failed.
    static bool Install(const std::string& folder, uint16_t serverPort, std::string& error)
    {
        for (const char* file : {"Peltomark.exe", "Linkwire.dll", "Calcforge.dll"})
            if (!CopyFileA((BinFolder() + file).c_str(), (folder + file).c_str(), FALSE)) {
                error = std::string("copying ") + file;
                return false;
            }
        CopyTree(BinFolder() + "Face\\", folder + "Face\\");
        CopyTree(BinFolder() + "SelfMenu\\", folder + "SelfMenu\\");  // the main-menu page
        if (!PointClientAtServer(folder, serverPort, error))
            return false;
        // The server's minute commentary would put the floating window over the screen of every
        // check: it stays shut unless a check (or the folder) switches it on.
        const std::string profile = folder + "Setting\\Peltomark.ini";
        char open[8] = {};
        if (GetPrivateProfileStringA("UserData", "RealtimeInfoOpen", "", open, sizeof open, profile.c_str()) == 0)
            WritePrivateProfileStringA("UserData", "RealtimeInfoOpen", "0", profile.c_str());
        return true;
    }

    // arguments: the program's command line after its name, for instance "/seamreport".
    bool Start(const std::string& folder, const std::string& arguments = std::string())
    {
        STARTUPINFOA si = {};
        si.cb = sizeof si;
        std::string command = "\"" + folder + "Peltomark.exe\"";
        if (!arguments.empty())
            command += " " + arguments;
        return CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si, &pi_) != 0;
    }

    // Install into the folder for the server's port, then Start.
    ::testing::AssertionResult InstallAndStart(const std::string& folder, uint16_t serverPort,
                                               const std::string& arguments = std::string())
    {
        std::string error;
        if (!Install(folder, serverPort, error))
            return ::testing::AssertionFailure() << error;
        if (!Start(folder, arguments))
            return ::testing::AssertionFailure() << "starting " << folder << "Peltomark.exe";
        return ::testing::AssertionSuccess();
    }

    // The quote report's grid once it shows and the start-up's other windows have gone; null
    // when either does not happen in time.
    HWND WaitForReport() const
    {
        HWND grid = nullptr;
        if (!WaitUntil([&] { return (grid = FindChild("VELGridCtrl")) != nullptr; }, 60000))
            return nullptr;
        return WaitUntil([&] { return VisibleTopLevelCount() == 1; }, 30000) ? grid : nullptr;
    }

    DWORD ProcessId() const { return pi_.dwProcessId; }

    // The largest visible window of the class among the children of the program's windows.
    HWND FindChild(const char* windowClass) const
    {
        Search search{pi_.dwProcessId, windowClass};
        EnumWindows(TopLevel, reinterpret_cast<LPARAM>(&search));
        return search.best;
    }

    // The program's visible top-level windows.
    int VisibleTopLevelCount() const
    {
        Count count{pi_.dwProcessId};
        EnumWindows(CountVisible, reinterpret_cast<LPARAM>(&count));
        return count.visible;
    }

    // Puts the window's top-level window above every other, so that other tests' windows on a
    // shared display do not cover what is read from the screen.
    static bool KeepOnTop(HWND window)
    {
        HWND top = GetAncestor(window, GA_ROOT);
        return top != nullptr &&
               SetWindowPos(top, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE) != 0;
    }

    // The program's largest visible top-level window: its main window once it has started.
    HWND MainWindow() const
    {
        Search search{pi_.dwProcessId, nullptr};
        EnumWindows(LargestTopLevel, reinterpret_cast<LPARAM>(&search));
        return search.best;
    }

    // Copies the folder's files and subfolders (both ending in a backslash).
    static void CopyTree(const std::string& from, const std::string& to)
    {
        CreateDirectoryA(to.c_str(), nullptr);
        WIN32_FIND_DATAA found;
        HANDLE find = FindFirstFileA((from + "*").c_str(), &found);
        if (find == INVALID_HANDLE_VALUE)
            return;
        do {
            const std::string name = found.cFileName;
            if (name == "." || name == "..")
                continue;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                CopyTree(from + name + "\\", to + name + "\\");
            else
                CopyFileA((from + name).c_str(), (to + name).c_str(), FALSE);
        } while (FindNextFileA(find, &found));
        FindClose(find);
    }

private:
    struct Search {
        DWORD process;
        const char* windowClass;
        HWND best = nullptr;
        LONG bestArea = 0;
    };

    struct Count {
        DWORD process;
        int visible = 0;
    };

    static BOOL CALLBACK CountVisible(HWND window, LPARAM data)
    {
        Count& count = *reinterpret_cast<Count*>(data);
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        count.visible += process == count.process && IsWindowVisible(window);
        return TRUE;
    }

    static BOOL CALLBACK TopLevel(HWND window, LPARAM data)
    {
        Search& search = *reinterpret_cast<Search*>(data);
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process == search.process)
            EnumChildWindows(window, Child, data);
        return TRUE;
    }

    static BOOL CALLBACK LargestTopLevel(HWND window, LPARAM data)
    {
        Search& search = *reinterpret_cast<Search*>(data);
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        RECT rect = {};
        GetWindowRect(window, &rect);
        const LONG area = (rect.right - rect.left) * (rect.bottom - rect.top);
        if (process == search.process && IsWindowVisible(window) && area > search.bestArea) {
            search.best = window;
            search.bestArea = area;
        }
        return TRUE;
    }

    static BOOL CALLBACK Child(HWND window, LPARAM data)
    {
        Search& search = *reinterpret_cast<Search*>(data);
        char name[64] = {};
        GetClassNameA(window, name, sizeof name);
        RECT rect = {};
        GetWindowRect(window, &rect);
        const LONG area = (rect.right - rect.left) * (rect.bottom - rect.top);
        if (std::string(name) == search.windowClass && IsWindowVisible(window) && area > search.bestArea) {
            search.best = window;
            search.bestArea = area;
        }
        return TRUE;
    }

    static std::string BinFolder()
    {
        char path[MAX_PATH] = {};
        GetModuleFileNameA(nullptr, path, MAX_PATH);
        std::string s = path;
        return s.substr(0, s.find_last_of("\\/") + 1);
    }

    PROCESS_INFORMATION pi_ = {};
};
