// Writes a file beside its target and moves it over the target only once it is complete,
// so that a failed or interrupted write leaves the old file whole.
#pragma once
#include <windows.h>
#include <cstddef>
#include <functional>
#include "platform/classlib/String.h"

class FileWriteAside {
public:
    explicit FileWriteAside(const char* path);
    ~FileWriteAside();  // an uncommitted file is abandoned, the target untouched
    FileWriteAside(const FileWriteAside&) = delete;
    FileWriteAside& operator=(const FileWriteAside&) = delete;

    bool IsOpen() const { return m_file != INVALID_HANDLE_VALUE; }
    // False once any write failed; later writes do nothing.
    bool Write(const void* data, size_t size);
    // Closes the file and replaces the target with it; false leaves the target as it was.
    bool Commit();

    // Tests: the hook is asked before every step (open, each write, close, replace) with a
    // running step number from 0; when it answers true that step fails as though the
    // process had stopped there.
    using FailureHook = std::function<bool(int step)>;
    static void SetFailureHook(FailureHook hook);

private:
    bool Step();
    void Abandon();

    CString m_path;
    CString m_temporary;
    HANDLE m_file = INVALID_HANDLE_VALUE;
    bool m_failed = false;
    int m_step = 0;
};

// Writes the bytes to path through a FileWriteAside; true when the file was replaced.
bool WriteFileAside(const char* path, const void* data, size_t size);
