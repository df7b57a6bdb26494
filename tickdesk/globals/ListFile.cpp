#include "tickdesk/globals/ListFile.h"
#include <windows.h>
#include <cstring>
#include <string>
#include "shared/market/FileWriteAside.h"
#include "shared/market/TextFields.h"

namespace {

constexpr char kFullWidthSemicolon[] = "；";
// A file larger than this is no list file.
constexpr LONGLONG kMaxListFile = 64LL * 1024 * 1024;

bool IsCommentLine(const std::string& line)
{
    return (!line.empty() && line[0] == ';') || line.rfind(kFullWidthSemicolon, 0) == 0;
}

}  // namespace

int ReadWholeFile(std::unique_ptr<char[]>& buffer, int& length, const char* path)
{
    if (buffer != nullptr || path == nullptr || *path == 0)
        return 0;
    const HANDLE file = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    LARGE_INTEGER size{};
    int result = 0;
    if (::GetFileSizeEx(file, &size) && size.QuadPart > 0 && size.QuadPart <= kMaxListFile) {
        const DWORD wanted = static_cast<DWORD>(size.QuadPart);
        auto bytes = std::make_unique<char[]>(wanted);
        std::memset(bytes.get(), 0, wanted);
        DWORD read = 0;
        if (::ReadFile(file, bytes.get(), wanted, &read, nullptr) && read == wanted) {
            buffer = std::move(bytes);
            length = static_cast<int>(wanted);
            result = 1;
        }
    }
    ::CloseHandle(file);
    return result;
}

int LoadListFile(std::vector<CString>& lines, const char* path, const char* defaultText)
{
    lines.clear();
    std::unique_ptr<char[]> buffer;
    int length = 0;
    if (ReadWholeFile(buffer, length, path)) {
        std::vector<std::string> fields;
        SplitTextFields(std::string(buffer.get(), static_cast<size_t>(length)), fields, "\r\n");
        for (const std::string& line : fields)
            if (!IsCommentLine(line))
                lines.emplace_back(line.c_str());
        return lines.empty() ? 0 : 1;
    }
    if (path != nullptr && *path != 0 && defaultText != nullptr && *defaultText != 0) {
        FileWriteAside file(path);
        if (file.Write(defaultText, std::strlen(defaultText)))
            file.Commit();
    }
    return 0;
}
