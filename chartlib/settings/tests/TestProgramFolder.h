// One temporary program folder for the whole test run (paths computed once keep pointing
// into it), with helpers for its files.
#pragma once
#include <windows.h>
#include <cstdio>
#include <string>
#include "shared/market/ProgramFolders.h"

inline std::string TestProgramFolder()
{
    static const std::string folder = [] {
        char temp[MAX_PATH];
        ::GetTempPathA(MAX_PATH, temp);
        std::string path = std::string(temp) + "zq_chart_settings_" + std::to_string(::GetCurrentProcessId()) + "\\";
        ::CreateDirectoryA(path.c_str(), nullptr);
        SetModuleFolder(path.c_str());
        return path;
    }();
    return folder;
}

inline void WriteTextFile(const std::string& path, const std::string& text)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

inline std::string ReadIniValue(const std::string& path, const char* section, const char* key)
{
    char buffer[2048];
    ::GetPrivateProfileStringA(section, key, "(none)", buffer, sizeof buffer, path.c_str());
    return buffer;
}

// The whole file's bytes; missing when it cannot be opened.
inline std::string ReadFileBytes(const std::string& path, const std::string& missing = std::string())
{
    std::string bytes;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return missing;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, got);
    std::fclose(file);
    return bytes;
}

inline bool FileExists(const std::string& path)
{
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}
