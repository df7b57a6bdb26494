#include "tickdesk/pageviews/PageDefinition.h"
#include <cctype>
#include <cstring>
#include <string>
#include "shared/market/ProgramFolders.h"

CString PageDefinition::GetFilePath(LPCSTR extension) const
{
    // A name that is not a plain file name names no file at all.
    if (!IsPlainPageName(name))
        return CString();
    return GetFolderPath(kFolderSelfDir) + name + (extension != nullptr ? extension : "");
}

bool IsPlainPageName(LPCSTR lpszPageName)
{
    if (lpszPageName == nullptr || lpszPageName[0] == '\0')
        return false;
    const std::string name(lpszPageName);
    if (name == "." || name == ".." || name.find("..") != std::string::npos)
        return false;
    for (unsigned char c : name)
        if (c < 0x20 || std::strchr("\\/:*?\"<>|", c) != nullptr)
            return false;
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
