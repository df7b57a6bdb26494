#include "tickdesk/pages/UrlShortcut.h"
#include <cstring>
#include <string_view>
#include <vector>

namespace {

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

bool SameNoCase(std::string_view a, const char* b)
{
    return a.size() == std::strlen(b) && _strnicmp(a.data(), b, a.size()) == 0;
}

// The first value of the key in a section of that name, as the profile functions read it
// (names without regard to case, a quoted value unquoted); false when there is none.
bool FindValue(std::string_view text, const char* section, const char* key, std::string_view* value)
{
    bool inSection = false;
    while (!text.empty()) {
        const size_t end = text.find_first_of("\r\n");
        std::string_view line = Trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.front() == '[') {
            const size_t close = line.find(']');
            inSection = close != std::string_view::npos && SameNoCase(Trim(line.substr(1, close - 1)), section);
            continue;
        }
        const size_t equals = line.find('=');
        if (!inSection || equals == std::string_view::npos || !SameNoCase(Trim(line.substr(0, equals)), key))
            continue;
        std::string_view found = Trim(line.substr(equals + 1));
        if (found.size() >= 2 && found.front() == '"' && found.back() == '"')
            found = found.substr(1, found.size() - 2);
        *value = found;
        return true;
    }
    return false;
}

// A value fit for an address: not empty, not too long, no control characters.
bool IsUsable(std::string_view value)
{
    if (value.empty() || value.size() > static_cast<size_t>(kUrlShortcutMaxUrl))
        return false;
    for (const char c : value)
        if (static_cast<unsigned char>(c) < 0x20)
            return false;
    return true;
}

}  // namespace

CString ParseUrlShortcut(const char* data, size_t size)
{
    if (data == nullptr)
        return CString();
    const std::string_view text(data, size);
    std::string_view value;
    if (FindValue(text, "DEFAULT", "BASEURL", &value) && IsUsable(value))
        return CString(value.data(), static_cast<int>(value.size()));
    if (FindValue(text, "InternetShortcut", "URL", &value) && IsUsable(value))
        return CString(value.data(), static_cast<int>(value.size()));
    return CString();
}

CString ReadUrlShortcut(LPCSTR lpszPath)
{
    if (lpszPath == nullptr)
        return CString();
    const HANDLE file = ::CreateFileA(lpszPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return CString();
    // One byte more than allowed tells an oversized file from one that just fits.
    std::vector<char> bytes(kUrlShortcutMaxFileBytes + 1);
    DWORD got = 0;
    const BOOL read = ::ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
    ::CloseHandle(file);
    if (!read || got > kUrlShortcutMaxFileBytes)
        return CString();
    return ParseUrlShortcut(bytes.data(), got);
}
