// A copy of this test program in a program folder of its own that holds only the files a
// case puts there, run for one child case ("BinderChild.DISABLED_<case>"). The child case
// runs only when the environment says it is the child.
#pragma once
#include <windows.h>
#include <string>
#include <vector>
#include "MarketTempFolder.h"

constexpr char kBinderChildVariable[] = "ZQ_BINDER_CHILD";

inline bool IsBinderChild()
{
    char flag[8] = {};
    return GetEnvironmentVariableA(kBinderChildVariable, flag, sizeof flag) > 0;
}

class ProgramCopy
{
public:
    ProgramCopy()
    {
        char exe[MAX_PATH] = {};
        GetModuleFileNameA(nullptr, exe, MAX_PATH);
        std::string path = exe;
        source_ = path.substr(0, path.find_last_of('\\') + 1);
        program_ = folder_.File(path.substr(path.find_last_of('\\') + 1));
        ok_ = Place(path, program_);
    }

    // True when the program and every file added are in place.
    bool Ready() const { return ok_; }
    const MarketTempFolder& Folder() const { return folder_; }

    // A file beside the test program, placed at a path relative to the copy's folder.
    void Add(const std::string& built, const std::string& as) { ok_ = Place(source_ + built, folder_.File(as)) && ok_; }
    // The same into another folder (the current folder or a folder on the path of a run).
    bool AddTo(const MarketTempFolder& other, const std::string& built, const std::string& as) const
    {
        return Place(source_ + built, other.File(as));
    }

    struct Result
    {
        DWORD code = 0xFFFFFFFF;
        std::string output;
    };

    // Runs the child case, with the current folder and a folder put first on the path when
    // given; waits at most a minute.
    Result Run(const std::string& childCase, const std::string& currentFolder = "",
               const std::string& pathFolder = "") const
    {
        Result result;
        const std::string outputFile = output_.File("output.txt");
        SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
        HANDLE out = CreateFileA(outputFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                 CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (out == INVALID_HANDLE_VALUE) {
            result.output = "no output file";
            return result;
        }
        std::string command = "\"" + program_ + "\" --gtest_filter=BinderChild.DISABLED_" + childCase +
                              " --gtest_also_run_disabled_tests --gtest_color=no";
        std::vector<char> line(command.begin(), command.end());
        line.push_back('\0');
        STARTUPINFOA si = {sizeof si};
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        si.hStdOutput = out;
        si.hStdError = out;
        PROCESS_INFORMATION pi = {};

        std::vector<char> oldPath(32767);
        const DWORD pathLength = GetEnvironmentVariableA("PATH", oldPath.data(), static_cast<DWORD>(oldPath.size()));
        if (!pathFolder.empty())
            SetEnvironmentVariableA("PATH", (pathFolder + ";" + std::string(oldPath.data(), pathLength)).c_str());
        SetEnvironmentVariableA(kBinderChildVariable, "1");
        const BOOL started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                            currentFolder.empty() ? folder_.Path().c_str() : currentFolder.c_str(),
                                            &si, &pi);
        SetEnvironmentVariableA(kBinderChildVariable, nullptr);
        if (!pathFolder.empty())
            SetEnvironmentVariableA("PATH", pathLength ? oldPath.data() : nullptr);
        CloseHandle(out);
        if (!started) {
            result.output = "the copy did not start: " + std::to_string(GetLastError());
            return result;
        }
        if (WaitForSingleObject(pi.hProcess, 60000) != WAIT_OBJECT_0) {
            TerminateProcess(pi.hProcess, 0xFFFF);
            WaitForSingleObject(pi.hProcess, 5000);
            result.output = "timed out\n";
        }
        GetExitCodeProcess(pi.hProcess, &result.code);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        result.output += MarketTempFolder::ReadBytes(outputFile);
        return result;
    }

private:
    // A hard link where the file system has them (the copies are large), else a copy.
    static bool Place(const std::string& from, const std::string& to)
    {
        const size_t slash = to.find_last_of('\\');
        if (slash != std::string::npos)
            CreateDirectoryA(to.substr(0, slash).c_str(), nullptr);
        DeleteFileA(to.c_str());
        return CreateHardLinkA(to.c_str(), from.c_str(), nullptr) || CopyFileA(from.c_str(), to.c_str(), FALSE);
    }

    MarketTempFolder folder_;
    MarketTempFolder output_;
    std::string source_;
    std::string program_;
    bool ok_ = false;
};
