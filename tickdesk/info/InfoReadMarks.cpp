#include "tickdesk/info/InfoReadMarks.h"
#include <windows.h>
#include <vector>
#include "chartlib/settings/InfoGradeRights.h"
#include "shared/market/InfoTempFolder.h"

namespace {

CString FolderUser(const char* user)
{
    return user != nullptr && *user != '\0' ? CString(user) : GetInfoGradeRights().GetUserText();
}

// 1 loaded (possibly empty), 0 no file, -1 too large or unreadable.
int ReadWhole(const CString& file, std::string& content)
{
    HANDLE h = ::CreateFileA(file, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return 0;
    LARGE_INTEGER size{};
    int result = -1;
    if (::GetFileSizeEx(h, &size) && size.QuadPart <= kReadMarkFileLimit) {
        content.resize(static_cast<size_t>(size.QuadPart));
        DWORD read = 0;
        if (content.empty() || (::ReadFile(h, &content[0], static_cast<DWORD>(content.size()), &read, nullptr) &&
                                read == content.size()))
            result = 1;
    }
    ::CloseHandle(h);
    return result;
}

void SplitInto(const std::string& content, int service, ReadMarkMap& marks)
{
    size_t start = 0;
    while (start < content.size()) {
        size_t end = content.find("\r\n", start);
        if (end == std::string::npos)
            end = content.size();
        if (end > start)
            marks[content.substr(start, end - start)] = service;
        start = end + 2;
    }
}

}  // namespace

CString GetReadMarkFile(int service, const char* user)
{
    const CString folder = GetInfoTempFolder(service, FolderUser(user));
    if (folder.IsEmpty())
        return CString();
    CString name;
    name.Format("%d.dat", service);
    return folder + name;
}

int LoadReadMarks(ReadMarkMap& marks, int service, const char* user)
{
    marks.clear();
    const CString file = GetReadMarkFile(service, user);
    if (file.IsEmpty())
        return -1;
    std::string content;
    if (ReadWhole(file, content) != 1 || content.empty())
        return -1;
    SplitInto(content, service, marks);
    return static_cast<int>(marks.size());
}

int AddReadMark(const CString& key, int service, const char* user)
{
    if (key.IsEmpty())
        return 0;
    const CString file = GetReadMarkFile(service, user);
    if (file.IsEmpty())
        return -1;
    std::string content;
    const int state = ReadWhole(file, content);
    if (state < 0)
        return 0;  // an oversized file gets nothing more
    std::string line(key);
    for (char& c : line)
        if (c == '\r' || c == '\n')
            c = ' ';  // one key, one line
    ReadMarkMap marks;
    SplitInto(content, service, marks);
    if (marks.count(line) != 0)
        return 1;
    HANDLE h = ::CreateFileA(file, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return 0;
    line += "\r\n";
    DWORD written = 0;
    const BOOL ok = ::WriteFile(h, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    ::CloseHandle(h);
    return ok && written == line.size() ? 1 : 0;
}
