#include "shared/market/RunLog.h"
#include <mutex>

namespace {
// Lines of one process's threads never mix; other openers append at the end as well.
std::mutex& RunLogLock()
{
    static std::mutex* lock = new std::mutex;
    return *lock;
}

void AppendLine(HANDLE file, const CString& line)
{
    OVERLAPPED atEnd{};
    atEnd.Offset = 0xFFFFFFFF;  // both 0xFFFFFFFF: write at the end of the file
    atEnd.OffsetHigh = 0xFFFFFFFF;
    DWORD written = 0;
    WriteFile(file, line.GetString(), static_cast<DWORD>(line.GetLength()), &written, &atEnd);
}
}  // namespace

CString FormatRunLogLine(const SYSTEMTIME& time, const char* text)
{
    CString line;
    line.Format("%04d-%02d-%02d %02d:%02d:%02d\t", time.wYear, time.wMonth, time.wDay, time.wHour,
                time.wMinute, time.wSecond);
    line += text ? text : "";
    line += "\r\n";
    return line;
}

void WriteRunLog(CString text)
{
    const CString path = GetRunLogPath();
    std::lock_guard<std::mutex> guard(RunLogLock());
    HANDLE file = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    LARGE_INTEGER size{};
    if (GetFileSizeEx(file, &size) && size.QuadPart > kRunLogLimit) {
        SetFilePointer(file, 0, nullptr, FILE_BEGIN);
        SetEndOfFile(file);  // no rotation, no backup
    }
    SYSTEMTIME now{};
    GetLocalTime(&now);
    AppendLine(file, FormatRunLogLine(now, text));
    CloseHandle(file);
}

CString FormatErrorLine(const char* module, const char* file, int line, const char* description)
{
    CString text;
    text.Format("模块：%s  文件：%s 行：%d \r\n\t\t\t描述：%s", module ? module : "", file ? file : "", line,
                description ? description : "");
    return text;
}

void WriteErrorLog(const char* module, const char* file, int line, const char* description)
{
    WriteRunLog(FormatErrorLine(module, file, line, description));
}
