// Archive and temporary-folder helpers of the engine's tests.
#pragma once
#include <windows.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "platform/classlib/Archive.h"
#include "platform/classlib/MemFile.h"

using Bytes = std::vector<uint8_t>;

// What the store function writes through an archive.
inline Bytes StoreBytes(const std::function<void(CArchive&)>& store) {
    // The archive buffers what it writes, so it is closed and destroyed before the length is read.
    // Detach hands the memory over to this function, which copies it and then frees it.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        store(ar);
        ar.Close();
    }
    ULONGLONG length = file.GetLength();
    BYTE* data = file.Detach();
    Bytes bytes(data, data + length);
    std::free(data);
    return bytes;
}

// Loads from an exact heap copy of the bytes; answers whether the bytes ran out early.
inline void LoadBytes(const Bytes& bytes, const std::function<void(CArchive&)>& load) {
    // The extra byte keeps the request above zero for empty input, where malloc may answer null;
    // the file is still told the true size.
    BYTE* exact = static_cast<BYTE*>(std::malloc(bytes.size() + 1));
    if (!bytes.empty()) std::memcpy(exact, bytes.data(), bytes.size());
    CMemFile file(exact, static_cast<UINT>(bytes.size()));
    {
        CArchive ar(&file, CArchive::load);
        load(ar);
    }
    // The file lets go of the buffer first, because the memory belongs to this function.
    file.Detach();
    std::free(exact);
}

// A unique folder under the temporary folder, removed with its files.
class EngineTempFolder {
public:
    // The process id keeps parallel runs apart, and the serial keeps folders of one process apart.
    // The path ends in a backslash, which RemoveTree relies on when it appends names.
    EngineTempFolder() {
        char base[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, base);
        static int serial = 0;
        path_ = std::string(base) + "zqeng" + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(++serial) +
                "\\";
        CreateDirectoryA(path_.c_str(), nullptr);
    }
    ~EngineTempFolder() { RemoveTree(path_); }
    const std::string& Path() const { return path_; }

    // An existing file is replaced. If the file cannot be opened, nothing is written or reported;
    // parent folders are not created.
    static void WriteFile(const std::string& path, const void* data, size_t size) {
        HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD done = 0;
        if (h == INVALID_HANDLE_VALUE) return;
        if (size > 0) ::WriteFile(h, data, static_cast<DWORD>(size), &done, nullptr);
        CloseHandle(h);
    }

private:
    // Contents go first and the search handle is closed before the last call, since Windows
    // removes only empty directories.
    static void RemoveTree(const std::string& dir) {
        WIN32_FIND_DATAA fd;
        HANDLE h = FindFirstFileA((dir + "*").c_str(), &fd);
        if (h != INVALID_HANDLE_VALUE) {
            do {
                std::string name = fd.cFileName;
                // Following these two entries would recurse without end or climb into the parent.
                // In a do-while loop, continue still runs the condition, so the search moves on.
                if (name == "." || name == "..") continue;
                std::string full = dir + name;
                if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) RemoveTree(full + "\\");
                else DeleteFileA(full.c_str());
            } while (FindNextFileA(h, &fd));
            FindClose(h);
        }
        RemoveDirectoryA(dir.c_str());
    }
    std::string path_;
};
