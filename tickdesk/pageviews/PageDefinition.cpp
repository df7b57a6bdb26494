#include "tickdesk/pageviews/PageDefinition.h"
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include "shared/market/ProgramFolders.h"

void PageDefinition::CopyFrom(const PageDefinition* pSource)
{
    if (pSource != nullptr && pSource != this)
        *this = *pSource;
}

CString PageDefinition::GetFilePath(LPCSTR extension) const
{
    // A name that is not a plain file name names no file at all.
    if (!IsPlainPageName(name))
        return CString();
    return GetFolderPath(kFolderSelfDir) + name + (extension != nullptr ? extension : "");
}

int PageDefinition::SetOpenTypes(LPCSTR text)
{
    openTypes.clear();
    if (text == nullptr || text[0] == '\0')
        return 0;
    const std::string all(text);
    size_t start = 0;
    for (;;) {
        const size_t comma = all.find(',', start);
        const std::string piece = all.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        openTypes.push_back(static_cast<int>(std::strtol(piece.c_str(), nullptr, 10)));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return static_cast<int>(openTypes.size());
}

bool PageDefinition::MatchesMarketType(int marketWord) const
{
    if (openTypes.empty())
        return true;
    const unsigned m = static_cast<unsigned>(marketWord);
    for (int entry : openTypes) {
        const unsigned e = static_cast<unsigned>(entry);
        if ((e & 0xF000) != 0 && (e & 0xF000) != (m & 0xF000))
            continue;
        if ((e & 0x0F00) != 0 && (e & 0x0F00) != (m & 0x0F00))
            continue;
        if ((e & 0x00FF) != 0 && (e & 0xFF) != (m & 0xFF))
            continue;
        return true;
    }
    return false;
}

bool IsPlainPageName(LPCSTR lpszPageName)
{
    if (lpszPageName == nullptr || lpszPageName[0] == '\0')
        return false;
    const std::string name(lpszPageName);
    if (name == "." || name == ".." || name.find("..") != std::string::npos)
        return false;
    // Separators, wildcards and control characters are refused byte by byte, trail bytes too.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F || std::strchr("\\/:*?\"<>|", c) != nullptr)
            return false;
    // The section marks end or start a section; a double-byte character's trail byte is no
    // mark (the profile functions read the name as characters).
    for (size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        const auto next = i + 1 < name.size() ? static_cast<unsigned char>(name[i + 1]) : 0;
        if (c >= 0x81 && c <= 0xFE && next >= 0x40 && next <= 0xFE && next != 0x7F) {
            ++i;
            continue;
        }
        if (c == '[' || c == ']')
            return false;
    }
    // Trailing dots and spaces are dropped by the file system: "a." would name "a".
    if (name.back() == '.' || name.back() == ' ')
        return false;
    // Device names stay devices whatever extension follows ("CON.qte").
    std::string stem = name.substr(0, name.find('.'));
    while (!stem.empty() && stem.back() == ' ')
        stem.pop_back();
    for (char& c : stem)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    for (const char* device : kDevices)
        if (stem == device)
            return false;
    if (stem.size() == 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0) &&
        stem[3] >= '0' && stem[3] <= '9')
        return false;
    return true;
}
