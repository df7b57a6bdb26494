#include "tickdesk/frame/InfoItemLookups.h"
#include <windows.h>
#include <cstring>
#include <string>
#include <string_view>
#include "shared/market/ProgramFolders.h"

namespace {

// Item files are small; a larger one is read up to here and the rest ignored.
constexpr DWORD kMaxItemFileBytes = 16u << 20;

std::string ReadItemFile(LPCSTR lpszFile)
{
    std::string bytes;
    if (lpszFile == nullptr || *lpszFile == '\0')
        return bytes;
    const CString path = GetFolderPath(kFolderSetting) + lpszFile;
    HANDLE h = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, NULL);
    if (h == INVALID_HANDLE_VALUE)
        return bytes;
    LARGE_INTEGER size{};
    if (::GetFileSizeEx(h, &size) && size.QuadPart > 0) {
        const DWORD want = size.QuadPart > kMaxItemFileBytes ? kMaxItemFileBytes : static_cast<DWORD>(size.QuadPart);
        bytes.resize(want);
        DWORD got = 0;
        if (!::ReadFile(h, bytes.data(), want, &got, NULL))
            got = 0;
        bytes.resize(got);
    }
    ::CloseHandle(h);
    return bytes;
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

CString ToCString(std::string_view text) { return CString(text.data(), static_cast<int>(text.size())); }

bool EqualNoCase(std::string_view a, LPCSTR b)
{
    const size_t n = std::strlen(b);
    return a.size() == n && (n == 0 || _strnicmp(a.data(), b, n) == 0);
}

// Walks the file's key lines in order, within the named section (null: every section):
// counts keys with a value and stops at the match.
CString FindItem(LPCSTR lpszFile, int n, CString* pOutKey, CString* pOutSection, LPCSTR lpszSection,
                 LPCSTR lpszWanted)
{
    const std::string bytes = ReadItemFile(lpszFile);
    const bool wanted = lpszWanted != nullptr && *lpszWanted != '\0';
    std::string_view rest(bytes);
    std::string_view section;
    bool inSection = false;
    int counted = 0;
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        std::string_view line = Trimmed(rest.substr(0, end));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            const size_t close = line.find(']');
            section = Trimmed(line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
            inSection = lpszSection == nullptr || EqualNoCase(section, lpszSection);
            continue;
        }
        if (!inSection)
            continue;
        const size_t equals = line.find('=');
        const std::string_view key = Trimmed(line.substr(0, equals));
        const std::string_view value = equals == std::string_view::npos ? std::string_view() : Trimmed(line.substr(equals + 1));
        if (key.empty())
            continue;
        if (pOutKey != nullptr)
            *pOutKey = ToCString(key);
        if (value.empty())
            continue;
        const bool match = wanted ? EqualNoCase(key, lpszWanted) : counted == n;
        ++counted;
        if (match) {
            if (pOutSection != nullptr)
                *pOutSection = ToCString(section);
            return ToCString(value);
        }
    }
    return CString();
}

}  // namespace

CString ReadSectionItem(LPCSTR lpszFile, int n, CString* pOutKey, LPCSTR lpszSection, LPCSTR lpszWanted)
{
    if (lpszSection == nullptr)
        return CString();
    return FindItem(lpszFile, n, pOutKey, nullptr, lpszSection, lpszWanted);
}

CString ReadInfoItem(LPCSTR lpszFile, int n, CString* pOutKey, CString* pOutSection, LPCSTR lpszWanted)
{
    return FindItem(lpszFile, n, pOutKey, pOutSection, nullptr, lpszWanted);
}
