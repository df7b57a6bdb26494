#include "shared/market/PathParts.h"
#include <windows.h>

int PathFolderLength(const char* path)
{
    if (path == nullptr)
        return 0;
    int folderEnd = 0;
    for (int i = 0; path[i] != '\0'; ++i) {
        if (::IsDBCSLeadByte(static_cast<BYTE>(path[i])) && path[i + 1] != '\0')
            ++i;
        else if (path[i] == '\\' || path[i] == '/')
            folderEnd = i + 1;
    }
    return folderEnd;
}

CString PathLastElement(const char* path)
{
    return path == nullptr ? CString() : CString(path + PathFolderLength(path));
}
