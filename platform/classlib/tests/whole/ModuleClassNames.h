// Whether a loaded module's file carries a class's run-time record, seen by its class name
// (a NUL-ended string in the image). A module that links the class library plainly leaves out
// classes nothing names in code, such as the collections created only by name from files.
#pragma once
#include <windows.h>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

inline bool ModuleHoldsClassName(HMODULE module, const char* className)
{
    char path[MAX_PATH] = {};
    if (!GetModuleFileNameA(module, path, MAX_PATH))
        return false;
    std::ifstream file(path, std::ios::binary);
    std::string image((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::string needle = std::string(1, '\0') + className + std::string(1, '\0');
    return image.find(needle) != std::string::npos;
}
