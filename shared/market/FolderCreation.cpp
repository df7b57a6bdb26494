#include "shared/market/FolderCreation.h"
#include <windows.h>
#include <string>

namespace {

bool IsFolder(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool MakeOne(const std::string& path)
{
    return IsFolder(path) || CreateDirectoryA(path.c_str(), nullptr) || IsFolder(path);
}

}  // namespace

int CreateFolderPath(const char* path, bool allLevels)
{
    if (path == nullptr || *path == '\0')
        return 0;
    if (IsFolder(path))
        return 1;
    std::string folder(path);
    while (folder.size() > 1 && (folder.back() == '\\' || folder.back() == '/'))
        folder.pop_back();
    if (!allLevels) {
        MakeOne(folder);  // the last level only: 1 whatever the outcome
        return 1;
    }
    // Each separator past the root ends one level ("C:\a\b": "C:\a", then "C:\a\b"; a UNC
    // path's server and share are not folders to create).
    size_t start = 0;
    if (folder.size() >= 2 && folder[1] == ':')
        start = 3;
    else if (folder.rfind("\\\\", 0) == 0) {
        const size_t share = folder.find('\\', 2);
        start = share == std::string::npos ? folder.size() : folder.find('\\', share + 1);
        if (start == std::string::npos)
            start = folder.size();
    }
    for (size_t i = start; i < folder.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(folder[i]);
        if (c >= 0x81 && c <= 0xFE && i + 1 < folder.size()) {
            ++i;  // a double-byte character's trail byte may be 0x5C
            continue;
        }
        if ((c == '\\' || c == '/') && i > 0 && !MakeOne(folder.substr(0, i)))
            return 0;
    }
    return MakeOne(folder) ? 1 : 0;
}
