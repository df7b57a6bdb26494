// The names at the top of the system's temporary folder and of the working folder, which a
// filing test compares before and after to find anything made outside its own folders.
#pragma once
#include <windows.h>
#include <set>
#include <string>

// Letters, digits, then '-' or '_': how the test programs name their folders.
inline bool IsTestFolderName(const char* name)
{
    const char* p = name;
    while (*p >= 'a' && *p <= 'z')
        ++p;
    if (p == name)
        return false;
    while (*p >= '0' && *p <= '9')
        ++p;
    return *p == '-' || *p == '_';
}

// The names at the top of the system's temporary folder and of the working folder.
inline std::set<std::string> OutsideNames()
{
    std::set<std::string> names;
    char temp[MAX_PATH] = {}, here[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    GetCurrentDirectoryA(MAX_PATH, here);
    for (const std::string folder : {std::string(temp), std::string(here) + "\\"}) {
        WIN32_FIND_DATAA found;
        HANDLE find = FindFirstFileA((folder + "*").c_str(), &found);
        if (find == INVALID_HANDLE_VALUE)
            continue;
        // The suite's other programs make their folders here while this runs ("pages700_…",
        // "market2-dib-…"); those are not counted.
        do
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 || !IsTestFolderName(found.cFileName))
                names.insert(folder + found.cFileName);
        while (FindNextFileA(find, &found));
        FindClose(find);
    }
    return names;
}
