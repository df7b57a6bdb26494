// A unique temporary folder for one test, removed with everything in it afterwards.
#pragma once
#include <windows.h>
#include <map>
#include <string>

class MarketTempFolder {
public:
    MarketTempFolder()
    {
        char base[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, base);
        static unsigned counter = 0;
        char name[MAX_PATH] = {};
        wsprintfA(name, "%smarket1-%lu-%u-%u\\", base, GetCurrentProcessId(), GetTickCount(), ++counter);
        path_ = name;
        CreateDirectoryA(path_.c_str(), nullptr);
    }
    ~MarketTempFolder() { RemoveTree(path_); }
    MarketTempFolder(const MarketTempFolder&) = delete;
    MarketTempFolder& operator=(const MarketTempFolder&) = delete;

    // The folder, ending in a backslash.
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + name; }

    static bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }
    static bool IsFolder(const std::string& path)
    {
        const DWORD attributes = GetFileAttributesA(path.c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    }
    static void WriteBytes(const std::string& path, const std::string& bytes)
    {
        HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD written = 0;
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(file);
    }
    static std::string ReadBytes(const std::string& path)
    {
        std::string bytes;
        HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return bytes;
        char buffer[65536];
        DWORD read = 0;
        while (ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read > 0)
            bytes.append(buffer, read);
        CloseHandle(file);
        return bytes;
    }

    // Every file below the folder, by path relative to it, with its bytes.
    std::map<std::string, std::string> Files() const
    {
        std::map<std::string, std::string> files;
        Collect(path_, "", files);
        return files;
    }

    // Calls visit(name, isFolder) for each entry of the folder (ending in a backslash).
    template <class Visit>
    static void ForEachEntry(const std::string& folder, Visit visit)
    {
        WIN32_FIND_DATAA data;
        HANDLE find = FindFirstFileA((folder + "*").c_str(), &data);
        if (find == INVALID_HANDLE_VALUE)
            return;
        do {
            const std::string name = data.cFileName;
            if (name != "." && name != "..")
                visit(name, (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
        } while (FindNextFileA(find, &data));
        FindClose(find);
    }

    static void Collect(const std::string& folder, const std::string& prefix, std::map<std::string, std::string>& out)
    {
        ForEachEntry(folder, [&](const std::string& name, bool isFolder) {
            if (isFolder)
                Collect(folder + name + "\\", prefix + name + "\\", out);
            else
                out[prefix + name] = ReadBytes(folder + name);
        });
    }

    // Copies the folder's files and subfolders (both ending in a backslash).
    static void CopyTree(const std::string& from, const std::string& to)
    {
        CreateDirectoryA(to.c_str(), nullptr);
        ForEachEntry(from, [&](const std::string& name, bool isFolder) {
            if (isFolder)
                CopyTree(from + name + "\\", to + name + "\\");
            else
                CopyFileA((from + name).c_str(), (to + name).c_str(), FALSE);
        });
    }

    // Removes the folder and everything in it.
    static void RemoveTree(const std::string& folder)
    {
        WIN32_FIND_DATAA data;
        HANDLE find = FindFirstFileA((folder + "*").c_str(), &data);
        if (find != INVALID_HANDLE_VALUE) {
            do {
                const std::string name = data.cFileName;
                if (name == "." || name == "..")
                    continue;
                if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    RemoveTree(folder + name + "\\");
                else
                    DeleteFileA((folder + name).c_str());
            } while (FindNextFileA(find, &data));
            FindClose(find);
        }
        RemoveDirectoryA(folder.c_str());
    }

private:
    std::string path_;
};
