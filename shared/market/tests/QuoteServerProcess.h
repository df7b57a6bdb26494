// The loopback quote server (quoteserver.exe beside the test program) as a program of its
// own, its output on a pipe: the first line names its port. Killing it goes by its process
// id, as an outside kill of a crashed or hung server would.
#pragma once
#include <windows.h>
#include <cstdlib>
#include <string>
#include <vector>
#include "CommTestSupport.h"

class QuoteServerProcess {
public:
    QuoteServerProcess() = default;
    QuoteServerProcess(const QuoteServerProcess&) = delete;
    QuoteServerProcess& operator=(const QuoteServerProcess&) = delete;
    ~QuoteServerProcess() { Kill(); }

    bool Start(const std::string& arguments)
    {
        SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
        HANDLE write = nullptr;
        if (!CreatePipe(&read_, &write, &sa, 0))
            return false;
        SetHandleInformation(read_, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOA si = {};
        si.cb = sizeof si;
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdOutput = write;
        si.hStdError = write;
        si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        const std::string folder = ProgramFolderOfTest();
        std::string command = "\"" + folder + "quoteserver.exe\" " + arguments;
        // Only the pipe is inherited, not the sockets this process holds.
        SIZE_T size = 0;
        InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
        std::vector<uint8_t> list(size);
        auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(list.data());
        HANDLE inherited[] = {write};
        const bool listed = InitializeProcThreadAttributeList(attributes, 1, 0, &size) &&
                            UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited,
                                                      sizeof inherited, nullptr, nullptr);
        STARTUPINFOEXA six = {};
        six.StartupInfo = si;
        six.StartupInfo.cb = sizeof six;
        six.lpAttributeList = listed ? attributes : nullptr;
        PROCESS_INFORMATION pi = {};
        const bool ok = CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE,
                                       CREATE_NO_WINDOW | (listed ? EXTENDED_STARTUPINFO_PRESENT : 0), nullptr,
                                       folder.c_str(), listed ? &six.StartupInfo : &si, &pi) != 0;
        if (listed)
            DeleteProcThreadAttributeList(attributes);
        CloseHandle(write);
        if (ok) {
            CloseHandle(pi.hThread);
            process_ = pi.hProcess;
            id_ = pi.dwProcessId;
        }
        return ok;
    }

    // The port of the "port N" line, or 0 when it does not come in time.
    uint16_t WaitForPort(DWORD ms)
    {
        const ULONGLONG start = GetTickCount64();
        while (GetTickCount64() - start < ms) {
            ReadAvailable();
            const size_t eol = output_.find('\n');
            if (output_.rfind("port ", 0) == 0 && eol != std::string::npos)
                return static_cast<uint16_t>(std::atoi(output_.c_str() + 5));
            Sleep(20);
        }
        return 0;
    }

    // Ends the program by its process id and waits until it is gone.
    void Kill()
    {
        if (id_ != 0) {
            if (HANDLE byId = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id_)) {
                TerminateProcess(byId, 9);
                WaitForSingleObject(byId, 5000);
                CloseHandle(byId);
            }
            id_ = 0;
        }
        if (process_) {
            WaitForSingleObject(process_, 5000);
            CloseHandle(process_);
            process_ = nullptr;
        }
        if (read_) {
            CloseHandle(read_);
            read_ = nullptr;
        }
    }

    DWORD ProcessId() const { return id_; }
    // What the program printed so far.
    const std::string& Output()
    {
        ReadAvailable();
        return output_;
    }

private:
    void ReadAvailable()
    {
        DWORD available = 0;
        while (read_ && PeekNamedPipe(read_, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
            char buffer[512];
            DWORD n = 0;
            if (!ReadFile(read_, buffer, sizeof buffer, &n, nullptr) || n == 0)
                break;
            output_.append(buffer, n);
        }
    }

    HANDLE process_ = nullptr;
    DWORD id_ = 0;
    HANDLE read_ = nullptr;
    std::string output_;
};
